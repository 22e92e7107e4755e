#pragma once
// TFccies: the currency list ("Currencies"), opened from the main menu. Its grid lists every
// currency with its name and "**" against the base currency; "New" and the popup's "Currency
// details" open the details dialog (ccydets.h), "Exchange rates" (and a double click or
// Enter) the currency's rates (rates.h), "Delete" deletes it through the core. It is also
// the currency chooser (choose_ccy): shown modally, a click on a row chooses its currency.

#include <QDialog>
#include <QString>

#include "core/db/core.h"

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QTableView;

namespace mintor::forms {

class RowsModel;

class TFccies : public QDialog {
    Q_OBJECT
public:
    explicit TFccies(QWidget* parent = nullptr);
    ~TFccies() override;

    // The core the window works on (the program's core unless another is attached).
    void attach_core(Core* core) { core_ = core; }
    Core* core() const;

    // The list, not modal.
    void show_currencies();
    // The chooser, modal: true with the currency clicked (or chosen with Enter / OK).
    bool choose_ccy(QString& ccy);
    bool choosing() const { return choosing_; }

    // Reopens the list and goes to the currency (the selected one when empty).
    void reload(const QString& position = QString());
    // The code of the current row; empty when none.
    QString current_code() const;

    void New1Click();
    void Details1Click();
    void Rates1Click();
    void Delete1Click();
    // A row was chosen (clicked in the chooser, double-clicked, Enter).
    void row_chosen();
    // The popup for the row at pos (viewport coordinates) or, from the keyboard, the current row.
    void open_popup(const QPoint& pos, bool from_keyboard);

    QMenuBar* MainMenu1;
    QAction* Close1;
    QAction* Refresh1;
    QAction* New1;
    QLabel* Label1;  // what to do on a ledger with no base currency yet
    QTableView* DBGrid1;
    RowsModel* Query1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QMenu* PopupMenu1;
    QAction* Details1;
    QAction* Rates1;
    QAction* Delete1;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void set_choosing(bool on);
    Core* core_ = nullptr;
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
