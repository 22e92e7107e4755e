/*
 * Runs an account name/notes text search for one account type and lists the hits in a grid window
 * built on ListWindow. acc_text_search prompts with the text remembered in the core's acclists and
 * passes any non-empty answer to acc_text_search_for. That method stores type_ and text_ and
 * reloads. The load_rows and rows_shown overrides then run the search, fill rows_ and the grid,
 * and adjust columns and title. Row actions find their account in rows_ by grid row index through
 * row_at. One window is shared through FAcSrchR, which the free functions create when needed and
 * attach to the caller's core.
 */
#include "forms/accounts/acsrchr.h"

#include <QAction>
#include <QMenu>
#include <QStyle>
#include <QTableView>

#include "core/db/transactions.h"
#include "core/db/undo.h"
#include "core/maintenance/account_close.h"
#include "core/maintenance/account_delete.h"
#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "forms/balances/pstgs.h"
#include "forms/common/acc_actions.h"
#include "forms/common/mydbgridb.h"
#include "forms/common/run_hook.h"
#include "forms/main/fcore.h"
#include "forms/main/mainhooks.h"
#include "forms/tools/export_menu.h"
#include "qwellib/dialogs.h"

namespace mintor::forms {

using namespace qwel;

// Set by the first window constructed; the destructor clears it only when it is that window.
TFAcSrchR* FAcSrchR = nullptr;

namespace {

// Column indices in the order the header titles are given to ListWindow; ColCount is the column
// total used to size the window.
enum Col { ColName = 0, ColGroup, ColPayer, ColCcy, ColFirst, ColLast, ColClosed, ColCount };

}  // namespace

TFAcSrchR::TFAcSrchR(QWidget* parent)
    : ListWindow("FAcSrchR", QStringLiteral("Account search results"),
                 {{QStringLiteral("Account name")},
                  {QStringLiteral("Group?")},
                  {QStringLiteral("Payer/ee")},
                  {QStringLiteral("CCY")},
                  {QStringLiteral("First used")},
                  {QStringLiteral("Last used")},
                  {QStringLiteral("Closed")}},
                 QSize(), parent, "StringGrid1") {
    // StringGrid1 is the base class's grid under another name, so the widths set below apply to
    // the list grid itself.
    StringGrid1 = DBGrid1;
    const QFontMetrics fm(StringGrid1->font());
    // The three date columns share one width: a sample word's width plus 16 px of padding.
    const int date_w = fm.horizontalAdvance(QStringLiteral("notyetposted")) + 16;
    // The name column fits about 30 'n' characters plus padding.
    StringGrid1->setColumnWidth(ColName, fm.horizontalAdvance(QLatin1Char('n')) * 30 + 12);
    StringGrid1->setColumnWidth(ColGroup, fm.horizontalAdvance(QStringLiteral("GROUP")) + 20);
    StringGrid1->setColumnWidth(ColPayer, fm.horizontalAdvance(QStringLiteral("payer/ee")) + 20);
    StringGrid1->setColumnWidth(ColCcy, fm.horizontalAdvance(QStringLiteral("CCY")) + 20);
    for (int c : {int(ColFirst), int(ColLast), int(ColClosed)}) StringGrid1->setColumnWidth(c, date_w);

    NewSearch1 = menu_item("NewSearch1", QStringLiteral("&New search"));
    Export1 = menu_item("Export1", QStringLiteral("&Export"));

    DrillDown1 = popup_item("DrillDown1", QStringLiteral("Drill-down"));
    Postings1 = popup_item("Postings1", QStringLiteral("Postings"));
    Details1 = popup_item("Details1", QStringLiteral("Details"));
    PopupMenu1->addSeparator();
    CloseAcc1 = popup_item("CloseAcc1", QStringLiteral("Close"));
    Delete1 = popup_item("Delete1", QStringLiteral("Delete"));
    // The list's choose action does the same as the Drill-down and Postings items.
    set_choose([this] { open_row(current_row()); });

    connect(NewSearch1, &QAction::triggered, this, [this] {
        Core* c = core();
        if (!c) return;
        // The remembered text is cleared first so the prompt opens empty; the current type_ is
        // kept.
        c->acclists.search_text.clear();
        acc_text_search(type_);
    });
    connect(Export1, &QAction::triggered, this, [this] { grid_to_clipboard(Query1, windowTitle()); });
    connect(StringGrid1, &QTableView::clicked, this, [this](const QModelIndex& i) {
        const Core* c = core();
        // Without the one-click setting, a click only selects the row.
        if (c && c->settings.one_click_select) open_row(i.row());
    });
    connect(DrillDown1, &QAction::triggered, this, [this] { open_row(current_row()); });
    connect(Postings1, &QAction::triggered, this, [this] { open_row(current_row()); });
    connect(Details1, &QAction::triggered, this, [this] {
        const AccSearchRow* r = row_at(current_row());
        // The list is refreshed only when the hook call returns true.
        if (r && call_hook(main_hooks().acc_details, QStringLiteral("Account details"), r->id)) refresh();
    });
    connect(CloseAcc1, &QAction::triggered, this, &TFAcSrchR::CloseAccClick);
    connect(Delete1, &QAction::triggered, this, &TFAcSrchR::DeleteClick);

    // every column in view, the scroll bar beside them
    int grid_w = 2 * StringGrid1->frameWidth() + StringGrid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
    for (int c = 0; c < ColCount; ++c) grid_w += StringGrid1->columnWidth(c);
    // Window width is the grid width plus a 24 px margin; saved geometry, when the forms ini is
    // open, replaces this size.
    resize(grid_w + 24, 420);
    if (forms_ini_open()) restore_form_geometry(this);
    if (!FAcSrchR) FAcSrchR = this;
}

TFAcSrchR::~TFAcSrchR() {
    if (FAcSrchR == this) FAcSrchR = nullptr;
}

void TFAcSrchR::acc_text_search(int type) {
    Core* c = core();
    if (!c) return;
    QString text = c->acclists.search_text;
    // Cancel returns with the remembered text unchanged; OK stores the text even when empty, but
    // only a non-empty text is searched.
    if (!ask_text2(acc_type_name(type, true) + QStringLiteral(" name/notes search (new-style)"),
                   QStringLiteral("Enter search text"), text))
        return;
    c->acclists.search_text = text;
    if (!text.isEmpty()) acc_text_search_for(type, text);
}

void TFAcSrchR::acc_text_search_for(int type, const QString& text) {
    // Empty text is refused here as well, so type_ and text_ keep the last search.
    if (!core() || text.isEmpty()) return;
    type_ = type;
    text_ = text;
    reload();
    show_list();
}

bool TFAcSrchR::load_rows(Core& c, RowsData& rows) {
    // False before any search text exists, and false when the search fails under run_undoable.
    if (text_.isEmpty()) return false;
    std::vector<AccSearchRow> found;
    if (!run_undoable(c, [&] { found = mintor::acc_text_search(c, type_, text_); })) return false;
    // rows_ is replaced only after a successful search, so it keeps matching the grid's rows by
    // index.
    rows_ = std::move(found);
    for (const AccSearchRow& r : rows_)
        rows.add(r.id, {r.name, acc_search_group_text(r), acc_search_payer_text(r), r.ccy,
                        acc_search_date_text(r.firstpstgdate), acc_search_date_text(r.lastpstgdate),
                        acc_search_closed_text(r.closedate)});
    return true;
}

void TFAcSrchR::rows_shown() {
    // Payer/ee shows only for counterparty searches, CCY only for external ones.
    StringGrid1->setColumnHidden(ColPayer, type_ != kTypeCounterparty);
    StringGrid1->setColumnHidden(ColCcy, type_ != kTypeExternal);
    setWindowTitle(acc_search_caption(type_, text_, int(rows_.size())));
}

const AccSearchRow* TFAcSrchR::row_at(int row) const {
    // Any out-of-range index, such as -1 for no current row, gives null.
    return row >= 0 && row < int(rows_.size()) ? &rows_[size_t(row)] : nullptr;
}

void TFAcSrchR::open_row(int row) {
    const AccSearchRow* r = row_at(row);
    if (!r) return;
    // Groups drill down with their btype; other accounts open their postings.
    if (r->is_group())
        call_hook(main_hooks().show_group, QStringLiteral("Drill-down"), r->id, r->btype);
    else
        call_hook(main_hooks().open_postings, QStringLiteral("Postings"), r->id);
}

void TFAcSrchR::updateActions() {
    const AccSearchRow* r = row_at(current_row());
    // With no row, every popup item is disabled; otherwise exactly one of Drill-down and Postings
    // is enabled.
    DrillDown1->setEnabled(r && r->is_group());
    Postings1->setEnabled(r && !r->is_group());
    for (QAction* a : {Details1, CloseAcc1, Delete1}) a->setEnabled(r != nullptr);
}

void TFAcSrchR::CloseAccClick() {
    const AccSearchRow* r = row_at(current_row());
    Core* c = core();
    // Closing uses the core's balances currency; the list refreshes only when the close reports
    // success.
    if (c && r && close_account_or_group(*c, r->id, c->run.bals_ccy)) refresh();
}

void TFAcSrchR::DeleteClick() {
    const AccSearchRow* r = row_at(current_row());
    Core* c = core();
    if (c && r && delete_account_committed(*c, r->id)) refresh();
}

TFAcSrchR* acc_search_window(Core& core) {
    // The constructor registers itself in FAcSrchR when it is null, which the next line relies on.
    if (!FAcSrchR) new TFAcSrchR;  // made at start-up in the program; here for callers without it
    // Attached on every call, so the window works on the caller's core.
    FAcSrchR->attach_core(&core);
    return FAcSrchR;
}

void acc_text_search(Core& core, int type) { acc_search_window(core)->acc_text_search(type); }

void acc_text_search_for(Core& core, int type, const QString& text) {
    acc_search_window(core)->acc_text_search_for(type, text);
}

}  // namespace mintor::forms
