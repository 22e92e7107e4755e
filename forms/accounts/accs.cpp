/*
 * Runs the account list windows, one per tag 1, 2 or 3, kept in FAccsExt, FAccsInt and FAccsCpty,
 * each usable as a modeless browser or as a modal picker. An AccList owned by the window does the
 * reading, filtering and seeking. The window copies its rows into Query1 for DBGrid1, and
 * rows_shown updates the counter, the caption, the column titles and the Default button. list_accs
 * shows the window, while select_acc runs it through exec with picking_ set; a pick writes the
 * account into core()->acclists before accept. init must come before a load, and the free
 * functions at the end create windows on demand and expose them through the main form's hooks.
 */
#include "forms/accounts/accs.h"

#include <QAction>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/accounts/acc_defaults.h"
#include "core/db/sql.h"
#include "core/db/transactions.h"
#include "core/db/undo.h"
#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "forms/accounts/acsrchr.h"
#include "forms/accounts/channels.h"
#include "forms/accounts/inpacc.h"
#include "forms/balances/pstgs.h"
#include "forms/common/acc_actions.h"
#include "forms/common/byte_limit.h"
#include "forms/common/mydbgridb.h"
#include "forms/common/named_action.h"
#include "forms/common/named_widget.h"
#include "forms/common/run_hook.h"
#include "forms/main/fcore.h"
#include "forms/main/mainhooks.h"
#include "forms/tools/export_menu.h"
#include "qwellib/amounts.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor::forms {

using namespace qwel;

// One window per tag. A window registers itself only when its slot is empty, and clears the slot
// on destruction only if it holds that slot.
TFAccs* FAccsExt = nullptr;
TFAccs* FAccsInt = nullptr;
TFAccs* FAccsCpty = nullptr;

namespace {

// The rows kept in view below the current row after a seek, and moved by the scroll buttons.
constexpr int kContextRows = 9;

// Returns a reference so callers can set the slot. An unknown tag gets a scratch pointer that is
// reset to null on every call, so it always reads null and writes to it are lost.
TFAccs*& slot_of_tag(int tag) {
    static TFAccs* none = nullptr;
    none = nullptr;
    switch (tag) {
    case 1: return FAccsExt;
    case 2: return FAccsInt;
    case 3: return FAccsCpty;
    default: return none;
    }
}

// A key with Ctrl, Alt or Meta is a shortcut, not typing. Shift is allowed, so capitals count.
bool printable_key(const QKeyEvent* k) {
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString t = k->text();
    return !t.isEmpty() && t.at(0).isPrint();
}

}  // namespace

// ---- construction

TFAccs::TFAccs(int tag, int list_code, QWidget* parent)
    : ListWindow(QByteArray("FAccs" + QByteArray::number(tag)).constData(), QStringLiteral("Accounts"),
                 {{QStringLiteral("Account name")},
                  {QStringLiteral("Status")},
                  {QStringLiteral("Period"), true, QStringLiteral("Payments, receipts and transfers of the period, net")},
                  {QStringLiteral("Balance"), true, QStringLiteral("Balance carried forward at the end of the period")}},
                 QSize(), parent),
      tag_(tag), list_code_(list_code) {
    // Widgets come before menus, and both before the sizing below, which needs the column widths
    // set in build_widgets.
    setSizeGripEnabled(true);
    build_widgets();
    build_menus();
    // wide enough for every column of the grid beside the left panel, without a scroll bar
    int grid_w = 2 * DBGrid1->frameWidth() + DBGrid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
    // Adds the four column widths to the frame, the scroll bar width and 4 px of slack.
    for (int c = 0; c < Query1->columnCount(); ++c) grid_w += DBGrid1->columnWidth(c);
    const QMargins m = layout()->contentsMargins();
    const auto* panel = findChild<QWidget*>(QStringLiteral("Panel1"));
    // The height is 540. The width adds the panel, the spacing (-1 means none, hence max), the
    // grid and the margins: a 150 px panel, 6 px spacing, a 600 px grid and 6+6 margins give 768.
    resize(panel->minimumWidth() + std::max(layout()->spacing(), 0) + grid_w + m.left() + m.right(), 540);
    // A saved geometry, when the forms ini is open, is restored over this size.
    if (forms_ini_open()) restore_form_geometry(this);
    if (Core* c = app_core()) attach_core(c);
    // A second window of the same tag leaves the slot to the first.
    TFAccs*& slot = slot_of_tag(tag);
    if (!slot) slot = this;
    // Each window reinstalls the hooks. They reach the lists through app_core, not through this
    // window.
    install_acc_list_hooks();
}

// The four hooks that install_acc_list_hooks sets are cleared only once no slot holds a window.
TFAccs::~TFAccs() {
    TFAccs*& slot = slot_of_tag(tag_);
    if (slot == this) slot = nullptr;
    if (!FAccsExt && !FAccsInt && !FAccsCpty) {
        MainHooks& h = main_hooks();
        h.list_accounts = nullptr;
        h.acc_search = nullptr;
        h.acc_text_search = nullptr;
        h.pick_account = nullptr;
    }
}

// The rows are emptied and the AccList rebuilt for the new core, so nothing from the old core
// stays on show. With null there is no list, and the list operations return early.
void TFAccs::attach_core(Core* c) {
    ListWindow::attach_core(c);
    Query1->set_rows(RowsData());
    list_ = c ? std::make_unique<AccList>(*c, list_code_) : nullptr;
}

// The base's grid is taken out of the top layout and put back in a nested row, to the right of a
// fixed-width left panel.
void TFAccs::build_widgets() {
    // the left panel beside the grid
    auto* top = new QHBoxLayout;
    top_layout()->setContentsMargins(6, 6, 6, 6);
    top_layout()->removeWidget(DBGrid1);
    top_layout()->addLayout(top, 1);

    // the left panel
    auto* left = new QVBoxLayout;
    auto* ends = new QHBoxLayout;
    FirstBtn = named_widget<QPushButton>(this, "FirstBtn", QStringLiteral("First"));
    LastBtn = named_widget<QPushButton>(this, "LastBtn", QStringLiteral("Last"));
    ends->addWidget(FirstBtn);
    ends->addWidget(LastBtn);
    left->addLayout(ends);
    auto* scroll = new QHBoxLayout;
    UpBtn = named_widget<QToolButton>(this, "UpBtn");
    UpBtn->setArrowType(Qt::UpArrow);
    UpBtn->setToolTip(QStringLiteral("Scroll up"));
    DownBtn = named_widget<QToolButton>(this, "DownBtn");
    DownBtn->setArrowType(Qt::DownArrow);
    DownBtn->setToolTip(QStringLiteral("Scroll down"));
    scroll->addWidget(UpBtn);
    scroll->addWidget(DownBtn);
    scroll->addStretch();
    left->addLayout(scroll);

    RadioGroup1 = named_widget<QGroupBox>(this, "RadioGroup1", QStringLiteral("Account status"));
    auto* radios = new QVBoxLayout(RadioGroup1);
    auto radio = [&](const char* name, const QString& text) {
        auto* r = new QRadioButton(text, RadioGroup1);
        r->setObjectName(QString::fromLatin1(name));
        radios->addWidget(r);
        return r;
    };
    FavRB = radio("FavRB", QStringLiteral("&Favorites"));
    RecentRB = radio("RecentRB", QStringLiteral("&Recent"));
    DormantRB = radio("DormantRB", QStringLiteral("&Dormant"));
    ClosedRB = radio("ClosedRB", QStringLiteral("&Closed"));
    UnusedRB = radio("UnusedRB", QStringLiteral("&Unused"));
    AllRB = radio("AllRB", QStringLiteral("A&LL"));
    RecentRB->setChecked(true);
    left->addWidget(RadioGroup1);

    auto* seek = new QHBoxLayout;
    Edit1 = named_widget<QLineEdit>(this, "Edit1");
    Edit1->setToolTip(QStringLiteral("name starts with"));
    Edit1->setPlaceholderText(QStringLiteral("name starts with"));
    limit_bytes(Edit1, kAccNameBytes);
    JumpBtn = named_widget<QPushButton>(this, "JumpBtn", QStringLiteral(">"));
    JumpBtn->setToolTip(QStringLiteral("Jump (retry)"));
    JumpBtn->setAutoDefault(false);
    JumpBtn->setFixedWidth(JumpBtn->fontMetrics().horizontalAdvance(QStringLiteral(">")) + 24);
    seek->addWidget(Edit1, 1);
    seek->addWidget(JumpBtn);
    left->addLayout(seek);

    DefaultBtn = named_widget<QPushButton>(this, "DefaultBtn", QStringLiteral("Default"));
    DefaultBtn->setAutoDefault(false);
    left->addWidget(DefaultBtn);
    CountLbl = named_widget<QLabel>(this, "CountLbl");
    left->addWidget(CountLbl);
    left->addStretch(1);
    OKBtn = named_widget<QPushButton>(this, "OKBtn", QStringLiteral("OK"));
    OKBtn->setAutoDefault(false);
    left->addWidget(OKBtn);
    for (QPushButton* b : {FirstBtn, LastBtn}) b->setAutoDefault(false);

    auto* left_panel = new QWidget(this);
    left_panel->setObjectName(QStringLiteral("Panel1"));
    left->setContentsMargins(0, 0, 0, 0);
    left_panel->setLayout(left);
    // The panel is fixed at 150 px or more, so resizing widens only the grid.
    left_panel->setFixedWidth(std::max(left_panel->sizeHint().width(), 150));
    top->addWidget(left_panel);

    // the grid
    DBGrid1->setContextMenuPolicy(Qt::DefaultContextMenu);
    const QFontMetrics fm(DBGrid1->font());
    const QFontMetrics digits(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    DBGrid1->horizontalHeader()->setStretchLastSection(false);
    // The name column is 30 widths of 'n' plus 12 px.
    DBGrid1->setColumnWidth(Name, fm.horizontalAdvance(QLatin1Char('n')) * 30 + 12);
    DBGrid1->setColumnWidth(Status, fm.horizontalAdvance(QStringLiteral("favorite")) + 24);
    // Both figure columns fit the wider of a fixed-font "-9,999,999.99" and the header "Balance
    // GBP", plus 20 px.
    const int figure = std::max(digits.horizontalAdvance(QStringLiteral("-9,999,999.99")),
                                fm.horizontalAdvance(QStringLiteral("Balance GBP"))) + 20;
    DBGrid1->setColumnWidth(Period, figure);
    DBGrid1->setColumnWidth(Balance, figure);
    top->addWidget(DBGrid1, 1);
    // The filters catch typing in the grid and the arrow and Enter keys in the seek box.
    DBGrid1->installEventFilter(this);
    Edit1->installEventFilter(this);

    tab_chain({Edit1, DBGrid1, JumpBtn, DefaultBtn, OKBtn});

    // First and Last move without the context rows below.
    connect(FirstBtn, &QPushButton::clicked, this, [this] { go_to_row(0, false); });
    connect(LastBtn, &QPushButton::clicked, this, [this] { go_to_row(Query1->rowCount() - 1, false); });
    connect(UpBtn, &QToolButton::clicked, this, [this] { scroll_rows(-kContextRows); });
    connect(DownBtn, &QToolButton::clicked, this, [this] { scroll_rows(kContextRows); });
    const std::pair<QRadioButton*, AccFilter> filters[] = {
        {FavRB, AccFilter::Favorites}, {RecentRB, AccFilter::Recent}, {DormantRB, AccFilter::Dormant},
        {ClosedRB, AccFilter::Closed}, {UnusedRB, AccFilter::Unused}, {AllRB, AccFilter::All}};
    for (auto [rb, f] : filters) {
        // clicked comes from the user only: the program ticks the radios with setChecked
        connect(rb, &QRadioButton::clicked, this, [this, f = f] { FilterClick(f); });
    }
    // textEdited fires only for user typing, so setText from the program never seeks; emptying the
    // box seeks nothing.
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!text.isEmpty()) find_from_typing(text);
    });
    // Jump may switch the ticked filter to find the name; see widen_seek.
    connect(JumpBtn, &QPushButton::clicked, this, [this] { widen_seek(); });
    connect(DefaultBtn, &QPushButton::clicked, this, &TFAccs::DefaultBtnClick);
    connect(OKBtn, &QPushButton::clicked, this, &TFAccs::OKBtnClick);
}

// New and Search are added to the window as well, so their shortcuts work wherever the focus is in
// it.
void TFAccs::build_menus() {
    New1 = menu_item("New1", QStringLiteral("&New"));
    New1->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    addAction(New1);
    Search1 = menu_item("Search1", QStringLiteral("&Search"));
    Search1->setShortcut(QKeySequence(QStringLiteral("Ctrl+F")));
    addAction(Search1);
    Export1 = export_item();
    Options1 = menu_menu("Options1", QStringLiteral("&Options"));
    Dormancy1 = named_action(Options1, "Dormancy1", QStringLiteral("Dormancy"));
    StartFavs1 = named_action(Options1, "StartFavs1", QStringLiteral("Start this list with Favorites"));
    StartRecents1 = named_action(Options1, "StartRecents1", QStringLiteral("Start this list with Recents"));

    Select1 = popup_item("Select1", QStringLiteral("Select"));
    set_choose_action(Select1, true);
    Favorite1 = named_action(PopupMenu1, "Favorite1", QStringLiteral("Favorite"));
    Favorite1->setCheckable(true);
    DefaultMark1 = named_action(PopupMenu1, "DefaultMark1", QStringLiteral("Default"));
    DefaultMark1->setCheckable(true);
    PopupMenu1->addSeparator();
    Postings1 = named_action(PopupMenu1, "Postings1", QStringLiteral("Postings"));
    Details1 = named_action(PopupMenu1, "Details1", QStringLiteral("Details"));
    PopupMenu1->addSeparator();
    CloseAcc1 = named_action(PopupMenu1, "CloseAcc1", QStringLiteral("Close"));
    Delete1 = named_action(PopupMenu1, "Delete1", QStringLiteral("Delete"));
    set_delete_action(Delete1);

    connect(New1, &QAction::triggered, this, &TFAccs::do_add);
    connect(Search1, &QAction::triggered, this, &TFAccs::Search1Click);
    // The dormancy item's text is rebuilt each time the menu opens, so it shows the current
    // setting, or 365 without a core.
    connect(Options1, &QMenu::aboutToShow, this, [this] {
        const int n = core() ? core()->settings.dormant_after : 365;
        Dormancy1->setText(QStringLiteral("Dormant after ") + QString::number(n) + QStringLiteral(" days inactivity"));
    });
    connect(Dormancy1, &QAction::triggered, this, &TFAccs::Dormancy1Click);
    // 0 starts the list with Favorites, 1 with Recents.
    connect(StartFavs1, &QAction::triggered, this, [this] { StartWith1Click(0); });
    connect(StartRecents1, &QAction::triggered, this, [this] { StartWith1Click(1); });
    connect(Select1, &QAction::triggered, this, &TFAccs::OKBtnClick);
    connect(Favorite1, &QAction::triggered, this, &TFAccs::FavoriteClick);
    connect(DefaultMark1, &QAction::triggered, this, &TFAccs::DefaultMarkClick);
    connect(Postings1, &QAction::triggered, this, [this] {
        const int id = current_id();
        if (id > 0) call_hook(main_hooks().open_postings, QStringLiteral("Postings"), id);
    });
    connect(Details1, &QAction::triggered, this, &TFAccs::DetailsClick);
    connect(CloseAcc1, &QAction::triggered, this, &TFAccs::CloseAccClick);
    connect(Delete1, &QAction::triggered, this, &TFAccs::DeleteClick);
}

// ---- the current list

void TFAccs::make_current() {
    // Records this window's tag and the list's type as the current ones in core()->acclists.
    if (!core() || !list_) return;
    core()->acclists.cur_list = tag_;
    core()->acclists.cur_type = list_->cur_type();
}

// The order matters: the type is set before make_current copies it, and the start filter for this
// list code is ticked last.
void TFAccs::init(int type) {
    if (!list_) return;
    list_->set_cur_type(type);
    make_current();
    tick_filter(start_filter(*core(), list_code_));
}

// Recent is the answer when no other radio is on.
AccFilter TFAccs::ticked_filter() const {
    if (FavRB->isChecked()) return AccFilter::Favorites;
    if (DormantRB->isChecked()) return AccFilter::Dormant;
    if (ClosedRB->isChecked()) return AccFilter::Closed;
    if (UnusedRB->isChecked()) return AccFilter::Unused;
    if (AllRB->isChecked()) return AccFilter::All;
    return AccFilter::Recent;
}

// setChecked raises no clicked signal, so ticking a radio from the program never reloads; the
// list's filter is set to match.
void TFAccs::tick_filter(AccFilter f) {
    QRadioButton* rb = RecentRB;
    switch (f) {
    case AccFilter::Favorites: rb = FavRB; break;
    case AccFilter::Recent: rb = RecentRB; break;
    case AccFilter::Dormant: rb = DormantRB; break;
    case AccFilter::Closed: rb = ClosedRB; break;
    case AccFilter::Unused: rb = UnusedRB; break;
    case AccFilter::All: rb = AllRB; break;
    }
    rb->setChecked(true);
    if (list_) list_->set_filter(f);
}

void TFAccs::list_accs(int type) {
    if (!core()) return;
    // While a picker's exec is running, the call to browse is ignored.
    if (picking_) return;  // running as a picker: it ends first
    init(type);
    Search1->setEnabled(true);
    load_acc_list();
    show();
    raise();
    activateWindow();
    DBGrid1->setFocus();
}

// Runs the window modally. It loads, positions on id when id is above 0, and sets picking_ for the
// exec so that picks go to select. True when a pick accepted the dialog; type 0, a missing core or
// a running picker give false.
bool TFAccs::select_acc(int type, int id) {
    if (type == 0 || !core()) return false;
    if (picking_) return false;
    init(type);
    if (isVisible()) close();  // open as a browser: the picker takes its place
    load_acc_list();
    if (id > 0) posn_at(id);
    picking_ = true;
    DBGrid1->setFocus();
    const int result = exec();
    picking_ = false;
    return result == QDialog::Accepted;
}

// ---- loading and positioning

RowsData TFAccs::list_rows() const {
    RowsData rows;
    if (!list_) return rows;
    // The status uses the run's dormant date, or 0 without a core.
    const int dormant = core() ? core()->run.dormant_date : 0;
    for (const AccListRow& r : list_->rows())
        rows.add(r.id, {r.name, acc_row_status(r, dormant), r.has_figures ? format_amount(r.period_net) : QString(),
                        r.has_figures ? format_amount(r.balance) : QString()});
    return rows;
}

// The ticked radio decides the filter. The load runs under run_undoable, and a failed run returns
// false with rows unchanged.
bool TFAccs::load_rows(Core& c, RowsData& rows) {
    if (!list_) return false;
    list_->set_filter(ticked_filter());
    if (!run_undoable(c, [this] { list_->load(); })) return false;
    rows = list_rows();
    return true;
}

// Expects a list and a core: it is called after rows have been loaded.
void TFAccs::rows_shown() {
    CountLbl->setText(list_->counter_text());
    setWindowTitle(list_->caption());
    const QString ccy = list_->ccy().trimmed();
    const QString in = ccy.isEmpty() ? QString() : QStringLiteral(" ") + ccy;
    Query1->set_column_title(Period, QStringLiteral("Period") + in);
    Query1->set_column_title(Balance, QStringLiteral("Balance") + in);
    const int type = list_->cur_type();
    DefaultBtn->setToolTip(default_acc_hint(*core(), type));
    DefaultBtn->setEnabled(default_acc_id(*core(), type) > 0);
}

void TFAccs::load_acc_list() {
    if (!core() || !list_) return;
    Query1->set_rows(RowsData());  // what could not be read is not left on show
    reload();
    // After the load, the cursor goes to the row that the seek box names.
    seek_acc_name();
}

// Keeps the place across a reload: the same account, else the account that followed it, else the
// same row index held at the new last row. If row 5 was deleted, the account from row 6, now at
// row 5, becomes current.
void TFAccs::refresh() {
    if (!core() || !list_) return;
    BusyCursor busy;
    const int keep = current_id();
    const int row = current_row();
    // the row after it, for when the row itself has gone
    const int next = Query1->key(row + 1).toInt();
    reload(keep);
    if (keep > 0 && current_id() == keep) return;
    if (next > 0 && posn_at(next)) {
        flash_notice(QStringLiteral("positioning at next"));
        return;
    }
    // An empty list gives -1, which go_to_row turns into no current row.
    go_to_row(std::min(row, Query1->rowCount() - 1));
}

const AccListRow* TFAccs::row_at(int row) const {
    return list_ && row >= 0 && row < int(list_->rows().size()) ? &list_->rows()[size_t(row)] : nullptr;
}

// A row out of range clears the current index. With context, the row 9 further down is scrolled
// into view first and then the row itself, so the row lands with up to 9 rows under it.
void TFAccs::go_to_row(int row, bool context) {
    if (row < 0 || row >= Query1->rowCount()) {
        DBGrid1->setCurrentIndex(QModelIndex());
        return;
    }
    const QModelIndex i = Query1->index(row, 0);
    DBGrid1->setCurrentIndex(i);
    DBGrid1->selectionModel()->select(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (context) {
        // a few rows below it in view as well
        DBGrid1->scrollTo(Query1->index(std::min(row + kContextRows, Query1->rowCount() - 1), 0));
    }
    DBGrid1->scrollTo(i);
}

// False when the id is not among the loaded rows, for instance when it is filtered out.
bool TFAccs::posn_at(int id) {
    const int row = list_ ? list_->row_of(id) : -1;
    if (row < 0) return false;
    go_to_row(row);
    return true;
}

bool TFAccs::seek_acc_name() {
    if (!list_) return false;
    // the grid shows nothing new while the rows are walked: the walk is over the list's rows
    const AccSeek s = list_->seek(Edit1->text());
    // s.row can be -1, which leaves no current row.
    go_to_row(s.row);
    return s.found;
}

// Unlike seek_acc_name, this can change the filter and reload. When it did, the radio, the rows
// and the counts follow it.
bool TFAccs::widen_seek() {
    if (!core() || !list_) return false;
    list_->set_filter(ticked_filter());
    AccSeek s;
    const AccFilter before = list_->filter();
    if (!run_undoable(*core(), [&] { s = list_->widen_seek(Edit1->text()); })) return false;
    if (list_->filter() != before) {
        tick_filter(list_->filter());
        Query1->set_rows(list_rows());
        rows_shown();
    }
    go_to_row(s.row);
    return s.found;
}

// Moves the scroll bar by kContextRows units, in either direction.
void TFAccs::scroll_rows(int step) {
    QScrollBar* bar = DBGrid1->verticalScrollBar();
    bar->setValue(bar->value() + step);
}

// ---- picking

void TFAccs::pick_acc_row(int id) {
    // In a picker a pick selects the account and closes; in the browser it opens the account's
    // postings.
    if (id <= 0) return;
    if (picking_) {
        select(id);
        return;
    }
    call_hook(main_hooks().open_postings, QStringLiteral("Postings"), id);
}

// Reads the account under run_undoable and keeps it in last_read. Then, by list code, it keeps the
// account as the selected category or counterparty, or (code 1) lets the channel list choose a
// channel for it in channel_direction, and ends exec with Accepted.
void TFAccs::select(int id) {
    if (!core()) return;
    AccListsState& s = core()->acclists;
    Tacc a;
    bool read = false;
    if (!run_undoable(*core(), [&] { read = read_acc_or_report(*core(), id, a); }) || !read) return;
    s.last_read = a;
    switch (list_code_) {
    case 1: {
        TFChannels* ch = channel_list(*core());
        ch->selection_flag = true;
        TChannel rec;
        // When no channel is chosen, sel_channel is reset, but the pick still succeeds.
        if (ch->choose_channel(a, s.channel_direction, rec))
            s.sel_channel = rec;
        else
            init_channel(s.sel_channel);
        break;
    }
    case 6: s.sel_ctgy = a; break;
    case 4: s.sel_cpty = a; break;
    default: break;
    }
    accept();
}

// Relies on the finder having filled last_read. Only codes 6 and 4 copy it, since code 1's channel
// was already chosen there.
void TFAccs::take_found_pick() {
    // the find-account picker has read the account (and chosen its channel)
    AccListsState& s = core()->acclists;
    if (list_code_ == 6) s.sel_ctgy = s.last_read;
    if (list_code_ == 4) s.sel_cpty = s.last_read;
    if (picking_)
        accept();
    else
        pick_acc_row(s.last_read.id);
}

void TFAccs::OKBtnClick() { pick_acc_row(current_id()); }

// With no default for the type nothing happens, and rows_shown will have disabled the button.
void TFAccs::DefaultBtnClick() {
    if (!core() || !list_) return;
    const int id = default_acc_id(*core(), list_->cur_type());
    if (id > 0) pick_acc_row(id);
}

// A found account is picked at once; make_current runs on both paths, after find_acc returns.
void TFAccs::find_from_typing(const QString& text) {
    if (!core() || !list_) return;
    if (find_acc(*core(), list_->cur_type(), text)) {
        make_current();
        take_found_pick();
        return;
    }
    make_current();
}

// The user's click has already ticked f. The list reloads under it, and focus goes back to the
// seek box.
void TFAccs::FilterClick(AccFilter f) {
    if (!list_) return;
    list_->set_filter(f);
    load_acc_list();
    Edit1->setFocus();
}

// ---- main menu

void TFAccs::do_add() {
    if (!core() || !list_) return;
    MainHooks& h = main_hooks();
    if (!h.new_acc) {
        not_supported(QStringLiteral("New account"));
        return;
    }
    // The seek text is passed to the new object as its name.
    const int id = h.new_acc(list_->cur_type(), Edit1->text());
    make_current();
    // Cancelled (0) or refused (-1): nothing more happens.
    if (id <= 0) return;
    // The new object is committed before it is shown or picked.
    run_undoable(*core(), [this] { commit_work(*core()); });
    if (picking_) {
        select(id);
        return;
    }
    // In the browser, All is ticked so the new account is listed whatever the filter, and the
    // cursor then goes to it.
    tick_filter(AccFilter::All);
    load_acc_list();
    if (!posn_at(id)) program_error(QStringLiteral("do_add.posn_at failed"));
    DBGrid1->setFocus();
}

// In a picker the search works in place on the seek text; in the browser the window closes and the
// full text search takes over.
void TFAccs::Search1Click() {
    if (!core() || !list_) return;
    if (picking_) {
        if (find_acc(*core(), list_->cur_type(), Edit1->text())) {
            make_current();
            take_found_pick();
        } else {
            make_current();
        }
        return;
    }
    const int type = list_->cur_type();
    close();
    acc_text_search(*core(), type);
}

// A cancel or a refused value changes nothing. Otherwise the hints and the list follow the new
// number of days.
void TFAccs::Dormancy1Click() {
    if (!core()) return;
    int days = core()->settings.dormant_after;
    if (!ask_int(QStringLiteral("Dormant after (days)"), days)) return;
    if (!set_dormant_after(*core(), days)) return;
    set_hints();
    refresh_acc_list();
}

// Answer 1 sets this list's code only, 2 sets codes 1, 6 and 4, and any other answer sets nothing.
void TFAccs::StartWith1Click(int value) {
    if (!core() || !list_) return;
    const int c = ask_choice(QStringLiteral("Just for ") + acc_list_type_name(list_->cur_type()) +
                                 QStringLiteral(" or for all account types?"),
                             QStringLiteral("Just this"), QStringLiteral("All acc types"));
    if (c == 1) set_favs_or_recents(*core(), list_code_, value);
    if (c == 2)
        for (int code : {1, 6, 4}) set_favs_or_recents(*core(), code, value);
}

// ---- popup

void TFAccs::updateActions() {
    // Every popup item needs a current row. The checks show the row's favourite flag and whether
    // the row is its type's default.
    const AccListRow* r = row_at(current_row());
    for (QAction* a : {Select1, Favorite1, DefaultMark1, Postings1, Details1, CloseAcc1, Delete1}) a->setEnabled(r != nullptr);
    Favorite1->setChecked(r && r->fav);
    DefaultMark1->setChecked(r && core() && default_acc_id(*core(), r->type2) == r->id);
}

void TFAccs::FavoriteClick() {
    const int id = current_id();
    if (!core() || id <= 0) return;
    bool fav = false;
    bool ok = false;
    // The toggle and its commit run inside one run_undoable; fav then holds the new state.
    if (!run_undoable(*core(), [&] {
            ok = toggle_favorite(*core(), id, fav);
            if (ok) commit_work(*core());
        }) ||
        !ok)
        return;
    refresh_acc_list();
    // Turning a favourite on also picks the row: select in a picker, the postings in the browser.
    if (fav) pick_acc_row(id);
}

void TFAccs::DefaultMarkClick() {
    const AccListRow* r = row_at(current_row());
    if (!core() || !r) return;
    // the default of the row's own type: a pot never becomes the default category
    const int type = r->type2;
    // If the row is already the default, confirming unsets it (0); otherwise it replaces the
    // type's default.
    if (default_acc_id(*core(), type) == r->id) {
        if (!ask_ok(QStringLiteral("Unset Default marker for this item?"))) return;
        set_default_acc_id(*core(), type, 0);
    } else {
        if (!ask_ok(QStringLiteral("Make selected item the default for this account type?"))) return;
        set_default_acc_id(*core(), type, r->id);
    }
    // The Default button follows the list's type, which can differ from the row's type, e.g. a pot
    // row in the category list.
    const int t = list_->cur_type();
    DefaultBtn->setToolTip(default_acc_hint(*core(), t));
    DefaultBtn->setEnabled(default_acc_id(*core(), t) > 0);
}

void TFAccs::DetailsClick() {
    const int id = current_id();
    if (!core() || id <= 0) return;
    MainHooks& h = main_hooks();
    if (!h.acc_details) {
        not_supported(QStringLiteral("Account details"));
        return;
    }
    // The list is refreshed only when the details dialog ended with OK.
    const bool changed = h.acc_details(id);
    if (!changed) return;
    make_current();
    refresh_acc_list();
}

void TFAccs::CloseAccClick() {
    const int id = current_id();
    // The close gets the list's currency, and refresh keeps the place near the closed row.
    if (core() && id > 0 && close_account_or_group(*core(), id, list_->ccy())) refresh();
}

void TFAccs::DeleteClick() {
    const int id = current_id();
    // refresh moves to the following row when the deleted one is gone.
    if (core() && id > 0 && delete_account_committed(*core(), id)) refresh();
}

// ---- events

void TFAccs::set_hints() {
    // The radio hints give the dormancy days (365 without a core). The grid's hint appears only
    // with one-click select.
    const int n = core() ? core()->settings.dormant_after : 365;
    RecentRB->setToolTip(QStringLiteral("Opened or posted within the last ") + QString::number(n) + QStringLiteral(" days"));
    DormantRB->setToolTip(QStringLiteral("Last posted more than ") + QString::number(n) + QStringLiteral(" days") +
                          QStringLiteral(" ago"));
    DBGrid1->setToolTip(core() && core()->settings.one_click_select ? one_click_hint() : QString());
}

void TFAccs::showEvent(QShowEvent* e) {
    ListWindow::showEvent(e);
    set_hints();
}

void TFAccs::changeEvent(QEvent* e) {
    ListWindow::changeEvent(e);
    // Activating a window makes its list the core's current one.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) make_current();
}

bool TFAccs::eventFilter(QObject* o, QEvent* e) {
    // Only key presses are handled here; every other event goes to the base.
    if (e->type() != QEvent::KeyPress) return ListWindow::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    if (o == DBGrid1) {
        // typing in the grid is a search (Enter, Delete and the pop-up are the list's own)
        if (printable_key(k)) {
            find_from_typing(k->text());
            return true;
        }
    } else if (o == Edit1) {
        switch (k->key()) {
        // Up and Down in the seek box move the grid's row and stop at the ends; from no current
        // row both go to row 0. Enter picks the current row.
        case Qt::Key_Up: go_to_row(std::max(current_row() - 1, 0), false); return true;
        case Qt::Key_Down: go_to_row(std::min(current_row() + 1, Query1->rowCount() - 1), false); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: OKBtnClick(); return true;
        default: break;
        }
    }
    return ListWindow::eventFilter(o, e);
}

// ---- the list operations

TFAccs* acc_list_window(Core& core, int type) {
    // A type with no tag gives null. A missing window is made here, and its constructor puts
    // itself in the slot, which is why slot is read after new.
    const int tag = acc_list_tag(type);
    if (tag == 0) return nullptr;
    TFAccs*& slot = slot_of_tag(tag);
    if (!slot) new TFAccs(tag, acc_list_code(type));  // made at start-up in the program
    // A window bound to another core is moved to this one, which rebuilds its list.
    if (slot->core() != &core) slot->attach_core(&core);
    return slot;
}

TFAccs* init_acc_list(Core& core, int type) {
    TFAccs* w = acc_list_window(core, type);
    if (!w) {
        program_error(QStringLiteral("accs.init"));
        return nullptr;
    }
    w->init(type);
    return w;
}

void list_accs(Core& core, int type) {
    if (TFAccs* w = acc_list_window(core, type)) {
        w->list_accs(type);
        return;
    }
    program_error(QStringLiteral("accs.init"));
}

bool select_acc(Core& core, int type) { return select_acc_at(core, type, 0); }

bool select_acc_at(Core& core, int type, int id) {
    // Type 0 is refused before any window is made.
    if (type == 0) return false;
    TFAccs* w = acc_list_window(core, type);
    if (!w) {
        program_error(QStringLiteral("accs.init"));
        return false;
    }
    return w->select_acc(type, id);
}

void install_acc_list_hooks() {
    MainHooks& h = main_hooks();
    // The hooks take app_core at call time and do nothing without one.
    h.list_accounts = [](int type) {
        if (Core* c = app_core()) list_accs(*c, type);
    };
    h.acc_search = [](int type) {
        if (Core* c = app_core()) acc_text_search(*c, type);
    };
    h.acc_text_search = [](int type, const QString& text) {
        if (Core* c = app_core()) acc_text_search_for(*c, type, text);
    };
    h.pick_account = [](int type2, int& id) {
        Core* c = app_core();
        if (!c) return false;
        // the caller gives no channel direction: every channel is offered
        c->acclists.channel_direction = QLatin1Char('X');
        // The id comes from last_read, which select filled before accept.
        if (!select_acc(*c, type2)) return false;
        id = c->acclists.last_read.id;
        return id > 0;
    };
}

}  // namespace mintor::forms
