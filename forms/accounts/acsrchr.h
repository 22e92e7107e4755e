#pragma once
// TFAcSrchR: the account search results ("Account search results", retitled at use). Every
// account or group of one base type whose name or notes contain a text, in a grid; a group
// row drills down into the balances view, any other row opens its postings list. The search
// starts from a prompt ("name/notes search (new-style)") that remembers the last text.

#include <vector>

#include "core/accounts/acc_text_search.h"
#include "forms/common/list_window.h"

namespace mintor::forms {

class TFAcSrchR : public ListWindow {
    Q_OBJECT
public:
    explicit TFAcSrchR(QWidget* parent = nullptr);
    ~TFAcSrchR() override;

    // The prompt titled with the type name + " name/notes search (new-style)", pre-filled
    // with the last text entered; on OK with a text, the search.
    void acc_text_search(int type);
    // The search for the type and text, shown.
    void acc_text_search_for(int type, const QString& text);
    // What a double click, Enter or (one-click select) a click on a row does.
    void open_row(int row);
    // The row's account (null when none).
    const AccSearchRow* row_at(int row) const;
    int search_type() const { return type_; }
    const QString& search_text() const { return text_; }
    void updateActions() override;

    QTableView* StringGrid1;  // the list's grid
    QAction* NewSearch1;
    QAction* Export1;
    QAction* DrillDown1;
    QAction* Postings1;
    QAction* Details1;
    QAction* CloseAcc1;
    QAction* Delete1;

protected:
    // The search run again.
    bool load_rows(Core& core, RowsData& rows) override;
    void rows_shown() override;

private:
    void CloseAccClick();
    void DeleteClick();
    int type_ = 0;
    QString text_;
    std::vector<AccSearchRow> rows_;
};

extern TFAcSrchR* FAcSrchR;

// The window of the running program (made when it does not exist yet) on the core.
TFAcSrchR* acc_search_window(Core& core);
// The prompt, then the search (acc_text_search above).
void acc_text_search(Core& core, int type);
// The search for a type and text directly (the balances view, the transaction search).
void acc_text_search_for(Core& core, int type, const QString& text);

}  // namespace mintor::forms
