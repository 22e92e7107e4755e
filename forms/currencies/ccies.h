#pragma once
// TFccies: the currency list ("Currencies"), opened from the main menu. Its grid lists every
// currency with its name and "**" against the base currency; "New" and the popup's "Currency
// details" open the details dialog (ccydets.h), "Exchange rates" (and a double click or
// Enter) the currency's rates (rates.h), "Delete" deletes it through the core. It is also
// the currency chooser (choose_ccy): shown modally, a click on a row chooses its currency.

#include <QString>

#include "forms/common/list_window.h"

class QLabel;
class QPushButton;

namespace mintor::forms {

class TFccies : public ListWindow {
    Q_OBJECT
public:
    explicit TFccies(QWidget* parent = nullptr);
    ~TFccies() override;

    // The list, not modal.
    void show_currencies();
    // The chooser, modal: true with the currency clicked (or chosen with Enter / OK).
    bool choose_ccy(QString& ccy);
    bool choosing() const { return choosing_; }

    // Reads the list again and goes to the currency (the selected one when empty).
    void reload_at(const QString& position = QString());
    // The code of the current row; empty when none.
    QString current_code() const { return current_key().toString(); }

    void New1Click();
    void Details1Click();
    void Rates1Click();
    void Delete1Click();
    // A row was chosen (clicked in the chooser, double-clicked, Enter).
    void row_chosen();
    void updateActions() override;

    QAction* New1;
    QLabel* Label1;  // what to do on a ledger with no base currency yet
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QAction* Details1;
    QAction* Rates1;
    QAction* Delete1;

protected:
    bool load_rows(Core& core, RowsData& rows) override;
    void rows_shown() override;
    void showEvent(QShowEvent* e) override;

private:
    void set_choosing(bool on);
    bool choosing_ = false;
    QString chosen_;
};

extern TFccies* Fccies;

// The window of the running program (made when it does not exist yet) on the given core.
TFccies* currency_list(Core& core);
// The currency chooser of the main form's "Currency = " item and the postings list: true
// with the chosen code.
bool choose_ccy(Core& core, QString& ccy);

}  // namespace mintor::forms
