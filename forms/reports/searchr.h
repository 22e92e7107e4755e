#pragma once
// TFSearchR: the transaction search results, not modal. In search mode it lists what the
// search dialog (search.h) or another window asked for; in journal mode it is the journal,
// every transaction of a block of months around a date with each date shown once, and its
// Journal menu moves the block. From a row the user views, edits, cancels, deletes, batches,
// un-batches and re-assigns transactions through the core's maintenance operations; every
// change is committed and the list run again, standing on the same transaction.
//
// Also the entry points other windows call to run a search straight into this window.

#include <QDialog>

#include "core/reports/txn_search.h"

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QTableView;

namespace mintor::forms {

class SearchModel;

class TFSearchR : public QDialog {
    Q_OBJECT
public:
    explicit TFSearchR(QWidget* parent = nullptr);
    ~TFSearchR() override;

    // The core the window works on (the program's core unless another is attached).
    void attach_core(Core* core) { core_ = core; }
    Core* core() const;

    // Runs the search (run_txn_search) and shows its outcome: a list (shown, caption and
    // summary set, columns fitted, the search dialog closed, then the kind's follow-ups), the
    // one transaction of an id in the transaction view (this window closes), or nothing when it
    // stopped (a missing text focuses the dialog's text box). True when a list is shown.
    bool run_search(const TxnSearch& search);
    // Remembers the current transaction, runs the same search again and stands on it (or on
    // the row where it was).
    void refresh();
    // Runs the last search again and stands on the transaction (or on the row index given
    // when it is gone).
    void rerun_at(int txnid, int row);

    const TxnSearch& last_search() const { return search_; }
    bool journal_mode() const;
    SearchModel* model() const { return model_; }
    // The row the grid stands on, -1 when none; its transaction, null when none.
    int current_row() const;
    const SearchRow* current() const;
    void set_current_row(int row);
    // The transactions of the selected rows, in list order.
    std::vector<int> selected_txns() const;

    QMenuBar* MainMenu1;
    QAction* Close1;
    QAction* Refresh1;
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
    QTableView* DBGrid1;
    QLabel* SummaryLbl;
    QMenu* PopupMenu1;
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

    // The actions on the current row (popup and menus).
    void view_txn();
    void edit_full();
    void edit_amount();
    void edit_text(QChar which);  // 'D' description, 'R' reference
    void cancel_txn();
    void delete_txn();
    void view_batch();
    void remove_from_batch();
    void add_to_batch();
    void assign(int type2);  // 3 category (or pot), 4 counterparty
    void jump_to_date();
    void next_block(bool forward);
    void close_window();
    void export_list();
    // The popup's items made to fit the current row (captions and enabled states).
    void prepare_popup();
    void open_popup(const QPoint& pos, bool from_keyboard);

protected:
    void reject() override;  // Esc closes as "&Close" does
    void keyPressEvent(QKeyEvent* e) override;

private:
    void build_menus();
    void build_popup();
    void fit_columns();
    void move_by(int rows);
    // After an operation that changed the ledger: commit, then the list again standing on
    // the transaction (or on the row index when it is gone).
    void after_change(int txnid, int row);
    Core* core_ = nullptr;
    SearchModel* model_;
    TxnSearch search_;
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
