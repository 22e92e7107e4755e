/*
 * Provides the Balances window: a grid of account and group balance rows held in Query1, a strip
 * of totals kept under the amount columns, and menus for filter, sequence, regrouping, export and
 * display. The first instance registers the balances_view and show_group hooks in main_hooks, so
 * other windows can open it on a view or group; its destructor unhooks them. Keys pressed in the
 * grid go through handle_key: Escape goes back or closes, Enter drills down, and printable
 * characters go to the jump box. A change to the ledger, seen through WindowLife, refreshes the
 * grid and keeps the same row selected.
 */
#include "forms/balances/bals.h"

#include <QActionGroup>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "forms/common/clicklabel.h"
#include "forms/common/grid_popup.h"
#include "forms/common/mydbgridb.h"
#include "forms/common/named_action.h"
#include "forms/common/named_widget.h"
#include "forms/common/rows_model.h"
#include "forms/common/run_hook.h"
#include "forms/common/window_life.h"
#include "forms/main/fcore.h"
#include "forms/main/mainhooks.h"
#include "forms/tools/export_menu.h"

namespace mintor::forms {

TFBals* FBals = nullptr;

namespace {

// Right-aligned in the system fixed-width font, so the digits of each total line up.
QLabel* total_label(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return l;
}

QToolButton* tool_button(QWidget* parent, const char* name, const QString& text, const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(hint);
    return b;
}

}  // namespace

// Widgets come before the menus and popup, whose connections use them. life_ must exist before
// attach_core, which calls follow_ledger on it.
TFBals::TFBals(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("FBals"));
    setWindowTitle(QStringLiteral("Balances"));
    build_widgets();
    build_menus();
    build_popup();
    // Uses 1280x800 when there is no primary screen.
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                          : QRect(0, 0, 1280, 800);
    // every column at the default font where the screen allows it
    resize(std::min(1400, screen.width() - 20), std::min(620, screen.height() - 60));
    life_ = std::make_unique<WindowLife>(this);
    attach_core(nullptr);
    // Only the first instance registers; the hooks below reach the window through FBals and do
    // nothing once it is gone.
    if (!FBals) FBals = this;

    MainHooks& h = main_hooks();
    // Show, raise and activate together bring an existing window to the front, not just make it
    // visible.
    h.balances_view = [](int kind) {
        if (!FBals) return;
        FBals->show_balances(kind);
        FBals->show();
        FBals->raise();
        FBals->activateWindow();
    };
    h.show_group = [](int grpid, int kind) {
        if (!FBals) return;
        FBals->show_group(grpid, kind);
        FBals->show();
        FBals->raise();
        FBals->activateWindow();
    };
}

// Unhooks only when this is the registered instance, so a second window cannot remove the first
// one's hooks.
TFBals::~TFBals() {
    if (FBals == this) {
        FBals = nullptr;
        MainHooks& h = main_hooks();
        h.balances_view = nullptr;
        h.show_group = nullptr;
    }
}

// With no core attached, as after the constructor's attach_core(nullptr), the window uses
// app_core.
Core* TFBals::core() const { return core_ ? core_ : app_core(); }

void TFBals::attach_core(Core* c) {
    core_ = c;
    // a change to the ledger shows at once, on the same row
    life_->follow_ledger(core(), [this] {
        // Remembers the id of the current row (0 when there is none) so posn_at can return to it
        // after the refresh.
        const BalsRow* r = current();
        const int at = r ? r->id : 0;
        refresh_balances();
        posn_at(at);
    });
}

void TFBals::build_widgets() {
    auto* central = new QWidget(this);
    setCentralWidget(central);

    PdBtn = named_widget<QPushButton>(central, "PdBtn");
    PdBtn->setToolTip(QStringLiteral("Change the period (then rebalance)"));
    PdBtn->setAutoDefault(false);
    ValsBtn = named_widget<QPushButton>(central, "ValsBtn", QStringLiteral("Show amounts"));
    ValsBtn->setAutoDefault(false);
    BackBtn = named_widget<QPushButton>(central, "BackBtn", QStringLiteral("Back"));
    BackBtn->setToolTip(QStringLiteral("Back to the parent group"));
    BackBtn->setAutoDefault(false);
    BackBtn->setEnabled(false);
    NativeRdio = named_widget<QRadioButton>(central, "NativeRdio");
    NativeRdio->setChecked(true);
    BaseRdio = named_widget<QRadioButton>(central, "BaseRdio");
    NativeRdio->hide();
    // The two currency radios are hidden, but toggling either one still refreshes the balances.
    BaseRdio->hide();

    Edit1 = named_widget<QLineEdit>(central, "Edit1");
    Edit1->setToolTip(QStringLiteral("Jump to position in this list "));
    Edit1->setPlaceholderText(QStringLiteral("jump to ..."));
    Edit1->setMaximumWidth(220);
    ClearJumpBtn = tool_button(central, "ClearJumpBtn", QStringLiteral("x"), QStringLiteral("Clear jump to box"));
    JumpBtn = tool_button(central, "JumpBtn", QStringLiteral(">"), QStringLiteral("Jump (retry)"));

    auto* top = new QHBoxLayout;
    top->addWidget(PdBtn);
    top->addWidget(ValsBtn);
    top->addWidget(NativeRdio);
    top->addWidget(BaseRdio);
    top->addStretch();
    top->addWidget(Edit1);
    top->addWidget(ClearJumpBtn);
    top->addWidget(JumpBtn);

    CommPathLbl = new ClickLabel(central);
    CommPathLbl->setObjectName(QStringLiteral("CommPathLbl"));
    CommPathLbl->setToolTip(QStringLiteral("click for account Group details"));
    QFont bold = CommPathLbl->font();
    bold.setBold(true);
    CommPathLbl->setFont(bold);
    auto* path_row = new QHBoxLayout;
    path_row->addWidget(BackBtn);
    path_row->addWidget(CommPathLbl, 1);

    Query1 = new RowsModel(
        {{QStringLiteral("Account name          ")}, {QStringLiteral("Type")}, {QStringLiteral("Wng")},
         {QStringLiteral("Reconciled")}, {QStringLiteral("DB b/fd"), true}, {QStringLiteral("Pre-period"), true},
         {QStringLiteral("Period b/fd"), true}, {QStringLiteral("Payments"), true}, {QStringLiteral("Receipts"), true},
         {QStringLiteral("Transfers"), true}, {QStringLiteral("Net"), true}, {QStringLiteral("Balance"), true},
         {QStringLiteral("Status in period")}, {QStringLiteral("Last posted")}},
        this);
    Query1->setObjectName(QStringLiteral("Query1"));
    DBGrid1 = named_widget<QTableView>(central, "DBGrid1");
    // The name column's index is passed to set_up_rows_grid. That column can be resized by hand,
    // and the last column takes up any spare width.
    set_up_rows_grid(DBGrid1, Query1, int(BalsCol::Name));
    DBGrid1->horizontalHeader()->setSectionResizeMode(int(BalsCol::Name), QHeaderView::Interactive);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    // Extended selection allows Ctrl and Shift multi-selection. The one-click handler below
    // ignores such clicks so that extending a selection does not drill down.
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Lets handle_key see the grid's key presses before the view acts on them.
    DBGrid1->installEventFilter(this);
    DBGrid1->setToolTip(QStringLiteral("One-click select : click once for drill-down / postings"));

    Panel1 = named_widget<QLabel>(central, "Panel1");
    // the totals, each under its column
    TotStrip = named_widget<QWidget>(central, "TotStrip");
    BfdTotLbl = total_label(TotStrip, "BfdTotLbl");
    PaytsTotLbl = total_label(TotStrip, "PaytsTotLbl");
    RcptsTotLbl = total_label(TotStrip, "RcptsTotLbl");
    TfrsTotLbl = total_label(TotStrip, "TfrsTotLbl");
    NetTotLbl = total_label(TotStrip, "NetTotLbl");
    BalTotLbl = total_label(TotStrip, "BalTotLbl");
    // Fixed at one label's height plus 4 pixels; place_totals takes the same 4 back for each
    // label's height.
    TotStrip->setFixedHeight(BfdTotLbl->sizeHint().height() + 4);
    QHeaderView* header = DBGrid1->horizontalHeader();
    // Resizing, header geometry changes and horizontal scrolling all move the columns, so each one
    // re-runs place_totals.
    connect(header, &QHeaderView::sectionResized, this, &TFBals::place_totals);
    connect(header, &QHeaderView::geometriesChanged, this, &TFBals::place_totals);
    connect(DBGrid1->horizontalScrollBar(), &QScrollBar::valueChanged, this, &TFBals::place_totals);

    Button1 = named_widget<QPushButton>(central, "Button1", QStringLiteral("Drill-down"));
    Button1->setToolTip(QStringLiteral("Drill-down Group / Account postings"));
    Button1->setDefault(true);
    CancelBtn = named_widget<QPushButton>(central, "CancelBtn", QStringLiteral("Close"));
    // Stays hidden; handle_key clicks it for Escape.
    CancelBtn->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Panel1, 1);
    buttons->addWidget(Button1);

    auto* v = new QVBoxLayout(central);
    v->addLayout(top);
    v->addLayout(path_row);
    v->addWidget(DBGrid1, 1);
    v->setSpacing(4);
    v->addWidget(TotStrip);
    v->addLayout(buttons);

    tab_chain({DBGrid1, Edit1, Button1, ValsBtn, PdBtn, BackBtn});

    connect(ValsBtn, &QPushButton::clicked, this, &TFBals::ValsBtnClick);
    connect(PdBtn, &QPushButton::clicked, this, &TFBals::PdBtnClick);
    connect(BackBtn, &QPushButton::clicked, this, &TFBals::back_to_parent);
    connect(Button1, &QPushButton::clicked, this, &TFBals::drill_down);
    connect(CancelBtn, &QPushButton::clicked, this, [this] {
        if (BackBtn->isEnabled()) back_to_parent();
        else close();
    });
    connect(NativeRdio, &QRadioButton::toggled, this, [this](bool on) {
        if (on) refresh_balances();
    });
    connect(BaseRdio, &QRadioButton::toggled, this, [this](bool on) {
        if (on) refresh_balances();
    });
    // Jumps on every change to the text; Return in the box drills into the row it reached.
    connect(Edit1, &QLineEdit::textChanged, this, &TFBals::jump);
    connect(Edit1, &QLineEdit::returnPressed, this, &TFBals::drill_down);
    connect(ClearJumpBtn, &QToolButton::clicked, this, [this] { Edit1->clear(); });
    connect(JumpBtn, &QToolButton::clicked, this, &TFBals::jump);
    connect(CommPathLbl, &ClickLabel::clicked, this, [this] {
        if (group_ > 0) call_hook(main_hooks().acc_details, QStringLiteral("Group details"), group_);
    });
    connect(DBGrid1, &QTableView::doubleClicked, this, &TFBals::drill_down);
    connect(DBGrid1, &QTableView::clicked, this, [this] {
        Core* c = core();
        // Drills down on a single click only when the one_click_select setting is on.
        if (!c || !c->settings.one_click_select) return;
        if (QGuiApplication::keyboardModifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) return;
        drill_down();
    });
}

void TFBals::build_menus() {
    QMenuBar* bar = menuBar();
    Filter1 = bar->addMenu(QStringLiteral("&Filter"));
    Filter1->setObjectName(QStringLiteral("Filter1"));
    // The exclusive group allows one filter at a time, with Recent the initial one. Favorites is
    // hidden but still in the group.
    filters_ = new QActionGroup(this);
    Active1 = named_action(Filter1, "Active1", QStringLiteral("- Active"));
    Recent1 = named_action(Filter1, "Recent1", QStringLiteral("- Recent"));
    Available1 = named_action(Filter1, "Available1", QStringLiteral("- Available"));
    All1 = named_action(Filter1, "All1", QStringLiteral("- All"));
    Favorites1 = named_action(Filter1, "Favorites1", QStringLiteral("Favorites"));
    Favorites1->setVisible(false);
    for (QAction* a : {Active1, Recent1, Available1, All1, Favorites1}) {
        a->setCheckable(true);
        filters_->addAction(a);
    }
    Recent1->setChecked(true);
    Filter1->addSeparator();
    Grouped1 = named_action(Filter1, "Grouped1", QStringLiteral("Grouped"));
    Grouped1->setCheckable(true);
    Grouped1->setChecked(true);
    HideUngrouped1 = named_action(Filter1, "HideUngrouped1", QStringLiteral("Hide ungrouped Counterparties"));
    HideUngrouped1->setCheckable(true);
    ShowAll1 = named_action(Filter1, "ShowAll1", QStringLiteral("Show all accounts"));
    for (QAction* a : {Active1, Recent1, Available1, All1})
        connect(a, &QAction::triggered, this, &TFBals::filter_chosen);
    connect(Favorites1, &QAction::triggered, this, &TFBals::favorites_chosen);
    connect(Grouped1, &QAction::triggered, this, [this] {
        // Changing grouping goes back to the top level.
        group_ = 0;
        refresh_balances();
    });
    connect(HideUngrouped1, &QAction::triggered, this, &TFBals::refresh_balances);
    connect(ShowAll1, &QAction::triggered, this, [this] {
        // All accounts, ungrouped, sorted by name, from the top level.
        All1->setChecked(true);
        Grouped1->setChecked(false);
        SeqName1->setChecked(true);
        group_ = 0;
        refresh_balances();
    });

    QMenu* newm = bar->addMenu(QStringLiteral("&New"));
    newm->setObjectName(QStringLiteral("New1"));
    NewAccount1 = named_action(newm, "NewAccount1", QStringLiteral("Account"));
    NewGroup1 = named_action(newm, "NewGroup1", QStringLiteral("Group"));
    connect(NewAccount1, &QAction::triggered, this, [this] { new_object(false); });
    connect(NewGroup1, &QAction::triggered, this, [this] { new_object(true); });

    QMenu* regroupm = bar->addMenu(QStringLiteral("&Regroup"));
    regroupm->setObjectName(QStringLiteral("Regroup1"));
    RegroupSelection1 = named_action(regroupm, "RegroupSelection1", QStringLiteral("Regroup selection"));
    RegroupAll1 = named_action(regroupm, "RegroupAll1", QStringLiteral("Regroup all"));
    connect(RegroupSelection1, &QAction::triggered, this, [this] { regroup(false); });
    connect(RegroupAll1, &QAction::triggered, this, [this] { regroup(true); });

    Search1 = named_action(bar, "Search1", QStringLiteral("&Search"));
    connect(Search1, &QAction::triggered, this, &TFBals::search);

    QMenu* exportm = bar->addMenu(QStringLiteral("E&xport"));
    exportm->setObjectName(QStringLiteral("Export1"));
    add_export_actions(exportm, {[this] { return static_cast<const Core*>(core()); }, [this] { export_clipboard(); },
                                 QStringLiteral("bals")});

    QMenu* display = bar->addMenu(QStringLiteral("&Display"));
    display->setObjectName(QStringLiteral("Display1"));
    QMenu* seq = display->addMenu(QStringLiteral("Sequence"));
    seq->setObjectName(QStringLiteral("Sequence1"));
    SeqGroupName1 = named_action(seq, "SeqGroupName1", QStringLiteral("Group, Name"));
    SeqName1 = named_action(seq, "SeqName1", QStringLiteral("Name"));
    SeqAmount1 = named_action(seq, "SeqAmount1", QStringLiteral("Amount"));
    // The three sequence actions, with SeqGroupName1 given as the starting one; each choice
    // refreshes the grid.
    sequences_ = one_ticked_of(this, {SeqGroupName1, SeqName1, SeqAmount1}, SeqGroupName1);
    for (QAction* a : sequences_->actions()) connect(a, &QAction::triggered, this, &TFBals::refresh_balances);
    QMenu* fit = display->addMenu(QStringLiteral("Auto-fit column widths"));
    fit->setObjectName(QStringLiteral("AutoFit1"));
    FitNow1 = named_action(fit, "FitNow1", QStringLiteral("Now"));
    FitAlways1 = named_action(fit, "FitAlways1", QStringLiteral("Always"));
    FitAlways1->setCheckable(true);
    FitAlways1->setChecked(true);
    connect(FitNow1, &QAction::triggered, this, [this] { fit_grid_columns(DBGrid1); });
    connect(named_action(display, "Font1", QStringLiteral("Font")), &QAction::triggered, this, [this] {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, DBGrid1->font(), this, QStringLiteral("Font"));
        if (!ok) return;
        DBGrid1->setFont(f);
        // Row height follows the new font's height plus 6 pixels, then the columns are fitted
        // again.
        DBGrid1->verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 6);
        fit_grid_columns(DBGrid1);
    });
}

void TFBals::build_popup() {
    PopupMenu1 = named_widget<QMenu>(this, "PopupMenu1");
    DrillDown1 = named_action(PopupMenu1, "DrillDown1", QStringLiteral("Drill-down Group"));
    AccPostings1 = named_action(PopupMenu1, "AccPostings1", QStringLiteral("Account postings"));
    Details1 = named_action(PopupMenu1, "Details1", QStringLiteral("Account details"));
    CptyCtgies1 = named_action(PopupMenu1, "CptyCtgies1", QStringLiteral("Counterparty-Categories"));
    PopupMenu1->addSeparator();
    CopyCell1 = named_action(PopupMenu1, "CopyCell1", QStringLiteral("Copy cell  "));
    Sweep1 = named_action(PopupMenu1, "Sweep1", QStringLiteral("Sweep balance  "));
    Close1 = named_action(PopupMenu1, "Close1", QStringLiteral("Close"));
    Delete1 = named_action(PopupMenu1, "Delete1", QStringLiteral("Delete"));
    Expand1 = named_action(PopupMenu1, "Expand1", QStringLiteral("Expand Group"));
    Collapse1 = named_action(PopupMenu1, "Collapse1", QStringLiteral("Collapse Group"));
    Expand1->setVisible(false);
    Collapse1->setVisible(false);
    connect(DrillDown1, &QAction::triggered, this, &TFBals::drill_down);
    connect(AccPostings1, &QAction::triggered, this, &TFBals::drill_down);
    connect(Details1, &QAction::triggered, this, &TFBals::details);
    connect(CptyCtgies1, &QAction::triggered, this, [this] {
        if (const BalsRow* r = current()) call_hook(main_hooks().cpty_ctgies, QStringLiteral("Counterparty-Categories"), r->id);
    });
    connect(CopyCell1, &QAction::triggered, this, [this] {
        const QModelIndex i = DBGrid1->currentIndex();
        // Commas are removed so an amount pastes as a plain number; for example, "1,234.50"
        // becomes "1234.50".
        if (i.isValid()) text_to_clipboard(Query1->text(i.row(), i.column()).remove(QLatin1Char(',')));
    });
    connect(Sweep1, &QAction::triggered, this, &TFBals::sweep);
    connect(Close1, &QAction::triggered, this, &TFBals::close_object);
    connect(Delete1, &QAction::triggered, this, &TFBals::delete_object);
    // Expand and Collapse are hidden, and triggering either only reports that it is not supported.
    connect(Expand1, &QAction::triggered, this, [] { qwel::not_supported(QString()); });
    connect(Collapse1, &QAction::triggered, this, [] { qwel::not_supported(QString()); });
    // the pop-up of every list (Enter and the other keys are the view's own)
    auto* popup = new GridPopup(DBGrid1, PopupMenu1, this);
    // Runs PopupMenu1Popup each time, before the menu opens.
    popup->prepare = [this] { PopupMenu1Popup(); };
}

// Places a total label under each of the six amount columns at the column's viewport offset, 4
// pixels narrower than the column. A label shows only when column_visible allows it, the column is
// not hidden, and it lies wholly inside the viewport, so a column scrolled partly out of view
// hides its total.
void TFBals::place_totals() {
    const std::pair<BalsCol, QLabel*> cells[] = {{BalsCol::PeriodBfd, BfdTotLbl}, {BalsCol::Payments, PaytsTotLbl},
                                                 {BalsCol::Receipts, RcptsTotLbl}, {BalsCol::Transfers, TfrsTotLbl},
                                                 {BalsCol::Net, NetTotLbl},         {BalsCol::Balance, BalTotLbl}};
    const int left = DBGrid1->viewport()->geometry().left();
    const int right = DBGrid1->viewport()->geometry().right();
    for (const auto& [col, lbl] : cells) {
        const int c = int(col);
        const int x = left + DBGrid1->columnViewportPosition(c);
        const int w = DBGrid1->columnWidth(c);
        const bool on = column_visible(col) && !DBGrid1->isColumnHidden(c) && x >= left && x + w <= right + 1;
        lbl->setVisible(on);
        if (on) lbl->setGeometry(x, 2, w - 4, TotStrip->height() - 4);
    }
}

// Returns true when the key was used. A printable key without Ctrl or Alt moves focus to the jump
// box and is typed there: pressing "b" in the grid inserts "b", and textChanged then runs jump.
bool TFBals::handle_key(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        CancelBtn->click();
        return true;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        Button1->click();
        return true;
    }
    // typed characters go to the jump box
    const QString t = e->text();
    if (!t.isEmpty() && t.at(0).isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        Edit1->setFocus();
        Edit1->insert(t);
        return true;
    }
    return false;
}

void TFBals::keyPressEvent(QKeyEvent* e) {
    // Covers keys that reach the window itself; anything not handled goes to QMainWindow's default
    // handling.
    if (!handle_key(e)) QMainWindow::keyPressEvent(e);
}

bool TFBals::eventFilter(QObject* watched, QEvent* e) {
    // Only the grid's key presses are filtered, and a key handle_key uses is consumed before the
    // view sees it.
    if (watched == DBGrid1 && e->type() == QEvent::KeyPress && handle_key(static_cast<QKeyEvent*>(e))) return true;
    return QMainWindow::eventFilter(watched, e);
}

}  // namespace mintor::forms
