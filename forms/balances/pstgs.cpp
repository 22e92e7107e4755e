/*
 * Shows the postings of one account, or of the diary when the account id is 0, in a grid backed by
 * the PostingsModel Query1, which reads from a PostingsList. The constructor builds the widgets,
 * menus and pop-up, then routes the main hooks to the single window FPstgs. Every open request
 * goes through list_->open and then refresh_postings. That refreshes the list under run_undoable,
 * reopens Query1, fills the labels, reads a screenful of rows and sets the current row. The totals
 * labels are moved under their amount columns by align_totals whenever the grid resizes, scrolls
 * or changes a column width. A ledger close forgets the account shown, and a ledger change
 * refreshes while keeping the current posting.
 */
#include "core/db/ledger_events.h"
#include "forms/balances/pstgs.h"

#include "forms/common/named_widget.h"
#include "forms/common/run_hook.h"
#include "forms/balances/pstgs_links.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSqlError>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <set>

#include "core/balances/intraday_move.h"
#include "core/db/runstate.h"
#include "core/db/sql.h"
#include "core/db/transactions.h"
#include "core/db/undo.h"
#include "core/maintenance/batches.h"
#include "core/maintenance/reassign.h"
#include "core/maintenance/txn_cancel.h"
#include "core/maintenance/txn_delete.h"
#include "core/maintenance/txn_edit.h"
#include "core/posting/sweep.h"
#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "core/store/postings.h"
#include "core/store/txnrows.h"
#include "forms/common/clicklabel.h"
#include "forms/common/grid_popup.h"
#include "forms/common/mydbgridb.h"
#include "forms/common/txn_actions.h"
#include "forms/common/window_life.h"
#include "forms/common/uitext.h"
#include "forms/main/fcore.h"
#include "forms/main/mainhooks.h"
#include "forms/tools/pdets.h"
#include "qwellib/amounts.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor::forms {

using namespace qwel;

// The single postings window; the hooks reach it only through this pointer, so they do nothing
// once it is null.
TFPstgs* FPstgs = nullptr;


QString one_click_hint() { return QStringLiteral("One-click select : click once for drill-down / postings"); }

bool ask_refresh_display() { return ask_yes(QStringLiteral("Refresh display?")); }

// ---- construction

TFPstgs::TFPstgs(QWidget* parent) : QMainWindow(parent) {
    FPstgs = this;
    setObjectName(QStringLiteral("FPstgs"));
    setWindowTitle(QStringLiteral("Postings"));
    Query1 = new PostingsModel(this);
    build_widgets();
    build_menus();
    build_popup();
    // wide enough for every column at the default font, within the screen
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                          : QRect(0, 0, 1280, 800);
    // The window keeps 20 px of the screen's width and 60 px of its height free. On a screen with
    // 1024 x 768 available it becomes 1004 x 640.
    resize(std::min(1180, screen.width() - 20), std::min(640, screen.height() - 60));
    // life_ must exist before attach_core, which hands it the core to follow.
    life_ = std::make_unique<WindowLife>(this);
    // Without a core yet, list_ stays null and every handler that checks list_ or core_ does
    // nothing.
    if (Core* c = app_core()) attach_core(c);

    MainHooks& h = main_hooks();
    // Each hook looks up FPstgs on every call rather than capturing this. The diary hook opens
    // account 0.
    h.open_postings = [](int acc) {
        if (FPstgs) FPstgs->open_postings(acc);
    };
    h.open_postings_at = [](int acc, int txn) {
        if (FPstgs) FPstgs->open_postings_at(acc, txn);
    };
    h.diary_postings = [] {
        if (FPstgs) FPstgs->open_postings(0);
    };
    h.open_statement_at = [](int acc, Date day) {
        if (FPstgs) FPstgs->open_statement_at(acc, day);
    };
}

TFPstgs::~TFPstgs() {
    MainHooks& h = main_hooks();
    h.open_postings = nullptr;
    h.open_postings_at = nullptr;
    h.diary_postings = nullptr;
    h.open_statement_at = nullptr;
    // FPstgs is cleared only when it still names this window.
    if (FPstgs == this) FPstgs = nullptr;
}

void TFPstgs::attach_core(Core* c) {
    core_ = c;
    // The model is closed before list_ is replaced, so no rows or cursor from the old list outlive
    // it. With a null core the list is dropped too.
    Query1->close();
    list_ = c ? std::make_unique<PostingsList>(*c) : nullptr;
    if (!c) return;
    // the ledger's close forgets the account shown; a change to it shows again
    connect(&c->events(), &LedgerEvents::ledger_closed, this, &TFPstgs::forget, Qt::UniqueConnection);
    // A ledger change refreshes in whichever mode, running or not, the list was last shown in.
    life_->follow_ledger(c, [this] { refresh_keeping(list_ && list_->running); });
}

Core* TFPstgs::core() const { return core_; }

void TFPstgs::forget() {
    Query1->close();
    if (list_) list_->forget();
    show_labels();
}

QAction* TFPstgs::item(QMenu* menu, const char* name, const QString& caption) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

void TFPstgs::build_widgets() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(6, 4, 6, 4);
    v->setSpacing(4);

    // The labels and buttons get object names matching their member names. Buttons are not
    // auto-default, so Enter goes to the grid rather than to them.
    auto label = [central](const char* name, const QString& text = QString()) {
        auto* l = new QLabel(text, central);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto button = [central](const char* name, const QString& text) {
        auto* b = new QPushButton(text, central);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };

    // the account, its type and currency, the channel box, the count
    auto* top = new QHBoxLayout;
    AccNameLbl = label("AccNameLbl");
    QFont bold = AccNameLbl->font();
    bold.setBold(true);
    // The account name is bold and 15% larger than the default label font.
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    AccNameLbl->setFont(bold);
    AccNameLbl->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Label4 = label("Label4");
    CcyLbl = new ClickLabel(central);
    CcyLbl->setObjectName(QStringLiteral("CcyLbl"));
    CcyLbl->setToolTip(QStringLiteral("Currency shown (click to change it for a counterparty)"));
    CcyLbl->setFrameShape(QFrame::Panel);
    CcyLbl->setFrameShadow(QFrame::Sunken);
    CcyLbl->setMinimumWidth(40);
    CcyLbl->setAlignment(Qt::AlignCenter);
    Label1 = label("Label1", QStringLiteral("Channel "));
    ComboBox1 = named_widget<QComboBox>(central, "ComboBox1");
    ComboBox1->setMinimumWidth(170);
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    RfrOsLbl = new ClickLabel(central);
    RfrOsLbl->setObjectName(QStringLiteral("RfrOsLbl"));
    RfrOsLbl->setText(QStringLiteral(" refresh outstanding "));
    RfrOsLbl->setToolTip(QStringLiteral("Click to refresh the list"));
    paint_background(RfrOsLbl, 0xFFFF00);
    // The refresh-outstanding label stays hidden until the model reports that its query was lost;
    // refresh_postings hides it again.
    RfrOsLbl->hide();
    Panel5 = label("Panel5");
    Panel5->setFrameShape(QFrame::Panel);
    Panel5->setFrameShadow(QFrame::Sunken);
    Panel5->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Panel5->setMinimumWidth(110);
    top->addWidget(AccNameLbl);
    top->addWidget(Label4);
    top->addSpacing(8);
    top->addWidget(CcyLbl);
    top->addSpacing(12);
    top->addWidget(Label1);
    top->addWidget(ComboBox1);
    top->addStretch(1);
    top->addWidget(RfrOsLbl);
    top->addWidget(Panel5);
    v->addLayout(top);

    // Statement, When, Position, Totals
    auto* bar = new QHBoxLayout;
    Button2 = button("Button2", QStringLiteral("&Statement"));
    Button2->setToolTip(QStringLiteral("Group by date with running balances"));
    bar->addWidget(Button2);
    WhenBox = named_widget<QGroupBox>(central, "WhenBox", QStringLiteral("When"));
    auto* wl = new QHBoxLayout(WhenBox);
    wl->setContentsMargins(6, 2, 6, 2);
    PeriodRB = named_widget<QRadioButton>(WhenBox, "PeriodRB", QStringLiteral("Period"));
    PeriodPlusRB = named_widget<QRadioButton>(WhenBox, "PeriodPlusRB", QStringLiteral("Period+"));
    PeriodPlusRB->setToolTip(QStringLiteral("From the start of the period, and later"));
    AllRB = named_widget<QRadioButton>(WhenBox, "AllRB", QStringLiteral("All"));
    // Period+ is only the starting choice; show_opened and open_statement_at set the buttons from
    // list_->when.
    PeriodPlusRB->setChecked(true);
    wl->addWidget(PeriodRB);
    wl->addWidget(PeriodPlusRB);
    wl->addWidget(AllRB);
    bar->addWidget(WhenBox);
    PositionBox = named_widget<QGroupBox>(central, "PositionBox", QStringLiteral("Position"));
    auto* pl = new QHBoxLayout(PositionBox);
    pl->setContentsMargins(6, 2, 6, 2);
    auto pos_button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, PositionBox);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    FirstBtn = pos_button("FirstBtn", QStringLiteral("First"));
    LastBtn = pos_button("LastBtn", QStringLiteral("Last"));
    NowBtn = pos_button("NowBtn", QStringLiteral("Now"));
    NowBtn->setToolTip(QStringLiteral("First posting dated today or later"));
    BalDateBtn = pos_button("BalDateBtn", QStringLiteral("Balance date"));
    BalDateBtn->setToolTip(QStringLiteral("First posting dated on the period's end or later"));
    SpecifiedBtn = pos_button("SpecifiedBtn", QStringLiteral("Specified"));
    LastRecBtn = pos_button("LastRecBtn", QStringLiteral("Last reconciled"));
    UpBtn = named_widget<QToolButton>(PositionBox, "UpBtn");
    UpBtn->setArrowType(Qt::UpArrow);
    UpBtn->setToolTip(QStringLiteral("Up one row"));
    DownBtn = named_widget<QToolButton>(PositionBox, "DownBtn");
    DownBtn->setArrowType(Qt::DownArrow);
    DownBtn->setToolTip(QStringLiteral("Down one row"));
    for (QWidget* w : {static_cast<QWidget*>(FirstBtn), static_cast<QWidget*>(LastBtn), static_cast<QWidget*>(NowBtn),
                       static_cast<QWidget*>(BalDateBtn), static_cast<QWidget*>(SpecifiedBtn),
                       static_cast<QWidget*>(LastRecBtn), static_cast<QWidget*>(UpBtn), static_cast<QWidget*>(DownBtn)})
        pl->addWidget(w);
    bar->addWidget(PositionBox);
    bar->addStretch(1);
    TotsBtn = button("TotsBtn", QStringLiteral("&Totals"));
    TotsBtn->setToolTip(QStringLiteral("Add up the amounts listed"));
    bar->addWidget(TotsBtn);
    v->addLayout(bar);

    // the grid
    DBGrid1 = named_widget<QTableView>(central, "DBGrid1");
    DBGrid1->setModel(Query1);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setAlternatingRowColors(true);
    DBGrid1->setWordWrap(false);
    DBGrid1->verticalHeader()->hide();
    // The row height is the font height plus 6 px; the Font action applies the same rule.
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
    DBGrid1->horizontalHeader()->setHighlightSections(false);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    // resizeColumnsToContents measures only about 300 rows, so fitting does not scan a large
    // fetched list.
    DBGrid1->horizontalHeader()->setResizeContentsPrecision(300);
    // The filters only watch for resizes of the grid and of the totals panel, to replace the
    // totals.
    DBGrid1->installEventFilter(this);
    // Amount and number cells use the system fixed-width font, so their digits line up.
    Query1->set_number_font(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    v->addWidget(DBGrid1, 1);

    // the totals, under their columns
    auto* tots = new QWidget(central);
    tots->setObjectName(QStringLiteral("Panel2"));
    tots->setMinimumHeight(DBGrid1->fontMetrics().height() + 8);
    // The totals panel has no layout; align_totals places these labels by hand.
    CrTotLbl = named_widget<QLabel>(tots, "CrTotLbl");
    DrTotLbl = named_widget<QLabel>(tots, "DrTotLbl");
    NetTotLbl = named_widget<QLabel>(tots, "NetTotLbl");
    for (QLabel* l : {CrTotLbl, DrTotLbl, NetTotLbl}) {
        l->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    tots->installEventFilter(this);
    v->addWidget(tots);

    connect(Button2, &QPushButton::clicked, this, &TFPstgs::Button2Click);
    connect(TotsBtn, &QPushButton::clicked, this, &TFPstgs::TotsBtnClick);
    connect(PeriodRB, &QRadioButton::clicked, this, [this] { when_clicked(PostingsWhen::Period); });
    connect(PeriodPlusRB, &QRadioButton::clicked, this, [this] { when_clicked(PostingsWhen::PeriodPlus); });
    connect(AllRB, &QRadioButton::clicked, this, [this] { when_clicked(PostingsWhen::All); });
    connect(FirstBtn, &QPushButton::clicked, this, [this] { go_to_row(0); });
    connect(LastBtn, &QPushButton::clicked, this, [this] {
        if (!list_) return;
        BusyCursor busy;
        // Going to the last row reads the whole remaining list, hence the busy cursor. With no
        // rows, row_count - 1 is -1 and go_to_row does nothing.
        go_to_row(list_->row_count - 1);
    });
    connect(NowBtn, &QPushButton::clicked, this, [this] { position_at_date(date_to_int(today())); });
    connect(BalDateBtn, &QPushButton::clicked, this, [this] {
        if (core_) position_at_date(core_->run.to_int);
    });
    connect(SpecifiedBtn, &QPushButton::clicked, this, [this] {
        Date d = today();
        if (ask_date(QStringLiteral("Jump to date"), d)) position_at_date(date_to_int(d));
    });
    connect(LastRecBtn, &QPushButton::clicked, this, &TFPstgs::last_reconciled);
    // With no current row, current_row is -1, so Up goes to row 0 and Down goes to row 0 as well.
    // Down past the end lands on the last row read.
    connect(UpBtn, &QToolButton::clicked, this, [this] { go_to_row(std::max(0, current_row() - 1)); });
    connect(DownBtn, &QToolButton::clicked, this, [this] { go_to_row(current_row() + 1); });
    connect(CcyLbl, &ClickLabel::clicked, this, &TFPstgs::currency_click);
    connect(RfrOsLbl, &ClickLabel::clicked, this, [this] {
        if (!core_) return;
        // The outstanding work is committed as one undoable step before the list is read again.
        run_undoable(*core_, [this] { commit_work(*core_); });
        refresh_keeping(list_ && list_->running);
    });
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this](int) {
        // loading_channels_ stops the refill in fill_channel_box from triggering a refresh for
        // each change. The entry data -1 is the <All> entry.
        if (loading_channels_ || !list_) return;
        const int id = ComboBox1->currentData().toInt();
        list_->chnum = id < 0 ? kAllChannels : id;
        refresh_postings(false);
    });
    // The totals follow their columns when a column is resized or the grid scrolls sideways.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { align_totals(); });
    connect(DBGrid1->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { align_totals(); });
    // A lost query only shows the refresh label; the rows already read stay in the grid.
    connect(Query1, &PostingsModel::query_lost, this, [this] { RfrOsLbl->show(); });
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, &QWidget::close);
    // Focus given to the window goes to the grid.
    setFocusProxy(DBGrid1);
}

void TFPstgs::build_menus() {
    QMenuBar* bar = menuBar();
    QMenu* close_menu = bar->addMenu(QStringLiteral("&Close"));
    close_menu->setObjectName(QStringLiteral("Close1"));
    connect(item(close_menu, "CloseForm1", QStringLiteral("Close")), &QAction::triggered, this, &QWidget::close);

    Transact1 = bar->addMenu(QStringLiteral("T&ransact"));
    Transact1->setObjectName(QStringLiteral("Transact1"));
    PaymentOut1 = item(Transact1, "PaymentOut1", QStringLiteral("&Payment / Purchase out of this Account"));
    TransferOut1 = item(Transact1, "TransferOut1", QStringLiteral("Transfer &out of this Account"));
    ReceiptIn1 = item(Transact1, "ReceiptIn1", QStringLiteral("&Receipt / Sale into this account"));
    TransferIn1 = item(Transact1, "TransferIn1", QStringLiteral("Transfer &into this Account"));
    Templates1 = item(Transact1, "Templates1", QStringLiteral("Templates"));
    Transact1->addSeparator();
    // Both transfer items use the same code and differ only in the direction flag, out of or into
    // the account.
    connect(PaymentOut1, &QAction::triggered, this, [this] { new_for_acc(QLatin1Char('P'), true); });
    connect(TransferOut1, &QAction::triggered, this, [this] { new_for_acc(QLatin1Char('C'), true); });
    connect(ReceiptIn1, &QAction::triggered, this, [this] { new_for_acc(QLatin1Char('R'), false); });
    connect(TransferIn1, &QAction::triggered, this, [this] { new_for_acc(QLatin1Char('C'), false); });
    connect(Templates1, &QAction::triggered, this, [] { call_hook(main_hooks().templates, QStringLiteral("Templates")); });

    Filter1 = bar->addMenu(QStringLiteral("&Filter"));
    Filter1->setObjectName(QStringLiteral("Filter1"));
    auto* filters = new QActionGroup(this);
    FilterPayments1 = item(Filter1, "FilterPayments1", QStringLiteral("Payments / Purchases"));
    FilterReceipts1 = item(Filter1, "FilterReceipts1", QStringLiteral("Receipts / Sales"));
    FilterTransfers1 = item(Filter1, "FilterTransfers1", QStringLiteral("Transfers"));
    FilterAll1 = item(Filter1, "FilterAll1", QStringLiteral("All transaction types"));
    // The action group makes the four filters exclusive. f = f copies the structured binding,
    // because a lambda cannot capture a binding directly.
    const std::pair<QAction*, PostingsFilter> fs[] = {{FilterPayments1, PostingsFilter::Payments},
                                                      {FilterReceipts1, PostingsFilter::Receipts},
                                                      {FilterTransfers1, PostingsFilter::Transfers},
                                                      {FilterAll1, PostingsFilter::All}};
    for (auto [a, f] : fs) {
        a->setCheckable(true);
        filters->addAction(a);
        connect(a, &QAction::triggered, this, [this, f = f] { filter_clicked(f); });
    }
    // The list starts unfiltered.
    FilterAll1->setChecked(true);

    Assign1 = bar->addMenu(QStringLiteral("&Assign"));
    Assign1->setObjectName(QStringLiteral("Assign1"));
    AssignCategory1 = item(Assign1, "AssignCategory1", QStringLiteral("Assign &Category"));
    AssignExternal1 = item(Assign1, "AssignExternal1", QStringLiteral("Assign &External Account"));
    connect(AssignCategory1, &QAction::triggered, this, [this] { assign(kTypeCategory); });
    connect(AssignExternal1, &QAction::triggered, this, [this] { assign(kTypeExternal); });

    Sum1 = bar->addAction(QStringLiteral("&Sum"));
    Sum1->setObjectName(QStringLiteral("Sum1"));
    Sum1->setToolTip(QStringLiteral("Reconcile the selected postings"));
    connect(Sum1, &QAction::triggered, this, &TFPstgs::reconcile_selection);

    Export1 = bar->addMenu(QStringLiteral("&Export"));
    Export1->setObjectName(QStringLiteral("Export1"));
    add_postings_exports(this);

    View1 = bar->addMenu(QStringLiteral("&View"));
    View1->setObjectName(QStringLiteral("View1"));
    Refresh1 = item(View1, "Refresh1", QStringLiteral("Refresh"));
    Refresh1->setShortcut(QKeySequence(Qt::Key_F5));
    connect(Refresh1, &QAction::triggered, this, [this] {
        if (!list_) return;
        // Refresh also turns totals mode on, so refresh_postings shows the list's totals, and it
        // keeps the current posting's transaction.
        list_->totals_mode = true;
        refresh_postings(false, current_posting() ? current_posting()->txnid : 0);
    });
    Back1 = item(View1, "Back1", QStringLiteral("Back"));
    Back1->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    Back1->setEnabled(false);
    connect(Back1, &QAction::triggered, this, &TFPstgs::back);
    View1->addSeparator();
    Columns1 = View1->addMenu(QStringLiteral("Columns"));
    Columns1->setObjectName(QStringLiteral("Columns1"));
    ColTxnId1 = item(Columns1, "ColTxnId1", QStringLiteral("Txn id"));
    ColInstance1 = item(Columns1, "ColInstance1", QStringLiteral("Instance"));
    ColType1 = item(Columns1, "ColType1", QStringLiteral("Type"));
    ColRef1 = item(Columns1, "ColRef1", QStringLiteral("Channel, Ref"));
    ColCtgy1 = item(Columns1, "ColCtgy1", QStringLiteral("Category"));
    for (QAction* a : {ColTxnId1, ColInstance1, ColType1, ColRef1, ColCtgy1}) a->setCheckable(true);
    // The check marks are read from the settings each time the menu opens, so they always reflect
    // the settings at that moment.
    connect(Columns1, &QMenu::aboutToShow, this, [this] {
        if (!core_) return;
        const DbSettings& s = core_->settings;
        ColTxnId1->setChecked(s.postings_txnid_visible);
        ColInstance1->setChecked(s.postings_instid_visible);
        ColType1->setChecked(s.postings_type_visible);
        ColRef1->setChecked(s.postings_ref_visible);
        ColCtgy1->setChecked(s.postings_ctgyname_visible);
    });
    // The setting is passed by reference; column_switch stores the new check state in it and then
    // refreshes, so the model picks up the new columns.
    connect(ColTxnId1, &QAction::triggered, this, [this] { column_switch(ColTxnId1, core_->settings.postings_txnid_visible); });
    connect(ColInstance1, &QAction::triggered, this,
            [this] { column_switch(ColInstance1, core_->settings.postings_instid_visible); });
    connect(ColType1, &QAction::triggered, this, [this] { column_switch(ColType1, core_->settings.postings_type_visible); });
    connect(ColRef1, &QAction::triggered, this, [this] { column_switch(ColRef1, core_->settings.postings_ref_visible); });
    connect(ColCtgy1, &QAction::triggered, this,
            [this] { column_switch(ColCtgy1, core_->settings.postings_ctgyname_visible); });
    Font1 = item(View1, "Font1", QStringLiteral("Font"));
    connect(Font1, &QAction::triggered, this, [this] {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, DBGrid1->font(), this, QStringLiteral("Font"));
        if (!ok) return;
        DBGrid1->setFont(f);
        QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        // The number font follows the chosen size. A font set only in pixels has no point size
        // (pointSizeF is -1), and then the system fixed font keeps its own size.
        digits.setPointSizeF(f.pointSizeF() > 0 ? f.pointSizeF() : digits.pointSizeF());
        Query1->set_number_font(digits);
        DBGrid1->verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 6);
        fit_columns();
    });
    AutoFit1 = View1->addMenu(QStringLiteral("Auto-fit"));
    AutoFit1->setObjectName(QStringLiteral("AutoFit1"));
    AutoFitNow1 = item(AutoFit1, "AutoFitNow1", QStringLiteral("Now"));
    AutoFitAlways1 = item(AutoFit1, "AutoFitAlways1", QStringLiteral("Always"));
    AutoFitAlways1->setCheckable(true);
    AutoFitAlways1->setChecked(true);
    connect(AutoFitNow1, &QAction::triggered, this, &TFPstgs::fit_columns);
    connect(AutoFitAlways1, &QAction::toggled, this, [this](bool on) {
        // Turning Always off only stops later automatic fits; the current widths stay.
        auto_fit_always_ = on;
        if (on) fit_columns();
    });
}

void TFPstgs::build_popup() {
    PopupMenu1 = named_widget<QMenu>(this, "PopupMenu1");
    QMenu* p = PopupMenu1;
    ReconcilePosting1 = item(p, "ReconcilePosting1", QStringLiteral("Reconcile posting"));
    ReconcilePosting1->setCheckable(true);
    AutoRefresh1 = item(p, "AutoRefresh1", QStringLiteral("Auto refresh after reconcile"));
    AutoRefresh1->setCheckable(true);
    AutoRefresh1->setChecked(true);
    ReconcileBalance1 = item(p, "ReconcileBalance1", QStringLiteral("Reconcile balance"));
    ReconcileBalance1->setCheckable(true);
    UnreconcileBalance1 = item(p, "UnreconcileBalance1", QStringLiteral("Unreconcile balance"));
    p->addSeparator();
    ViewPosting1 = item(p, "ViewPosting1", QStringLiteral("View posting"));
    MoveUp1 = item(p, "MoveUp1", QStringLiteral("Move posting up intraday"));
    MoveUp1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up));
    MoveDown1 = item(p, "MoveDown1", QStringLiteral("Move posting down intraday"));
    MoveDown1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Down));
    // TxnMenu gets the core, the transaction to act on and a callback for the changes it makes,
    // each through these functions so they are read at the time of the action.
    txn_ = new TxnMenu(TxnWindow::Postings, this);
    txn_->core = [this] { return core_; };
    txn_->target = [this] { return txn_target(); };
    txn_->changed = [this](const TxnChange& c) { txn_changed(c); };
    p->addSeparator();
    QuickEdit1 = add_txn_menu(*txn_, p, "QuickEdit1", QStringLiteral("Edit transaction - Quick "),
                              {{TxnAction::View, "ViewTxn1", QStringLiteral("View transaction")},
                               {TxnAction::QuickAmount, "QuickAmount1", QStringLiteral("- amount")},
                               {TxnAction::QuickDescription, "QuickDescription1", QStringLiteral("- description")},
                               {TxnAction::QuickReference, "QuickReference1", QStringLiteral("- reference")},
                               {TxnAction::QuickPostingDate, "QuickPostingDate1", QStringLiteral("- posting date")},
                               {TxnAction::EditFull, "EditFull1", QStringLiteral("Edit transaction - Full")},
                               {TxnAction::NewFrom, "NewTxn1", QStringLiteral("New transaction ")},
                               {TxnAction::Cancel, "CancelTxn1", QStringLiteral("Cancel transaction")},
                               {TxnAction::Delete, "DeleteTxn1", QStringLiteral("Delete transaction")},
                               {TxnAction::ViewBatch, "ViewBatch1", QStringLiteral("View batch")},
                               {TxnAction::AddToBatch, "AddToBatch1", QStringLiteral("Add to batch")},
                               {TxnAction::Journal, "Journal1", QStringLiteral("View Transaction Journal around ")}});
    // The actions made by add_txn_menu are fetched back by kind, so the members name the same
    // QAction objects the submenu holds.
    ViewTxn1 = txn_->action(TxnAction::View);
    QuickAmount1 = txn_->action(TxnAction::QuickAmount);
    QuickDescription1 = txn_->action(TxnAction::QuickDescription);
    QuickReference1 = txn_->action(TxnAction::QuickReference);
    QuickPostingDate1 = txn_->action(TxnAction::QuickPostingDate);
    EditFull1 = txn_->action(TxnAction::EditFull);
    NewTxn1 = txn_->action(TxnAction::NewFrom);
    CancelTxn1 = txn_->action(TxnAction::Cancel);
    DeleteTxn1 = txn_->action(TxnAction::Delete);
    ViewBatch1 = txn_->action(TxnAction::ViewBatch);
    AddToBatch1 = txn_->action(TxnAction::AddToBatch);
    Journal1 = txn_->action(TxnAction::Journal);
    p->addSeparator();
    ContraPostings1 = item(p, "ContraPostings1", QStringLiteral("List postings for contra account"));
    CategoryPostings1 = item(p, "CategoryPostings1", QStringLiteral("List postings for Category"));
    // every transaction with the posting's counterparty and category (payments and receipts)
    SearchCptyCtgy1 = item(p, "SearchCptyCtgy1", QStringLiteral("Search transactions with this Counterparty and Category"));
    p->addSeparator();
    Sweep1 = item(p, "Sweep1", QStringLiteral("Sweep balance  "));
    // statement import into the account shown
    ImportStatement1 = item(p, "ImportStatement1", QStringLiteral("Import statement..."));
    // the shortcuts work from the grid
    for (QAction* a : PopupMenu1->actions()) addAction(a);
    for (QAction* a : QuickEdit1->actions()) addAction(a);

    // the transaction entries are repeated under "Transact"
    for (QAction* a : {ViewTxn1, EditFull1, NewTxn1, CancelTxn1, DeleteTxn1, ViewBatch1, AddToBatch1})
        Transact1->addAction(a);
    Transact1->insertMenu(EditFull1, QuickEdit1);
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TFPstgs::PopupMenu1Popup);
    // PopupMenu1Popup runs before any of the three menus opens, so their enabled states always
    // match the current posting.
    connect(Transact1, &QMenu::aboutToShow, this, &TFPstgs::PopupMenu1Popup);
    connect(QuickEdit1, &QMenu::aboutToShow, this, &TFPstgs::PopupMenu1Popup);

    connect(ReconcilePosting1, &QAction::triggered, this, &TFPstgs::reconcile_posting);
    connect(ReconcileBalance1, &QAction::triggered, this, &TFPstgs::reconcile_balance);
    connect(ImportStatement1, &QAction::triggered, this, &TFPstgs::import_statement);
    // Unreconciling a balance runs the transaction Delete action on the current target.
    connect(UnreconcileBalance1, &QAction::triggered, this, [this] { txn_->run(TxnAction::Delete); });
    connect(ViewPosting1, &QAction::triggered, this, [this] {
        const PostingRow* r = current_posting();
        if (r && core_) show_posting_details(*core_, r->txnid, r->objid);
    });
    connect(MoveUp1, &QAction::triggered, this, [this] { move_intraday(-1); });
    connect(MoveDown1, &QAction::triggered, this, [this] { move_intraday(1); });
    connect(ContraPostings1, &QAction::triggered, this, [this] { contra_postings(false); });
    connect(CategoryPostings1, &QAction::triggered, this, [this] { contra_postings(true); });
    connect(SearchCptyCtgy1, &QAction::triggered, this, &TFPstgs::search_cpty_ctgy);
    connect(Sweep1, &QAction::triggered, this, &TFPstgs::sweep_balance);
    // the pop-up of every list; Enter and a double click view the transaction
    auto* popup = new GridPopup(DBGrid1, PopupMenu1, this);
    // prepare runs before the pop-up is shown, and Enter views the transaction.
    popup->prepare = [this] { PopupMenu1Popup(); };
    popup->on_enter = [this] { txn_->run(TxnAction::View); };
}

// ---- opening and refreshing

void TFPstgs::open_postings(int acc_id) {
    // Id 0 is the diary, so only negative ids are refused. When open fails, the window and the
    // list's state are left unchanged.
    if (acc_id < 0 || !list_) return;
    const PostingRow* cur = current_posting();
    if (!list_->open(acc_id, cur ? cur->txnid : 0)) return;
    show_opened(0);
}

void TFPstgs::open_postings_at(int acc_id, int txn_id) {
    if (acc_id < 0 || !list_) return;
    PostingsWhen w = list_->when;
    // when_for_txn may pick another When range, so that the transaction falls inside the list.
    // When it cannot, the account opens as usual and no transaction is sought.
    if (!list_->when_for_txn(acc_id, txn_id, w)) {
        open_postings(acc_id);
        return;
    }
    const PostingsWhen before = list_->when;
    list_->when = w;
    const PostingRow* cur = current_posting();
    if (!list_->open(acc_id, cur ? cur->txnid : 0)) {
        // A failed open restores the When range that was chosen before this call.
        list_->when = before;
        return;
    }
    show_opened(txn_id);
}

void TFPstgs::show_opened(int txn_id) {
    Back1->setEnabled(list_->has_back());
    // The radio buttons are blocked while they are set from list_->when, so setting them starts no
    // refresh.
    const QSignalBlocker b1(PeriodRB), b2(PeriodPlusRB), b3(AllRB);
    PeriodRB->setChecked(list_->when == PostingsWhen::Period);
    PeriodPlusRB->setChecked(list_->when == PostingsWhen::PeriodPlus);
    AllRB->setChecked(list_->when == PostingsWhen::All);
    // Counterparty accounts have no statement (running balance) view.
    Button2->setEnabled(list_->acc.type2 != kTypeCounterparty);
    // The channel box is filled before the refresh because it sets list_->chnum, which the refresh
    // reads.
    fill_channel_box();
    refresh_postings(false, txn_id);
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
    DBGrid1->setFocus();
}

void TFPstgs::open_statement_at(int acc_id, Date day) {
    if (acc_id <= 0 || !list_ || !core_) return;
    const int d = date_to_int(day);
    const PostingsWhen before = list_->when;
    // The range is chosen so that the day is inside the list. A day before the period's start
    // needs All, because Period and Period+ both start at the period's start. A day after the
    // period's end needs Period+.
    list_->when = d < core_->run.from_int ? PostingsWhen::All
                  : d > core_->run.to_int ? PostingsWhen::PeriodPlus
                                          : PostingsWhen::Period;
    const PostingRow* cur = current_posting();
    if (!list_->open(acc_id, cur ? cur->txnid : 0)) {
        list_->when = before;
        return;
    }
    Back1->setEnabled(list_->has_back());
    const QSignalBlocker b1(PeriodRB), b2(PeriodPlusRB), b3(AllRB);
    PeriodRB->setChecked(list_->when == PostingsWhen::Period);
    PeriodPlusRB->setChecked(list_->when == PostingsWhen::PeriodPlus);
    AllRB->setChecked(list_->when == PostingsWhen::All);
    Button2->setEnabled(list_->acc.type2 != kTypeCounterparty);
    fill_channel_box();
    // The list opens in running mode, then the day's first posting becomes current.
    refresh_postings(true);
    position_at_date(d);
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
    DBGrid1->setFocus();
}

void TFPstgs::fill_channel_box() {
    loading_channels_ = true;
    ComboBox1->clear();
    // Only external accounts show the channel box; every other account gets kNoChannelBox.
    const bool external = list_ && list_->acc.type2 == kTypeExternal;
    Label1->setVisible(external);
    ComboBox1->setVisible(external);
    if (external && core_) {
        try {
            fill_channels(*core_, list_->acc.id, ComboBox1);
        } catch (const DbError& e) {
            show_msg(e.report());
        }
        // <All> is offered only with two or more channels; its data is -1, which maps to
        // kAllChannels.
        if (ComboBox1->count() >= 2) {
            ComboBox1->addItem(QStringLiteral("<All>"), -1);
            list_->all_channels_offered = true;
        }
        // The box is enabled only when it holds more than one entry. With no entries, currentData
        // is an invalid variant and toInt gives 0.
        ComboBox1->setEnabled(ComboBox1->count() > 1);
        // the list starts on every channel when it offers them all
        const int all = ComboBox1->findData(-1);
        if (all >= 0) ComboBox1->setCurrentIndex(all);
        const int id = ComboBox1->currentData().toInt();
        list_->chnum = id < 0 ? kAllChannels : id;
    } else if (list_) {
        list_->chnum = kNoChannelBox;
    }
    loading_channels_ = false;
}

void TFPstgs::refresh_postings(bool running, int txn_id) {
    // A negative acc_id means nothing is opened.
    if (!list_ || !core_ || list_->acc_id < 0) return;
    BusyCursor busy;
    RfrOsLbl->hide();
    LastRecBtn->setEnabled(list_->when != PostingsWhen::Period);
    list_->running = running;
    // The model is closed before the list is refreshed, so no rows from before the refresh are
    // shown. When the refresh fails, the grid stays empty.
    Query1->close();
    if (!run_undoable(*core_, [this] { list_->refresh(); })) return;
    // Sweep and Reconcile balance need running balances, so they are enabled only in running mode.
    Sweep1->setEnabled(running);
    ReconcileBalance1->setEnabled(running);
    Query1->reopen(*list_);
    life_->seen(core_);
    show_labels();
    const bool channel = list_->chnum >= 0;
    // The box turns green while a single channel (a non-negative chnum) limits the list.
    ComboBox1->setStyleSheet(channel ? QStringLiteral("QComboBox { background: #80FF80; }") : QString());
    Filter1->setTitle(list_->filter == PostingsFilter::All ? QStringLiteral("&Filter") : QStringLiteral("&FILTER"));
    if (list_->totals_mode) show_totals();
    // the first rows, then the posting asked for
    Query1->fetch_to(DBGrid1->height() / std::max(1, DBGrid1->verticalHeader()->defaultSectionSize()) + 2);
    if (auto_fit_always_) fit_columns();
    int row = 0;
    if (txn_id > 0) {
        try {
            // The database count gives the posting's row in the full list. When it fails, no row
            // is fetched for it, and the search among the rows read decides.
            row = postings_row_of_txn(*list_, txn_id);
        } catch (const DbError&) {
            row = -1;
        }
        if (row >= 0) Query1->fetch_to(row);
        // rows of equal date and order may come in another order than counted
        const int found = Query1->row_of_txn(txn_id);
        if (found >= 0) row = found;
        // When the transaction is found nowhere, the list starts at its first row.
        if (row < 0) row = 0;
    }
    go_to_row(row);
    align_totals();
}

void TFPstgs::refresh_keeping(bool running) {
    // the place in the list is kept by its posting; a closed list has none
    if (!Query1->is_open()) trace(QStringLiteral("pstgs.push_posn : query1 inactive"));
    const PostingRow* r = current_posting();
    refresh_postings(running, r ? r->txnid : 0);
}

void TFPstgs::show_labels() {
    if (!list_ || list_->acc_id < 0) {
        AccNameLbl->clear();
        Label4->clear();
        Panel5->clear();
        CcyLbl->clear();
        return;
    }
    // The diary (account 0) has no name and shows the diary type.
    AccNameLbl->setText(list_->acc_id == 0 ? QString() : list_->acc.name);
    const int type2 = list_->acc_id == 0 ? kTypeDiary : list_->acc.type2;
    Label4->setText(QStringLiteral(" ( ") + acc_type_name(type2, true) + QStringLiteral(" ) "));
    // The count is the list's row_count, not the rows read so far.
    Panel5->setText(QString::number(list_->row_count) + QStringLiteral(" items  "));
    CcyLbl->setText(core_ ? core_->run.bals_ccy : QString());
}

void TFPstgs::fit_columns() {
    QHeaderView* h = DBGrid1->horizontalHeader();
    // Stretching is turned off while fitting, so the last column gets its content width rather
    // than the leftover space.
    h->setStretchLastSection(false);
    DBGrid1->resizeColumnsToContents();
    // the description (the last column but for categories and pots) takes what is left, and
    // its text is cut at its end when the window is narrower than the list
    const int desc = Query1->column_of(PstgCol::Description);
    // The description is trimmed only when it is the last column. Its width becomes the smaller of
    // its content width and the room left, but never less than 12 'n' widths. Example: a 900 px
    // viewport, 700 px of other columns and 350 px of text give min(350, 200) = 200, unless 12 'n'
    // widths are wider.
    if (desc >= 0 && desc == Query1->columnCount() - 1) {
        int others = 0;
        for (int c = 0; c < Query1->columnCount(); ++c)
            if (c != desc) others += DBGrid1->columnWidth(c);
        const int room = DBGrid1->viewport()->width() - others;
        const int least = DBGrid1->fontMetrics().horizontalAdvance(QString(12, QLatin1Char('n')));
        DBGrid1->setColumnWidth(desc, std::max(least, std::min(DBGrid1->columnWidth(desc), room)));
    }
    // Stretching comes back afterwards, so the last column fills any slack.
    h->setStretchLastSection(true);
    align_totals();
}

// Gives null when there is no current row or it is outside the rows read.
const PostingRow* TFPstgs::current_posting() const { return Query1->posting(current_row()); }

int TFPstgs::current_row() const {
    const QModelIndex i = DBGrid1->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void TFPstgs::go_to_row(int row) {
    if (row < 0) return;
    // A row past the end moves to the last row read. When nothing was read, fetched_rows() - 1 is
    // -1 and nothing changes.
    if (!Query1->fetch_to(row)) row = Query1->fetched_rows() - 1;
    if (row < 0) return;
    const QModelIndex i = Query1->index(row, 0);
    DBGrid1->setCurrentIndex(i);
    DBGrid1->scrollTo(i, QAbstractItemView::PositionAtCenter);
}

void TFPstgs::position_at_date(int yyyymmdd) {
    if (!list_ || !core_) return;
    BusyCursor busy;
    int row = 0;
    try {
        // The count of postings before the day is the index of the first posting on or after it.
        row = count_postings_before(*core_, list_->query_options(), yyyymmdd);
    } catch (const DbError& e) {
        show_msg(e.report());
        return;
    }
    // When every posting is earlier, the count equals row_count and the last row is used. With 10
    // rows all earlier, the count is 10 and the row is 9.
    go_to_row(std::min(row, list_->row_count - 1));
}

void TFPstgs::when_clicked(PostingsWhen w) {
    if (!list_) return;
    list_->when = w;
    refresh_postings(false);
}

void TFPstgs::filter_clicked(PostingsFilter f) {
    if (!list_) return;
    list_->filter = f;
    refresh_postings(false);
}

void TFPstgs::column_switch(QAction* a, bool& setting) {
    // The checked state has already flipped when triggered fires, so it is stored as is; the
    // refresh keeps the running mode and the current posting.
    setting = a->isChecked();
    refresh_keeping(list_ && list_->running);
}

// The statement view is the same list refreshed in running mode, keeping the current posting.
void TFPstgs::Button2Click() { refresh_keeping(true); }

void TFPstgs::TotsBtnClick() {
    if (!list_ || !core_ || list_->acc_id < 0) return;
    // The totals are stored in the list, so later refreshes in totals mode show them again. A
    // failed computation leaves the labels unchanged.
    if (!run_undoable(*core_, [this] { list_->totals = postings_totals(*core_, list_->query_options()); })) return;
    show_totals();
}

void TFPstgs::show_totals() {
    const PostingsTotals& t = list_->totals;
    CrTotLbl->setText(format_amount_signed(t.credits));
    DrTotLbl->setText(format_amount_signed(t.debits));
    NetTotLbl->setText(QStringLiteral("Net = ") + format_amount_signed(t.net));
    for (QLabel* l : {CrTotLbl, DrTotLbl, NetTotLbl}) l->adjustSize();
    // Assigning a category is offered only when the totals saw a payment or receipt.
    AssignCategory1->setEnabled(t.has_payment_or_receipt);
    align_totals();
}

void TFPstgs::align_totals() {
    // each total ends where its column ends
    auto place = [this](QLabel* l, int column) {
        // A label with no text, or whose column is hidden, is hidden rather than placed.
        if (column < 0 || l->text().isEmpty()) {
            l->setVisible(!l->text().isEmpty() && column >= 0);
            return;
        }
        l->adjustSize();
        // grid_left is the grid viewport's left edge in the totals panel's coordinates: the
        // viewport origin mapped to the window's centre, minus the panel's x.
        const int grid_left = DBGrid1->viewport()->mapTo(DBGrid1->parentWidget(), QPoint(0, 0)).x() -
                              l->parentWidget()->x();
        // columnViewportPosition already allows for horizontal scrolling, so the total moves with
        // its column. Each total ends 4 px before the column's right edge and is never moved past
        // the panel's left edge.
        const int right = grid_left + DBGrid1->columnViewportPosition(column) + DBGrid1->columnWidth(column) - 4;
        l->move(std::max(0, right - l->width()), 2);
        l->show();
    };
    place(CrTotLbl, Query1->column_of(PstgCol::AmtPlus));
    place(DrTotLbl, Query1->column_of(PstgCol::AmtMinus));
    const int run = Query1->column_of(PstgCol::RunningBal);
    // Net goes under the running balance, and under the reconciled column when there is no running
    // balance.
    place(NetTotLbl, run >= 0 ? run : Query1->column_of(PstgCol::Reconciled));
}

bool TFPstgs::eventFilter(QObject* o, QEvent* e) {
    // Resizes of either watched widget only replace the totals; the event is always passed on.
    if (e->type() == QEvent::Resize) align_totals();
    return QMainWindow::eventFilter(o, e);
}

void TFPstgs::closeEvent(QCloseEvent* e) {
    // The query is closed on every close, so a hidden window holds no cursor or rows.
    Query1->close();
    QMainWindow::closeEvent(e);
}

QString TFPstgs::export_title() const {
    if (!list_ || !core_) return QString();
    QString t = QStringLiteral("MINTOR ") + dquote(core_->params.name) + QStringLiteral("  ") + windowTitle() +
                QStringLiteral(" ") + dquote(list_->acc_id == 0 ? QString() : list_->acc.name);
    if (list_->when == PostingsWhen::Period)
        t += QStringLiteral("  Period ") + format_date(core_->run.from) + QStringLiteral(" to ") + format_date(core_->run.to);
    else if (list_->when == PostingsWhen::PeriodPlus)
        t += QStringLiteral("  From ") + format_date(core_->run.from);
    const int type2 = list_->acc.type2;
    // A brought-forward balance is added only for a real account (not the diary) of external or
    // internal type.
    if (list_->acc_id > 0 && (type2 == kTypeExternal || is_internal_type(type2)))
        t += QStringLiteral("  B/fd bal = ") + format_amount(list_->bfd.amount);
    return t;
}

}  // namespace mintor::forms
