/*
 * Runs the counterparty categories window on the shared ListWindow: the list's own grid becomes
 * the Preferred tab, and two more table views, each with its own RowsModel, show the hidden and
 * closed categories. load_rows reads all three link lists for cptyid_ and direction_ into links_
 * and passes the preferred ones to the base class; rows_shown then fills the other two models from
 * links_ and updates the label, radios and buttons. choosing_ tells the modal chooser from plain
 * viewing: Select, Other/New, Enter and one-click selection act only while it is set, and
 * choose_cpty_ctgy sets it only around the modal run. Each change (hide, unhide, default, hide
 * all, close) goes through the core, then commit_work, then refresh.
 */
#include "forms/accounts/cptypots.h"

#include <QAction>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "core/db/transactions.h"
#include "core/maintenance/account_close.h"
#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "forms/accounts/acc_details.h"
#include "forms/accounts/acc_pick.h"
#include "forms/common/dialog_buttons.h"
#include "forms/common/grid_popup.h"
#include "forms/common/named_widget.h"
#include "forms/common/placement.h"
#include "forms/main/fcore.h"
#include "forms/main/mainhooks.h"
#include "qwellib/dialogs.h"

namespace mintor::forms {

using namespace qwel;

// Set by the first window constructed and cleared by the destructor only when it points at that
// window; cpty_ctgy_window relies on it.
Tfcptypots* Fcptypots = nullptr;

namespace {

// One of the three lists: a one-column grid on its tab.
QWidget* list_tab(QTabWidget* tabs, const char* tab_name, const QString& caption, QTableView* list) {
    // The list is reparented into a new page of its own; the header is hidden because each list
    // has a single column.
    auto* w = new QWidget;
    w->setObjectName(QString::fromLatin1(tab_name));
    list->setParent(w);
    list->horizontalHeader()->hide();
    list->setShowGrid(false);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(2, 2, 2, 2);
    v->addWidget(list);
    tabs->addTab(w, caption);
    return w;
}

}  // namespace

Tfcptypots::Tfcptypots(QWidget* parent)
    : ListWindow("Fcptypots", QStringLiteral("Counterparty Categories"), {{QStringLiteral("Category")}},
                 QSize(340, 400), parent, "PreferredList") {
    // The base class's grid is used as the Preferred list, so the rows load_rows hands back appear
    // on that tab.
    PreferredList = DBGrid1;
    Hideall1 = menu_item("Hideall1", QStringLiteral("&Hideall"));

    CptyLbl = named_widget<QLabel>(this, "CptyLbl");
    QFont bold = CptyLbl->font();
    bold.setBold(true);
    CptyLbl->setFont(bold);
    insert_above_grid(CptyLbl);
    PurchRdio = named_widget<QRadioButton>(this, "PurchRdio", QStringLiteral("Purchase from"));
    SaleRdio = named_widget<QRadioButton>(this, "SaleRdio", QStringLiteral("Sale to"));
    auto* directions = new QButtonGroup(this);
    directions->addButton(PurchRdio);
    directions->addButton(SaleRdio);
    auto* dir_row = new QHBoxLayout;
    dir_row->addWidget(PurchRdio);
    dir_row->addWidget(SaleRdio);
    dir_row->addStretch();
    insert_above_grid(dir_row);

    PageControl1 = named_widget<QTabWidget>(this, "PageControl1");
    insert_above_grid(PageControl1);
    top_layout()->setStretchFactor(PageControl1, 1);
    // Taken out of the top layout because list_tab reparents it onto the Preferred page below.
    top_layout()->removeWidget(PreferredList);
    // The hidden and closed lists get models of their own with the same single Category column;
    // the window owns them.
    hidden_rows_ = new RowsModel({{QStringLiteral("Category")}}, this);
    closed_rows_ = new RowsModel({{QStringLiteral("Category")}}, this);
    auto grid = [this](const char* name, RowsModel* rows) {
        auto* g = new QTableView(this);
        g->setObjectName(QString::fromLatin1(name));
        set_up_rows_grid(g, rows);
        return g;
    };
    HiddenList = grid("HiddenList", hidden_rows_);
    ClosedList = grid("ClosedList", closed_rows_);
    PreferredTab = list_tab(PageControl1, "PreferredTab", QStringLiteral("Preferred"), PreferredList);
    HiddenTab = list_tab(PageControl1, "HiddenTab", QStringLiteral("Hidden"), HiddenList);
    ClosedTab = list_tab(PageControl1, "ClosedTab", QStringLiteral("Closed"), ClosedList);

    const DialogButtons buttons = ok_cancel_buttons(this, QStringLiteral("Select"));
    OKBtn = buttons.ok;
    CancelBtn = buttons.cancel;
    OtherBtn = add_dialog_button(buttons, "OtherBtn", QStringLiteral("Other/New"));
    OtherBtn->setToolTip(QStringLiteral("Other Categories not yet used for this Counterparty"));
    top_layout()->addWidget(buttons.box);

    Select1 = popup_item("Select1", QStringLiteral("Select"));
    Hide1 = popup_item("Hide1", QStringLiteral("Hide"));
    Unhide1 = popup_item("Unhide1", QStringLiteral("Unhide"));
    SetDefault1 = popup_item("SetDefault1", QStringLiteral("Set as default"));
    PopupMenu1->addSeparator();
    ListTxns1 = popup_item("ListTxns1", QStringLiteral("List transactions"));
    ViewDetails1 = popup_item("ViewDetails1", QStringLiteral("View details"));
    CloseAcc1 = popup_item("CloseAcc1", QStringLiteral("Close account"));
    // Activating a row of the main grid selects it only while the window is running as the
    // chooser.
    set_choose([this] {
        if (choosing_) OKBtnClick();
    });
    // The hidden and closed lists share PopupMenu1; prepare runs updateActions before the menu
    // opens, so the items match the tab in use.
    for (QTableView* list : {HiddenList, ClosedList}) {
        auto* popup = new GridPopup(list, PopupMenu1, this);
        popup->prepare = [this] { updateActions(); };
        popup->on_enter = [this] {
            if (choosing_) OKBtnClick();
        };
    }

    connect(OKBtn, &QPushButton::clicked, this, &Tfcptypots::OKBtnClick);
    connect(OtherBtn, &QPushButton::clicked, this, &Tfcptypots::OtherBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &Tfcptypots::reject);
    connect(Hideall1, &QAction::triggered, this, &Tfcptypots::Hideall1Click);
    connect(Select1, &QAction::triggered, this, &Tfcptypots::OKBtnClick);
    connect(Hide1, &QAction::triggered, this, &Tfcptypots::Hide1Click);
    connect(Unhide1, &QAction::triggered, this, &Tfcptypots::Unhide1Click);
    connect(SetDefault1, &QAction::triggered, this, &Tfcptypots::SetDefault1Click);
    connect(ListTxns1, &QAction::triggered, this, &Tfcptypots::ListTxns1Click);
    connect(ViewDetails1, &QAction::triggered, this, &Tfcptypots::ViewDetails1Click);
    connect(CloseAcc1, &QAction::triggered, this, &Tfcptypots::CloseAcc1Click);
    connect(PurchRdio, &QRadioButton::clicked, this, [this] { direction_clicked(QLatin1Char('P')); });
    connect(SaleRdio, &QRadioButton::clicked, this, [this] { direction_clicked(QLatin1Char('S')); });
    // Changing tab re-checks Hide all, which applies only on the Preferred tab.
    connect(PageControl1, &QTabWidget::currentChanged, this, &Tfcptypots::set_captions);
    for (QTableView* list : {PreferredList, HiddenList, ClosedList}) {
        connect(list, &QTableView::clicked, this, [this] {
            // One-click selection needs both the chooser and the one_click_select setting;
            // otherwise a click only moves the selection.
            if (choosing_ && core() && core()->settings.one_click_select) OKBtnClick();
        });
    }

    if (!Fcptypots) Fcptypots = this;
    install_account_hooks();
}

Tfcptypots::~Tfcptypots() {
    if (Fcptypots == this) Fcptypots = nullptr;
}

void Tfcptypots::set_direction_radios() {
    // Signals of both radios are blocked while they are set from direction_, so setting them from
    // code is not taken as a user change.
    const QSignalBlocker a(PurchRdio), b(SaleRdio);
    PurchRdio->setChecked(direction_ == QLatin1Char('P'));
    SaleRdio->setChecked(direction_ == QLatin1Char('S'));
}

void Tfcptypots::direction_clicked(QChar direction) {
    // Clicking the direction already shown does nothing; a new direction reloads the links for it.
    if (direction == direction_) return;
    direction_ = direction;
    reload();
}

void Tfcptypots::set_captions() {
    // Hide all needs the Preferred tab and at least two preferred rows: with 1 row it is disabled,
    // with 2 it is enabled.
    Hideall1->setEnabled(PageControl1->currentWidget() == PreferredTab && Query1->rowCount() > 1);
    OKBtn->setVisible(choosing_);
    OtherBtn->setEnabled(choosing_);
    CancelBtn->setText(choosing_ ? QStringLiteral("Cancel") : QStringLiteral("Close"));
}

bool Tfcptypots::load_rows(Core& c, RowsData& rows) {
    // links_ keeps all three lists for rows_shown; only the preferred ones become rows of the base
    // list here, and loading always reports success.
    links_ = read_cpty_ctgy_links(c, cptyid_, direction_);
    for (const CptyCtgyItem& i : links_.preferred) rows.add(i.ctgyid, {i.name});
    return true;
}

void Tfcptypots::rows_shown() {
    // Each list keeps its selection by key: the current row's key is noted, the rows are replaced,
    // and the cursor returns to that key's new row, or to row 0 when it is gone. E.g. category 42
    // current at row 3 moves to row 2 and stays current.
    const auto fill = [](QTableView* list, RowsModel* model, const std::vector<CptyCtgyItem>& items) {
        const QModelIndex at = list->currentIndex();
        const QVariant key = at.isValid() ? model->key(at.row()) : QVariant();
        RowsData rows;
        for (const CptyCtgyItem& i : items) rows.add(i.ctgyid, {i.name});
        model->set_rows(std::move(rows));
        const int row = model->row_of(key);
        go_to_grid_row(list, row >= 0 ? row : 0);
    };
    fill(HiddenList, hidden_rows_, links_.hidden);
    fill(ClosedList, closed_rows_, links_.closed);
    set_direction_radios();
    if (Core* c = core()) CptyLbl->setText(acc_name(*c, cptyid_));
    set_captions();
}

// Does nothing when the counterparty cannot be read (read_acc_or_report reports it) or while the
// window is open as the chooser, so a modal choice in progress is not disturbed. The direction
// comes from the counterparty's kind via cpty_direction.
void Tfcptypots::cpty_ctgies(int cptyid) {
    Core* c = core();
    Tacc cpty;
    if (!c || !read_acc_or_report(*c, cptyid, cpty)) return;
    if (isVisible() && choosing_) return;  // the chooser is in use
    cptyid_ = cptyid;
    direction_ = cpty_direction(cpty);
    choosing_ = false;
    reload();
    PageControl1->setCurrentWidget(PreferredTab);
    show_list();
}

int Tfcptypots::choose_cpty_ctgy(int cptyid, QChar direction, int mode) {
    if (!core()) return 0;
    // A plain window that is open is hidden first, because the same window is about to be reused
    // as the chooser.
    if (isVisible()) hide();
    cptyid_ = cptyid;
    direction_ = direction;
    // choosing_ stays false during the reload; it is set only when the window is really to be
    // shown modally.
    choosing_ = false;
    reload();
    PageControl1->setCurrentWidget(PreferredTab);
    bool shown = false;
    // cpty_ctgy_without_window may settle the answer from the loaded links; when it sets shown to
    // false, its id is returned and no window appears.
    const int id = cpty_ctgy_without_window(links_, mode, shown);
    if (!shown) return id;
    choosing_ = true;
    set_captions();
    // -1 is kept unless OKBtnClick or OtherBtnClick stores an id before accepting, and a rejected
    // run also returns -1.
    result_ = -1;
    PreferredList->setFocus();
    const int r = show_modal_near_pointer(this);
    // choosing_ is reset after the modal run so the window, if shown again plainly, has selection
    // turned off.
    choosing_ = false;
    set_captions();
    return r == QDialog::Accepted ? result_ : -1;
}

// Any page other than Hidden or Closed maps to the Preferred list.
QTableView* Tfcptypots::active_list() const {
    QWidget* w = PageControl1->currentWidget();
    if (w == HiddenTab) return HiddenList;
    if (w == ClosedTab) return ClosedList;
    return PreferredList;
}

int Tfcptypots::current_ctgy() const {
    const QTableView* list = active_list();
    const QModelIndex i = list->currentIndex();
    // 0 when the active list has no current index. The cast relies on each list's model being a
    // RowsModel.
    return i.isValid() ? static_cast<const RowsModel*>(list->model())->key(i.row()).toInt() : 0;
}

// Set as default needs the Preferred tab with at least two rows, Unhide only the Hidden tab, and
// Close account any tab but Closed; every item needs a current category.
void Tfcptypots::updateActions() {
    QWidget* tab = PageControl1->currentWidget();
    const bool any = current_ctgy() > 0;
    Select1->setEnabled(choosing_ && any);
    Hide1->setEnabled(any && tab == PreferredTab);
    Unhide1->setEnabled(any && tab == HiddenTab);
    SetDefault1->setEnabled(any && tab == PreferredTab && Query1->rowCount() > 1);
    ListTxns1->setEnabled(any);
    ViewDetails1->setEnabled(any);
    CloseAcc1->setEnabled(any && tab != ClosedTab);
}

void Tfcptypots::OKBtnClick() {
    // Only in chooser mode: result_ is set and accept ends the modal run, so choose_cpty_ctgy
    // returns this id.
    if (!choosing_) return;
    const int id = current_ctgy();
    if (id <= 0) return;
    result_ = id;
    accept();
}

void Tfcptypots::OtherBtnClick() {
    Core* c = core();
    int id = 0;
    // Lets the user pick any category through pick_acc; the picked id is returned even when it is
    // not yet linked to the counterparty.
    if (!choosing_ || !c || !pick_acc(*c, kTypeCategory, 0, QStringLiteral("Other Category"), id)) return;
    result_ = id;
    accept();
}

void Tfcptypots::Hide1Click() {
    Core* c = core();
    const int id = current_ctgy();
    // The checks from updateActions are repeated, as the action only ever applies to the Preferred
    // list.
    if (!c || id <= 0 || active_list() != PreferredList) return;
    set_cpty_ctgy_hidden(*c, cptyid_, id, direction_, true);
    commit_work(*c);
    refresh();
}

void Tfcptypots::Unhide1Click() {
    Core* c = core();
    const int id = current_ctgy();
    if (!c || id <= 0 || active_list() != HiddenList) return;
    set_cpty_ctgy_hidden(*c, cptyid_, id, direction_, false);
    commit_work(*c);
    refresh();
}

void Tfcptypots::SetDefault1Click() {
    Core* c = core();
    const int id = current_ctgy();
    if (!c || id <= 0 || active_list() != PreferredList || Query1->rowCount() < 2) return;
    // Setting a default hides the other listed categories, so it asks first and needs at least two
    // preferred rows.
    if (!ask_yes(QStringLiteral("Set Category as default for this Counterparty - OK?") + QStringLiteral("\r") +
                 QStringLiteral("(ie hide the other Categories listed)")))
        return;
    set_default_cpty_ctgy(*c, cptyid_, id, direction_);
    commit_work(*c);
    refresh();
}

void Tfcptypots::Hideall1Click() {
    Core* c = core();
    if (!c || PageControl1->currentWidget() != PreferredTab || Query1->rowCount() < 2) return;
    if (!ask_ok(QStringLiteral("Hide all"))) return;
    hide_all_cpty_ctgies(*c, cptyid_, direction_);
    commit_work(*c);
    refresh();
}

void Tfcptypots::ListTxns1Click() {
    const int id = current_ctgy();
    if (id <= 0) return;
    MainHooks& h = main_hooks();
    // The hook may be unset, in which case the user gets not_supported.
    if (h.txn_search_cpty_ctgy)
        h.txn_search_cpty_ctgy(cptyid_, id);
    else
        not_supported(QStringLiteral("List transactions"));
}

void Tfcptypots::ViewDetails1Click() {
    Core* c = core();
    const int id = current_ctgy();
    if (!c || id <= 0) return;
    // The lists reload only when acc_details returns true.
    if (acc_details(*c, id)) refresh();
}

void Tfcptypots::CloseAcc1Click() {
    Core* c = core();
    const int id = current_ctgy();
    if (!c || id <= 0 || active_list() == ClosedList) return;
    Tacc ctgy;
    if (!read_acc_or_report(*c, id, ctgy)) return;
    // The category is closed in the base currency; a failed or refused close leaves the links
    // unchanged and nothing is committed.
    if (!close_account(*c, ctgy, c->run.base_ccy)) return;
    commit_work(*c);
    refresh();
}

Tfcptypots* cpty_ctgy_window(Core& core) {
    // The constructor stores the new window in Fcptypots, so the result of new need not be kept
    // here.
    if (!Fcptypots) new Tfcptypots;  // made at start-up in the program; here for callers without it
    // Attaching the given core on every call means the window always works on the caller's core.
    Fcptypots->attach_core(&core);
    return Fcptypots;
}

void cpty_ctgies(Core& core, int cptyid) { cpty_ctgy_window(core)->cpty_ctgies(cptyid); }

int choose_cpty_ctgy(Core& core, int cptyid, QChar direction, int mode) {
    return cpty_ctgy_window(core)->choose_cpty_ctgy(cptyid, direction, mode);
}

}  // namespace mintor::forms
