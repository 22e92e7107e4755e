#pragma once
// TFSearchR: the transaction search results, not modal. In search mode it lists what the
// search dialog (search.h) or another window asked for; in journal mode it is the journal,
// every transaction of a block of months around a date with each date shown once, and its
// Journal menu moves the block. From a row the user views, edits, cancels, deletes, batches,
// un-batches and re-assigns transactions through the core's maintenance operations; every
// change is committed and the list run again, standing on the same transaction.
//
// Also the entry points other windows call to run a search straight into this window.

#include "core/reports/txn_search.h"
#include "forms/common/list_window.h"
#include "forms/common/txn_actions.h"

class QLabel;

namespace mintor::forms {

class TFSearchR : public ListWindow {
    Q_OBJECT
public:
    explicit TFSearchR(QWidget* parent = nullptr);
    ~TFSearchR() override;

    // Runs the search (run_txn_search) and shows its outcome: a list (shown, caption and
    // summary set, columns fitted, the search dialog closed, then the kind's follow-ups), the
    // one transaction of an id in the transaction view (this window closes), or nothing when it
    // stopped (a missing text focuses the dialog's text box). True when a list is shown.
    bool run_search(const TxnSearch& search);
    // Runs the last search again and stands on the transaction (or on the row index given
    // when it is gone).
    void rerun_at(int txnid, int row);

    const TxnSearch& last_search() const { return search_; }
    bool journal_mode() const { return journal_; }
    // The rows listed, in order; the current row's transaction, null when none.
    const std::vector<SearchRow>& rows() const { return rows_; }
    const SearchRow* row_at(int row) const;
    const SearchRow* current() const { return row_at(current_row()); }
    void set_current_row(int row);
    // The transactions of the selected rows, in list order.
    std::vector<int> selected_txns() const;

    QAction* NewSearch1;
    QAction* First1;
    QAction* Last1;
    QMenu* Scroll1;
    QAction* ScrollUp1;
    QAction* ScrollDown1;
    QMenu* Assign1;
    QAction* AssignCtgy1;
    QAction* AssignCpty1;
    QAction* Export1;
    QMenu* Journal1;
    QAction* Bsize1;
    QAction* JumpToDate1;
    QAction* NextBlock1;
    QAction* PrevBlock1;
    QLabel* SummaryLbl;
    TxnMenu* Txn;  // the actions on the row's transaction
    QAction* ViewTxn1;
    QAction* EditFull1;
    QMenu* EditQuick1;
    QAction* EditAmt1;
    QAction* EditDesc1;
    QAction* EditRef1;
    QAction* CancelTxn1;
    QAction* DeleteTxn1;
    QAction* ViewBatch1;
    QAction* RemoveFromBatch1;
    QAction* AddToBatch1;

    void assign(int type2);  // 3 category (or pot), 4 counterparty
    void jump_to_date();
    void next_block(bool forward);
    void close_window();
    // The popup's items made to fit the current row (captions and enabled states).
    void updateActions() override;

protected:
    // The last search run again, standing on its transaction.
    bool load_rows(Core& core, RowsData& rows) override;
    void reject() override;  // Esc closes as "&Close" does

private:
    void build_menus();
    void build_popup();
    void fit_columns();
    void move_by(int rows);
    void take(SearchResults& r);
    // What follows a change to a transaction: the list again, standing on it (or on the row
    // after one deleted).
    void txn_changed(const TxnChange& c);
    TxnSearch search_;
    std::vector<SearchRow> rows_;
    bool journal_ = false;
    QString summary_;
};

extern TFSearchR* FSearchR;

// The window of the running program (made when it does not exist yet) on the given core.
TFSearchR* search_results(Core& core);

// The search dialog, with an empty text box (show_txn_search).
void show_txn_search(Core& core);
// The entry points that run one kind straight into the results window.
void search_text(Core& core, const QString& text);
void search_journal_at(Core& core, qwel::Date date, int txnid = 0);
void search_batch(Core& core, int batch);
void search_input_day(Core& core, qwel::Date date);
void search_cpty_ctgy(Core& core, int cpty, int ctgy);
void search_master_insts(Core& core, int master, int position);
// The main menu's "&Journal": a date from the calendar (at the journal date, else today),
// then the journal around it.
void journal_from_calendar(Core& core);

}  // namespace mintor::forms
