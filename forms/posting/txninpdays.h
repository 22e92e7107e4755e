#pragma once
// TfTxnInpDays: "Days with transaction input", the days on which transactions were entered,
// opened on the latest. "List transactions" (also a double-click, or one click with one-click
// select on) lists the transactions entered on that day.

#include "forms/common/list_window.h"
#include "qwellib/dates.h"

namespace mintor::forms {

class TfTxnInpDays : public ListWindow {
    Q_OBJECT
public:
    explicit TfTxnInpDays(QWidget* parent = nullptr);
    ~TfTxnInpDays() override;

    // Opens the list on the latest input day and shows the window.
    void show_days();
    // The input day of the current row; the null date when none.
    qwel::Date current_day() const;
    void ListTransactions1Click();
    void updateActions() override;

    QAction* ListTransactions1;

protected:
    bool load_rows(Core& core, RowsData& rows) override;
};

extern TfTxnInpDays* FTxnInpDays;

TfTxnInpDays* input_days_window(Core& core);

}  // namespace mintor::forms
