#pragma once
// TFRates: the exchange rates of one currency, oldest first, opened on the latest. Opening it
// makes that currency the selected one (the external account list, the postings list and the
// balances view then work in it). "New" enters a rate (ratedets.h), the popup's "Delete rate"
// deletes one, "Export" puts the list on the clipboard.

#include <QString>

#include "forms/common/list_window.h"

class QLabel;

namespace mintor::forms {

class TFRates : public ListWindow {
    Q_OBJECT
public:
    explicit TFRates(QWidget* parent = nullptr);
    ~TFRates() override;

    // Opens the rates of the currency (not modal); the base currency has none: "Rate for base
    // currency is always 1.00000" and nothing opens. False when nothing was opened.
    bool show_rates(const QString& ccy);
    const QString& ccy() const { return ccy_; }

    // The date of the current row; the null date when none.
    qwel::Date current_date() const;

    void New1Click();
    void DeleteRate1Click();
    void updateActions() override;

    QAction* New1;
    QAction* Export1;
    QLabel* Panel1;
    QAction* DeleteRate1;

protected:
    bool load_rows(Core& core, RowsData& rows) override;
    QString export_title() const override;

private:
    QString ccy_;
};

extern TFRates* FRates;

// The window of the running program (made when it does not exist yet) on the given core.
TFRates* rates_window(Core& core);
bool show_rates(Core& core, const QString& ccy);
// Closes the rates window when it shows that currency (which was deleted).
void close_rates_of(const QString& ccy);

}  // namespace mintor::forms
