/*
 * Shows the rows of a transaction search in a list window and acts on them. run_search calls
 * run_txn_search and keeps the rows in rows_ and the TxnSearch in search_. It turns each row into
 * column texts for the grid, fits the columns, selects the row the search chose, then runs that
 * kind's follow-up; load_rows re-runs search_ the same way on a reload. The popup's transaction
 * actions target the current row and report back through txn_changed, which reloads and keeps a
 * sensible current row. The free functions at the end build a TxnSearch and reach the window
 * through search_results, and the constructor's main hooks route into them.
 */
#include "forms/reports/searchr.h"

#include <QAction>
#include <QFontDatabase>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "core/db/sql.h"
#include "core/db/transactions.h"
#include "core/maintenance/txn_cancel.h"
#include "core/reports/journal.h"
#include "forms/common/mydbgridb.h"
#include "forms/common/named_action.h"
#include "forms/common/named_widget.h"
#include "forms/common/placement.h"
#include "forms/main/fcore.h"
#include "forms/main/mainhooks.h"
#include "forms/reports/search.h"
#include "forms/tools/export_menu.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor::forms {

using namespace qwel;

TFSearchR* FSearchR = nullptr;

namespace {

// Adds a named action to a menu or menu bar, with a shortcut only when one is given; the menu owns
// the action.
QAction* item(QWidget* menu, const char* name, const QString& text, const QKeySequence& key = QKeySequence()) {
    auto* a = new QAction(text, menu);
    a->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty()) a->setShortcut(key);
    menu->addAction(a);
    return a;
}

// The rows the Scroll items move by.
constexpr int kScrollRows = 9;

}  // namespace

namespace {

// One column per SearchCol, titled and aligned as search_col_title and search_col_is_number say;
// the same four columns get tips here as in SearchModel's data.
std::vector<RowsColumn> search_columns() {
    std::vector<RowsColumn> cols;
    for (int c = 0; c < kSearchColCount; ++c) {
        const auto col = SearchCol(c);
        RowsColumn rc{search_col_title(col), search_col_is_number(col)};
        // names and descriptions may be cut short by their column
        rc.text_tip = col == SearchCol::Account1 || col == SearchCol::Account2 || col == SearchCol::Account4 ||
                      col == SearchCol::Description;
        cols.push_back(rc);
    }
    return cols;
}

}  // namespace

TFSearchR::TFSearchR(QWidget* parent)
    : ListWindow("FSearchR", QStringLiteral("Transaction search results"), search_columns(), QSize(1000, 520), parent) {
    setModal(false);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    top_layout()->setContentsMargins(4, 4, 4, 4);
    build_menus();
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrid1->setAlternatingRowColors(true);

    SummaryLbl = named_widget<QLabel>(this, "SummaryLbl");
    SummaryLbl->setContentsMargins(4, 2, 4, 2);
    top_layout()->addWidget(SummaryLbl);

    build_popup();
    // the row's items (and their keys) follow the current row
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this, &TFSearchR::updateActions);
    connect(Query1, &QAbstractItemModel::modelReset, this, &TFSearchR::updateActions);

    // Only the first window becomes FSearchR and installs the hooks. Each hook looks FSearchR up
    // when called, not when installed, so a hook called with no window does nothing.
    if (!FSearchR) FSearchR = this;
    MainHooks& h = main_hooks();
    h.txn_search = [] {
        if (Core* c = FSearchR ? FSearchR->core() : nullptr) show_txn_search(*c);
    };
    h.journal = [] {
        if (Core* c = FSearchR ? FSearchR->core() : nullptr) journal_from_calendar(*c);
    };
    h.view_batch = [](int batchnum) {
        if (Core* c = FSearchR ? FSearchR->core() : nullptr) search_batch(*c, batchnum);
    };
    h.journal_at = [](Date date, int txnid) {
        if (Core* c = FSearchR ? FSearchR->core() : nullptr) search_journal_at(*c, date, txnid);
    };
    h.search_narrative = [](const QString& narrative) {
        if (Core* c = FSearchR ? FSearchR->core() : nullptr) search_text(*c, narrative);
    };
    h.txn_search_cpty_ctgy = [](int cpty, int ctgy) {
        if (Core* c = FSearchR ? FSearchR->core() : nullptr) search_cpty_ctgy(*c, cpty, ctgy);
    };
}

TFSearchR::~TFSearchR() {
    // Only the window that owns FSearchR clears the hooks, so destroying a later instance leaves
    // them working.
    if (FSearchR == this) {
        MainHooks& h = main_hooks();
        h.txn_search = nullptr;
        h.journal = nullptr;
        h.view_batch = nullptr;
        h.journal_at = nullptr;
        h.search_narrative = nullptr;
        h.txn_search_cpty_ctgy = nullptr;
        FSearchR = nullptr;
    }
}

void TFSearchR::build_menus() {
    // Removes the base window's own connections from Close1, so that only close_window, connected
    // below, runs on it.
    disconnect(Close1, nullptr, this, nullptr);  // the journal date is kept on the way out
    NewSearch1 = item(MainMenu1, "NewSearch1", QStringLiteral("&New search"), QKeySequence(Qt::CTRL | Qt::Key_F));
    First1 = item(MainMenu1, "First1", QStringLiteral("&First"), QKeySequence(Qt::CTRL | Qt::Key_Home));
    Last1 = item(MainMenu1, "Last1", QStringLiteral("&Last"), QKeySequence(Qt::CTRL | Qt::Key_End));
    Scroll1 = menu_menu("Scroll1", QStringLiteral("&Scroll"));
    ScrollUp1 = item(Scroll1, "ScrollUp1", QStringLiteral("&Up"), QKeySequence(Qt::CTRL | Qt::Key_Up));
    ScrollDown1 = item(Scroll1, "ScrollDown1", QStringLiteral("&Down"), QKeySequence(Qt::CTRL | Qt::Key_Down));
    Assign1 = menu_menu("Assign1", QStringLiteral("&Assign"));
    AssignCtgy1 = item(Assign1, "AssignCtgy1", QStringLiteral("Assign Category"));
    AssignCpty1 = item(Assign1, "AssignCpty1", QStringLiteral("Assign Counterparty"));
    Export1 = item(MainMenu1, "Export1", QStringLiteral("&Export"), QKeySequence(Qt::CTRL | Qt::Key_E));
    Journal1 = menu_menu("Journal1", QStringLiteral("&Journal"));
    Bsize1 = item(Journal1, "Bsize1", journal_spread_caption(1));
    JumpToDate1 = item(Journal1, "JumpToDate1", QStringLiteral("Jump to date"), QKeySequence(Qt::CTRL | Qt::Key_J));
    NextBlock1 = item(Journal1, "NextBlock1", QStringLiteral("Next block"), QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    PrevBlock1 = item(Journal1, "PrevBlock1", QStringLiteral("Previous block"), QKeySequence(Qt::CTRL | Qt::Key_PageUp));
    // Off until a listed search is in journal mode (see run_search).
    Journal1->menuAction()->setEnabled(false);

    connect(Close1, &QAction::triggered, this, &TFSearchR::close_window);
    connect(NewSearch1, &QAction::triggered, this, [this] {
        if (Core* c = core()) show_txn_search(*c);
    });
    connect(First1, &QAction::triggered, this, [this] { set_current_row(0); });
    // On an empty list this asks for row -1, which set_current_row ignores because it returns at
    // zero rows.
    connect(Last1, &QAction::triggered, this, [this] { set_current_row(Query1->rowCount() - 1); });
    connect(ScrollUp1, &QAction::triggered, this, [this] { move_by(-kScrollRows); });
    connect(ScrollDown1, &QAction::triggered, this, [this] { move_by(kScrollRows); });
    connect(AssignCtgy1, &QAction::triggered, this, [this] { assign(3); });
    connect(AssignCpty1, &QAction::triggered, this, [this] { assign(4); });
    connect(Export1, &QAction::triggered, this, [this] { export_to_clipboard(DBGrid1, export_title()); });
    // The block-size caption is rebuilt from the current setting each time the menu opens, so a
    // change made through Bsize1 shows next time.
    connect(Journal1, &QMenu::aboutToShow, this, [this] {
        if (const Core* c = core()) Bsize1->setText(journal_spread_caption(c->settings.journal_block_size));
    });
    connect(Bsize1, &QAction::triggered, this, [this] {
        if (Core* c = core()) ask_journal_spread(*c);
    });
    connect(JumpToDate1, &QAction::triggered, this, &TFSearchR::jump_to_date);
    connect(NextBlock1, &QAction::triggered, this, [this] { next_block(true); });
    connect(PrevBlock1, &QAction::triggered, this, [this] { next_block(false); });
}

void TFSearchR::build_popup() {
    Txn = new TxnMenu(TxnWindow::SearchResults, this);
    Txn->core = [this] { return core(); };
    // Read when an action needs it, so it follows the current row; with no current row the target
    // stays default-constructed.
    Txn->target = [this] {
        TxnTarget t;
        if (const SearchRow* r = current()) {
            t.id = r->id;
            t.type = r->type;
            t.cancelled = r->cancelled;
            t.batchnum = r->batchnum;
            t.narrative = r->narrative;
            t.ref = r->ref;
            t.date = int_to_date(r->txndate);
        }
        return t;
    };
    Txn->changed = [this](const TxnChange& c) { txn_changed(c); };
    EditQuick1 = add_txn_menu(*Txn, PopupMenu1, "EditQuick1", QStringLiteral("Edit transaction - &Quick"),
                              {{TxnAction::View, "ViewTxn1", QStringLiteral("&View transaction")},
                               {TxnAction::QuickAmount, "EditAmt1", QStringLiteral("- &amount")},
                               {TxnAction::QuickDescription, "EditDesc1", QStringLiteral("- &description")},
                               {TxnAction::QuickReference, "EditRef1", QStringLiteral("- re&ference")},
                               {TxnAction::EditFull, "EditFull1", QStringLiteral("Edit transaction - &Full")},
                               {TxnAction::Cancel, "CancelTxn1", cancel_txn_caption(false)},
                               {TxnAction::Delete, "DeleteTxn1", QStringLiteral("&Delete transaction")},
                               {TxnAction::ViewBatch, "ViewBatch1", QStringLiteral("View &batch")},
                               {TxnAction::AddToBatch, "AddToBatch1", QStringLiteral("Add to batch")},
                               {TxnAction::RemoveFromBatch, "RemoveFromBatch1", QStringLiteral("&Remove from batch")}});
    ViewTxn1 = Txn->action(TxnAction::View);
    EditFull1 = Txn->action(TxnAction::EditFull);
    EditAmt1 = Txn->action(TxnAction::QuickAmount);
    EditDesc1 = Txn->action(TxnAction::QuickDescription);
    EditRef1 = Txn->action(TxnAction::QuickReference);
    CancelTxn1 = Txn->action(TxnAction::Cancel);
    DeleteTxn1 = Txn->action(TxnAction::Delete);
    ViewBatch1 = Txn->action(TxnAction::ViewBatch);
    RemoveFromBatch1 = Txn->action(TxnAction::RemoveFromBatch);
    AddToBatch1 = Txn->action(TxnAction::AddToBatch);
    set_choose_action(ViewTxn1);
    set_delete_action(DeleteTxn1);
    DeleteTxn1->setShortcut(QKeySequence(Qt::Key_Delete));
    DeleteTxn1->setShortcutContext(Qt::WidgetShortcut);  // shown in the menu; the grid's key is the list's
}

// Re-evaluates the popup's items for the current row; runs on every current-row change and after
// every model reset.
void TFSearchR::updateActions() { Txn->update(); }

const SearchRow* TFSearchR::row_at(int row) const {
    return row >= 0 && row < int(rows_.size()) ? &rows_[size_t(row)] : nullptr;
}

void TFSearchR::take(SearchResults& r) {
    // The rows are moved out of r, leaving r.rows moved-from; journal mode and the summary are
    // copied.
    rows_ = std::move(r.rows);
    journal_ = r.journal;
    summary_ = r.summary;
}

// Re-runs the stored search for a reload. In journal mode the position passed is the current row's
// id (0 when none), not the one first searched for. Any outcome other than Listed adds nothing to
// rows and returns false.
bool TFSearchR::load_rows(Core& c, RowsData& rows) {
    TxnSearch again = search_;
    if (again.kind == SearchKind::Journal) again.position = current() ? current()->id : 0;
    SearchResults r;
    if (run_txn_search(c, again, r) != SearchOutcome::Listed) return false;
    take(r);
    for (const SearchRow& row : rows_) {
        QStringList texts;
        for (int col = 0; col < kSearchColCount; ++col) texts << search_cell_text(row, SearchCol(col), journal_);
        rows.add(row.id, texts, row.cancelled);
    }
    SummaryLbl->setText(summary_);
    return true;
}



// Does nothing on an empty list; otherwise clamps (9 rows and row 14 give row 8), then makes that
// row current, selected alone and visible.
void TFSearchR::set_current_row(int row) {
    const int n = Query1->rowCount();
    if (n == 0) return;
    row = std::clamp(row, 0, n - 1);
    const QModelIndex ix = Query1->index(row, 0);
    DBGrid1->selectionModel()->setCurrentIndex(ix, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    DBGrid1->scrollTo(ix, QAbstractItemView::EnsureVisible);
}

void TFSearchR::move_by(int rows) {
    const int row = current_row();
    // With no current row the move counts from row 0, so Scroll Down from nothing lands on row 9,
    // clamped to the list.
    set_current_row((row < 0 ? 0 : row) + rows);
}

// The selected rows are sorted first so the ids come out in grid order, not selection order; rows
// with no SearchRow are skipped.
std::vector<int> TFSearchR::selected_txns() const {
    QList<int> rows;
    for (const QModelIndex& ix : DBGrid1->selectionModel()->selectedRows()) rows << ix.row();
    std::sort(rows.begin(), rows.end());
    std::vector<int> out;
    for (int r : rows)
        if (const SearchRow* row = row_at(r)) out.push_back(row->id);
    return out;
}

void TFSearchR::fit_columns() {
    // each column as wide as its title and its longest text; when that is more than the window
    // has, the account names give way first (their full text shows as a tip), so that the
    // description keeps a readable width
    QHeaderView* h = DBGrid1->horizontalHeader();
    const QFontMetrics plain(DBGrid1->font());
    const QFontMetrics digits(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const QFontMetrics head(h->font());
    std::vector<int> width(kSearchColCount, 0);
    for (int c = 0; c < kSearchColCount; ++c) {
        const auto col = SearchCol(c);
        QString longest;
        for (const SearchRow& r : rows_) {
            const QString t = search_cell_text(r, col, journal_);
            if (t.size() > longest.size()) longest = t;
        }
        const QFontMetrics& fm = search_col_is_number(col) ? digits : plain;
        // Each width is the larger of the title plus 14 pixels and the longest text plus 12,
        // measured in the fixed font for number columns. The longest text is picked by character
        // count, not by pixels.
        width[size_t(c)] = std::max(head.horizontalAdvance(search_col_title(col)) + 14, fm.horizontalAdvance(longest) + 12);
    }
    const int em = plain.horizontalAdvance(QStringLiteral("M"));
    // The description is held between 10 and 22 em widths and reserved from the viewport; what is
    // left is the room for the other columns.
    const int description = std::clamp(width[size_t(SearchCol::Description)], em * 10, em * 22);
    const int room = DBGrid1->viewport()->width() - description;
    const int accounts[] = {int(SearchCol::Account1), int(SearchCol::Account2), int(SearchCol::Account4)};
    const int least = em * 8;
    // Each pass shrinks the widest account column still above 8 em by a third of the excess (at
    // least 4 pixels), never below 8 em. E.g. excess 90, widest 200, em 10: 200 - 30 = 170, then
    // the loop sums again. It stops when the columns fit or every account column is at 8 em.
    for (int total = 0;;) {
        total = 0;
        for (int c = 0; c + 1 < kSearchColCount; ++c) total += width[size_t(c)];
        if (total <= room) break;
        int* widest = nullptr;
        for (int c : accounts)
            if (width[size_t(c)] > least && (!widest || width[size_t(c)] > *widest)) widest = &width[size_t(c)];
        if (!widest) break;
        *widest = std::max(least, *widest - std::max(4, (total - room) / 3));
    }
    // The last column is not sized here.
    for (int c = 0; c + 1 < kSearchColCount; ++c) h->resizeSection(c, width[size_t(c)]);
}

bool TFSearchR::run_search(const TxnSearch& search) {
    Core* c = core();
    if (!c) return false;
    SearchResults r;
    const SearchOutcome outcome = run_txn_search(*c, search, r);
    // Stopped shows nothing; when the stop was for missing text and the dialog is open, the cursor
    // goes back to its box.
    if (outcome == SearchOutcome::Stopped) {
        if (r.missing_text && FSearch && FSearch->isVisible()) FSearch->focus_text();
        return false;
    }
    // A search that comes down to one transaction opens it through the show_txn_details hook
    // instead of listing. The work is committed retaining, with a database error shown rather than
    // passed on, and the results window hides.
    if (outcome == SearchOutcome::ShowTxn) {
        MainHooks& h = main_hooks();
        if (h.show_txn_details)
            h.show_txn_details(r.txnid);
        else
            not_supported(QStringLiteral("View transaction"));
        try {
            commit_retaining(*c);
        } catch (const DbError& e) {
            show_msg(e.report());
        }
        hide();
        return false;
    }
    // Stored only for listed searches, so a reload through load_rows repeats the last search that
    // listed rows.
    search_ = search;
    const int current = r.current;
    take(r);
    RowsData rows;
    for (const SearchRow& row : rows_) {
        QStringList texts;
        for (int col = 0; col < kSearchColCount; ++col) texts << search_cell_text(row, SearchCol(col), journal_);
        rows.add(row.id, texts, row.cancelled);
    }
    show_rows(std::move(rows), QVariant());
    setWindowTitle(r.caption);
    SummaryLbl->setText(summary_);
    // The Journal menu is usable only while the list is a journal.
    Journal1->menuAction()->setEnabled(journal_);
    show();
    raise();
    activateWindow();
    if (layout()) layout()->activate();  // the grid's width, before the columns share it
    fit_columns();
    set_current_row(current);
    // The row the search picked is put mid-view; with -1, set_current_row clamps to row 0 and no
    // centring is done.
    if (current >= 0) DBGrid1->scrollTo(Query1->index(current, 0), QAbstractItemView::PositionAtCenter);
    DBGrid1->setFocus();
    // Once something is listed, the search dialog is hidden.
    if (FSearch) FSearch->hide();

    // the kind's follow-ups
    if (search.kind == SearchKind::Instances && (!FSearch || FSearch->regen_missing())) {
        if (check_missing_insts(*c, search.text.trimmed().toInt(), rows_)) {
            try {
                commit_work(*c);
            } catch (const DbError& e) {
                show_msg(e.report());
            }
        }
    } else if (search.kind == SearchKind::Batch) {
        SearchResults listed;
        listed.search = search;
        listed.rows = rows_;
        // When offer_unbatch_single returns true, the work is committed and the list hidden.
        if (offer_unbatch_single(*c, listed)) {
            try {
                commit_work(*c);
            } catch (const DbError& e) {
                show_msg(e.report());
            }
            hide();
        }
    } else if (search.kind == SearchKind::Text) {
        // A text search offers to look for internal accounts too, through the acc_text_search
        // hook.
        if (ask_yes(QStringLiteral("Also search for Internal Accounts relating to ") + dquote(search.text) +
                    QStringLiteral(" ?"))) {
            MainHooks& h = main_hooks();
            if (h.acc_text_search)
                h.acc_text_search(6, search.text);
            else
                not_supported(QStringLiteral("Account search"));
        }
    }
    return true;
}

// The row number is set first because load_rows reads the current row for a journal's position; a
// txnid of 0 or less passes an empty value. If afterwards the current row is not that transaction,
// the old row number is restored, clamped.
void TFSearchR::rerun_at(int txnid, int row) {
    set_current_row(row);
    reload(txnid > 0 ? QVariant(txnid) : QVariant());
    if (txnid <= 0 || !current() || current()->id != txnid) set_current_row(row);
}

void TFSearchR::txn_changed(const TxnChange& c) {
    const int row = current_row();
    if (c.action != TxnAction::Delete) {
        rerun_at(c.txnid, row);
        return;
    }
    // the row to come back to: the next one, or the previous one at the end
    const int back_row = row + 1 < Query1->rowCount() ? row + 1 : row - 1;
    const SearchRow* back = row_at(back_row);
    rerun_at(back ? back->id : 0, back_row > row ? row : back_row);
}

// Escape and other rejects also go through close_window, so they keep the journal date the same
// way Close does.
void TFSearchR::reject() { close_window(); }

void TFSearchR::close_window() {
    Core* c = core();
    // Only in journal mode is the current row's transaction date handed to set_journal_date; the
    // window is then hidden, not destroyed, so it can be reused.
    if (c && journal_mode()) {
        if (const SearchRow* r = current()) set_journal_date(*c, int_to_date(r->txndate));
    }
    hide();
}


// Makes each window on first call and attaches the same core to both every time, so FSearch is
// non-null for the callers below.
TFSearchR* search_results(Core& core) {
    if (!FSearchR) new TFSearchR;  // made at start-up in the program; here for callers without it
    if (!FSearch) new TFSearch;
    FSearchR->attach_core(&core);
    FSearch->attach_core(&core);
    return FSearchR;
}

void show_txn_search(Core& core) {
    search_results(core);
    FSearch->show_search();
}

namespace {
// Builds a TxnSearch with only kind, text and position set and runs it in the shared results
// window.
void run_kind(Core& core, SearchKind kind, const QString& text, int position = 0) {
    TxnSearch s;
    s.kind = kind;
    s.text = text;
    s.position = position;
    search_results(core)->run_search(s);
}
}  // namespace

void search_text(Core& core, const QString& text) { run_kind(core, SearchKind::Text, text); }

void search_journal_at(Core& core, Date date, int txnid) {
    // The transaction id travels as the position, and the date as text in format_date's form.
    run_kind(core, SearchKind::Journal, format_date(date), txnid);
}

void search_batch(Core& core, int batch) { run_kind(core, SearchKind::Batch, QString::number(batch)); }

void search_input_day(Core& core, Date date) { run_kind(core, SearchKind::InputDate, format_date(date)); }

void search_cpty_ctgy(Core& core, int cpty, int ctgy) {
    // Both ids go into the text, e.g. 12 and 7 become "12 / 7".
    run_kind(core, SearchKind::CptyCtgy, QString::number(cpty) + QStringLiteral(" / ") + QString::number(ctgy));
}

void search_master_insts(Core& core, int master, int position) {
    run_kind(core, SearchKind::Instances, QString::number(master), position);
}

void journal_from_calendar(Core& core) {
    // The calendar starts on the journal date when valid, else today; cancelling it runs nothing.
    Date d = is_valid_date(core.run.journal_date) ? core.run.journal_date : today();
    if (ask_date(QStringLiteral("Journal"), d)) search_journal_at(core, d, 0);
}

}  // namespace mintor::forms
