#include "forms/accounts/accs.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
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
#include "core/maintenance/account_close.h"
#include "core/maintenance/account_delete.h"
#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "forms/accounts/acclist_model.h"
#include "forms/accounts/acsrchr.h"
#include "forms/accounts/channels.h"
#include "forms/accounts/inpacc.h"
#include "forms/balances/pstgs.h"
#include "forms/common/grid_popup.h"
#include "forms/common/byte_limit.h"
#include "forms/common/mydbgridb.h"
#include "forms/common/named_action.h"
#include "forms/main/fcore.h"
#include "forms/main/mainhooks.h"
#include "forms/tools/export_menu.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor::forms {

using namespace qwel;

TFAccs* FAccsExt = nullptr;
TFAccs* FAccsInt = nullptr;
TFAccs* FAccsCpty = nullptr;

namespace {

// The rows kept in view below the current row after a seek, and moved by the scroll buttons.
constexpr int kContextRows = 9;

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

bool printable_key(const QKeyEvent* k) {
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString t = k->text();
    return !t.isEmpty() && t.at(0).isPrint();
}

}  // namespace

// ---- construction

TFAccs::TFAccs(int tag, int list_code, QWidget* parent) : QDialog(parent), tag_(tag), list_code_(list_code) {
    setObjectName(QStringLiteral("FAccs") + QString::number(tag));
    setWindowTitle(QStringLiteral("Accounts"));
    setSizeGripEnabled(true);
    Query1 = new AccListModel(this);
    Query1->set_number_font(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    build_widgets();
    build_menus();
    // wide enough for every column of the grid beside the left panel, without a scroll bar
    int grid_w = 2 * DBGrid1->frameWidth() + DBGrid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
    for (int c = 0; c < Query1->columnCount(); ++c) grid_w += DBGrid1->columnWidth(c);
    const QMargins m = layout()->contentsMargins();
    const auto* panel = findChild<QWidget*>(QStringLiteral("Panel1"));
    resize(panel->minimumWidth() + std::max(layout()->spacing(), 0) + grid_w + m.left() + m.right(), 540);
    if (forms_ini_open()) restore_form_geometry(this);
    if (Core* c = app_core()) attach_core(c);
    register_closable_form(this);
    TFAccs*& slot = slot_of_tag(tag);
    if (!slot) slot = this;
    install_acc_list_hooks();
}

TFAccs::~TFAccs() {
    if (forms_ini_open()) save_form_geometry(this);
    unregister_closable_form(this);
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

void TFAccs::attach_core(Core* c) {
    core_ = c;
    Query1->clear();
    list_ = c ? std::make_unique<AccList>(*c, list_code_) : nullptr;
}

void TFAccs::build_widgets() {
    auto* top = new QHBoxLayout(this);
    top->setContentsMargins(6, 6, 6, 6);

    // the left panel
    auto* left = new QVBoxLayout;
    auto* ends = new QHBoxLayout;
    FirstBtn = new QPushButton(QStringLiteral("First"), this);
    FirstBtn->setObjectName(QStringLiteral("FirstBtn"));
    LastBtn = new QPushButton(QStringLiteral("Last"), this);
    LastBtn->setObjectName(QStringLiteral("LastBtn"));
    ends->addWidget(FirstBtn);
    ends->addWidget(LastBtn);
    left->addLayout(ends);
    auto* scroll = new QHBoxLayout;
    UpBtn = new QToolButton(this);
    UpBtn->setObjectName(QStringLiteral("UpBtn"));
    UpBtn->setArrowType(Qt::UpArrow);
    UpBtn->setToolTip(QStringLiteral("Scroll up"));
    DownBtn = new QToolButton(this);
    DownBtn->setObjectName(QStringLiteral("DownBtn"));
    DownBtn->setArrowType(Qt::DownArrow);
    DownBtn->setToolTip(QStringLiteral("Scroll down"));
    scroll->addWidget(UpBtn);
    scroll->addWidget(DownBtn);
    scroll->addStretch();
    left->addLayout(scroll);

    RadioGroup1 = new QGroupBox(QStringLiteral("Account status"), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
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
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setToolTip(QStringLiteral("name starts with"));
    Edit1->setPlaceholderText(QStringLiteral("name starts with"));
    limit_bytes(Edit1, kAccNameBytes);
    JumpBtn = new QPushButton(QStringLiteral(">"), this);
    JumpBtn->setObjectName(QStringLiteral("JumpBtn"));
    JumpBtn->setToolTip(QStringLiteral("Jump (retry)"));
    JumpBtn->setAutoDefault(false);
    JumpBtn->setFixedWidth(JumpBtn->fontMetrics().horizontalAdvance(QStringLiteral(">")) + 24);
    seek->addWidget(Edit1, 1);
    seek->addWidget(JumpBtn);
    left->addLayout(seek);

    DefaultBtn = new QPushButton(QStringLiteral("Default"), this);
    DefaultBtn->setObjectName(QStringLiteral("DefaultBtn"));
    DefaultBtn->setAutoDefault(false);
    left->addWidget(DefaultBtn);
    CountLbl = new QLabel(this);
    CountLbl->setObjectName(QStringLiteral("CountLbl"));
    left->addWidget(CountLbl);
    left->addStretch(1);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setAutoDefault(false);
    left->addWidget(OKBtn);
    for (QPushButton* b : {FirstBtn, LastBtn}) b->setAutoDefault(false);

    auto* left_panel = new QWidget(this);
    left_panel->setObjectName(QStringLiteral("Panel1"));
    left->setContentsMargins(0, 0, 0, 0);
    left_panel->setLayout(left);
    left_panel->setFixedWidth(std::max(left_panel->sizeHint().width(), 150));
    top->addWidget(left_panel);

    // the grid
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(Query1);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setTabKeyNavigation(false);
    DBGrid1->setWordWrap(false);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
    DBGrid1->setContextMenuPolicy(Qt::DefaultContextMenu);
    const QFontMetrics fm(DBGrid1->font());
    const QFontMetrics digits(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    DBGrid1->horizontalHeader()->setStretchLastSection(false);
    DBGrid1->setColumnWidth(AccListModel::Name, fm.horizontalAdvance(QLatin1Char('n')) * 30 + 12);
    DBGrid1->setColumnWidth(AccListModel::Status, fm.horizontalAdvance(QStringLiteral("favorite")) + 24);
    const int figure = std::max(digits.horizontalAdvance(QStringLiteral("-9,999,999.99")),
                                fm.horizontalAdvance(QStringLiteral("Balance GBP"))) + 20;
    DBGrid1->setColumnWidth(AccListModel::Period, figure);
    DBGrid1->setColumnWidth(AccListModel::Balance, figure);
    top->addWidget(DBGrid1, 1);
    DBGrid1->installEventFilter(this);
    DBGrid1->viewport()->installEventFilter(this);
    Edit1->installEventFilter(this);

    setTabOrder(Edit1, DBGrid1);
    setTabOrder(DBGrid1, JumpBtn);
    setTabOrder(JumpBtn, DefaultBtn);
    setTabOrder(DefaultBtn, OKBtn);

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
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!text.isEmpty()) find_from_typing(text);
    });
    connect(JumpBtn, &QPushButton::clicked, this, [this] { widen_seek(); });
    connect(DefaultBtn, &QPushButton::clicked, this, &TFAccs::DefaultBtnClick);
    connect(OKBtn, &QPushButton::clicked, this, &TFAccs::OKBtnClick);
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { OKBtnClick(); });
    connect(DBGrid1, &QTableView::clicked, this, [this] {
        if (core_ && core_->settings.one_click_select) OKBtnClick();
    });
}

void TFAccs::build_menus() {
    MainMenu1 = main_menu_bar(this, layout());
    Refresh1 = named_action(MainMenu1, "Refresh1", QStringLiteral("&Refresh"));
    Refresh1->setShortcut(QKeySequence(Qt::Key_F5));
    addAction(Refresh1);
    New1 = named_action(MainMenu1, "New1", QStringLiteral("&New"));
    New1->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    addAction(New1);
    Search1 = named_action(MainMenu1, "Search1", QStringLiteral("&Search"));
    Search1->setShortcut(QKeySequence(QStringLiteral("Ctrl+F")));
    addAction(Search1);
    Export1 = named_action(MainMenu1, "Export1", QStringLiteral("&Export"));
    Options1 = MainMenu1->addMenu(QStringLiteral("&Options"));
    Options1->setObjectName(QStringLiteral("Options1"));
    Dormancy1 = named_action(Options1, "Dormancy1", QStringLiteral("Dormancy"));
    StartFavs1 = named_action(Options1, "StartFavs1", QStringLiteral("Start this list with Favorites"));
    StartRecents1 = named_action(Options1, "StartRecents1", QStringLiteral("Start this list with Recents"));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Select1 = named_action(PopupMenu1, "Select1", QStringLiteral("Select"));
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

    connect(Refresh1, &QAction::triggered, this, &TFAccs::refresh_acc_list);
    connect(New1, &QAction::triggered, this, &TFAccs::do_add);
    connect(Search1, &QAction::triggered, this, &TFAccs::Search1Click);
    connect(Export1, &QAction::triggered, this, [this] { export_to_clipboard(DBGrid1, windowTitle()); });
    connect(Options1, &QMenu::aboutToShow, this, [this] {
        const int n = core_ ? core_->settings.dormant_after : 365;
        Dormancy1->setText(QStringLiteral("Dormant after ") + QString::number(n) + QStringLiteral(" days inactivity"));
    });
    connect(Dormancy1, &QAction::triggered, this, &TFAccs::Dormancy1Click);
    connect(StartFavs1, &QAction::triggered, this, [this] { StartWith1Click(0); });
    connect(StartRecents1, &QAction::triggered, this, [this] { StartWith1Click(1); });
    connect(Select1, &QAction::triggered, this, &TFAccs::OKBtnClick);
    connect(Favorite1, &QAction::triggered, this, &TFAccs::FavoriteClick);
    connect(DefaultMark1, &QAction::triggered, this, &TFAccs::DefaultMarkClick);
    connect(Postings1, &QAction::triggered, this, [this] {
        const int id = current_id();
        if (id > 0) main_hooks().open_postings ? main_hooks().open_postings(id) : not_supported(QStringLiteral("Postings"));
    });
    connect(Details1, &QAction::triggered, this, &TFAccs::DetailsClick);
    connect(CloseAcc1, &QAction::triggered, this, &TFAccs::CloseAccClick);
    connect(Delete1, &QAction::triggered, this, &TFAccs::DeleteClick);
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TFAccs::PopupMenu1Popup);
}

// ---- the current list

void TFAccs::make_current() {
    if (!core_ || !list_) return;
    core_->acclists.cur_list = tag_;
    core_->acclists.cur_type = list_->cur_type();
}

void TFAccs::init(int type) {
    if (!list_) return;
    list_->set_cur_type(type);
    make_current();
    tick_filter(start_filter(*core_, list_code_));
}

AccFilter TFAccs::ticked_filter() const {
    if (FavRB->isChecked()) return AccFilter::Favorites;
    if (DormantRB->isChecked()) return AccFilter::Dormant;
    if (ClosedRB->isChecked()) return AccFilter::Closed;
    if (UnusedRB->isChecked()) return AccFilter::Unused;
    if (AllRB->isChecked()) return AccFilter::All;
    return AccFilter::Recent;
}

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
    if (!core_) return;
    if (picking_) return;  // running as a picker: it ends first
    init(type);
    Search1->setEnabled(true);
    load_acc_list();
    show();
    raise();
    activateWindow();
    DBGrid1->setFocus();
}

bool TFAccs::select_acc(int type, int id) {
    if (type == 0 || !core_) return false;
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

void TFAccs::take_rows() {
    Query1->take(list_.get(), core_ ? core_->run.dormant_date : 0);
    CountLbl->setText(list_->counter_text());
    setWindowTitle(list_->caption());
    const int type = list_->cur_type();
    const bool has_default = default_acc_id(*core_, type) > 0;
    DefaultBtn->setToolTip(default_acc_hint(*core_, type));
    DefaultBtn->setEnabled(has_default);
}

void TFAccs::load_acc_list() {
    if (!core_ || !list_) return;
    list_->set_filter(ticked_filter());
    if (!run_undoable(*core_, [this] { list_->load(); })) {
        Query1->clear();
        return;
    }
    take_rows();
    seek_acc_name();
}

void TFAccs::refresh_acc_list() {
    if (!core_ || !list_) return;
    BusyCursor busy;
    const int keep = current_id();
    const int row = current_row();
    // the row after it, for when the row itself has gone
    const int next = Query1->id_at(row + 1);
    list_->set_filter(ticked_filter());
    if (!run_undoable(*core_, [this] { list_->load(); })) return;
    take_rows();
    if (keep > 0 && posn_at(keep)) return;
    if (next > 0 && posn_at(next)) {
        flash_notice(QStringLiteral("positioning at next"));
        return;
    }
    go_to_row(std::min(row, Query1->rowCount() - 1));
}

int TFAccs::current_row() const {
    const QModelIndex i = DBGrid1->currentIndex();
    return i.isValid() ? i.row() : -1;
}

int TFAccs::current_id() const { return Query1->id_at(current_row()); }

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
    go_to_row(s.row);
    return s.found;
}

bool TFAccs::widen_seek() {
    if (!core_ || !list_) return false;
    list_->set_filter(ticked_filter());
    AccSeek s;
    const AccFilter before = list_->filter();
    if (!run_undoable(*core_, [&] { s = list_->widen_seek(Edit1->text()); })) return false;
    if (list_->filter() != before) {
        tick_filter(list_->filter());
        take_rows();
    }
    go_to_row(s.row);
    return s.found;
}

void TFAccs::scroll_rows(int step) {
    QScrollBar* bar = DBGrid1->verticalScrollBar();
    bar->setValue(bar->value() + step);
}

// ---- picking

void TFAccs::pick_acc_row(int id) {
    if (id <= 0) return;
    if (picking_) {
        select(id);
        return;
    }
    if (main_hooks().open_postings)
        main_hooks().open_postings(id);
    else
        not_supported(QStringLiteral("Postings"));
}

void TFAccs::select(int id) {
    if (!core_) return;
    AccListsState& s = core_->acclists;
    Tacc a;
    bool read = false;
    if (!run_undoable(*core_, [&] { read = read_acc_or_report(*core_, id, a); }) || !read) return;
    s.last_read = a;
    switch (list_code_) {
    case 1: {
        TFChannels* ch = channel_list(*core_);
        ch->selection_flag = true;
        TChannel rec;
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

void TFAccs::take_found_pick() {
    // the find-account picker has read the account (and chosen its channel)
    AccListsState& s = core_->acclists;
    if (list_code_ == 6) s.sel_ctgy = s.last_read;
    if (list_code_ == 4) s.sel_cpty = s.last_read;
    if (picking_)
        accept();
    else
        pick_acc_row(s.last_read.id);
}

void TFAccs::OKBtnClick() { pick_acc_row(current_id()); }

void TFAccs::DefaultBtnClick() {
    if (!core_ || !list_) return;
    const int id = default_acc_id(*core_, list_->cur_type());
    if (id > 0) pick_acc_row(id);
}

void TFAccs::find_from_typing(const QString& text) {
    if (!core_ || !list_) return;
    if (find_acc(*core_, list_->cur_type(), text)) {
        make_current();
        take_found_pick();
        return;
    }
    make_current();
}

void TFAccs::FilterClick(AccFilter f) {
    if (!list_) return;
    list_->set_filter(f);
    load_acc_list();
    Edit1->setFocus();
}

// ---- main menu

void TFAccs::do_add() {
    if (!core_ || !list_) return;
    MainHooks& h = main_hooks();
    if (!h.new_acc) {
        not_supported(QStringLiteral("New account"));
        return;
    }
    const int id = h.new_acc(list_->cur_type(), Edit1->text());
    make_current();
    if (id <= 0) return;
    run_undoable(*core_, [this] { commit_work(*core_); });
    if (picking_) {
        select(id);
        return;
    }
    tick_filter(AccFilter::All);
    load_acc_list();
    if (!posn_at(id)) program_error(QStringLiteral("do_add.posn_at failed"));
    DBGrid1->setFocus();
}

void TFAccs::Search1Click() {
    if (!core_ || !list_) return;
    if (picking_) {
        if (find_acc(*core_, list_->cur_type(), Edit1->text())) {
            make_current();
            take_found_pick();
        } else {
            make_current();
        }
        return;
    }
    const int type = list_->cur_type();
    close();
    acc_text_search(*core_, type);
}

void TFAccs::Dormancy1Click() {
    if (!core_) return;
    int days = core_->settings.dormant_after;
    if (!ask_int(QStringLiteral("Dormant after (days)"), days)) return;
    if (!set_dormant_after(*core_, days)) return;
    set_hints();
    refresh_acc_list();
}

void TFAccs::StartWith1Click(int value) {
    if (!core_ || !list_) return;
    const int c = ask_choice(QStringLiteral("Just for ") + acc_list_type_name(list_->cur_type()) +
                                 QStringLiteral(" or for all account types?"),
                             QStringLiteral("Just this"), QStringLiteral("All acc types"));
    if (c == 1) set_favs_or_recents(*core_, list_code_, value);
    if (c == 2)
        for (int code : {1, 6, 4}) set_favs_or_recents(*core_, code, value);
}

// ---- popup

void TFAccs::open_popup(const QPoint& pos, bool from_keyboard) {
    if (!from_keyboard) {
        const QModelIndex i = DBGrid1->indexAt(pos);
        if (i.isValid()) go_to_row(i.row(), false);
    }
    PopupMenu1Popup();
    popup_on_view(DBGrid1, PopupMenu1, pos, from_keyboard);
}

void TFAccs::PopupMenu1Popup() {
    const AccListRow* r = Query1->row(current_row());
    for (QAction* a : {Select1, Favorite1, DefaultMark1, Postings1, Details1, CloseAcc1, Delete1}) a->setEnabled(r != nullptr);
    Favorite1->setChecked(r && r->fav);
    DefaultMark1->setChecked(r && core_ && default_acc_id(*core_, r->type2) == r->id);
}

void TFAccs::FavoriteClick() {
    const int id = current_id();
    if (!core_ || id <= 0) return;
    bool fav = false;
    bool ok = false;
    if (!run_undoable(*core_, [&] {
            ok = toggle_favorite(*core_, id, fav);
            if (ok) commit_work(*core_);
        }) ||
        !ok)
        return;
    refresh_acc_list();
    if (fav) pick_acc_row(id);
}

void TFAccs::DefaultMarkClick() {
    const AccListRow* r = Query1->row(current_row());
    if (!core_ || !r) return;
    // the default of the row's own type: a pot never becomes the default category
    const int type = r->type2;
    if (default_acc_id(*core_, type) == r->id) {
        if (!ask_ok(QStringLiteral("Unset Default marker for this item?"))) return;
        set_default_acc_id(*core_, type, 0);
    } else {
        if (!ask_ok(QStringLiteral("Make selected item the default for this account type?"))) return;
        set_default_acc_id(*core_, type, r->id);
    }
    const int t = list_->cur_type();
    DefaultBtn->setToolTip(default_acc_hint(*core_, t));
    DefaultBtn->setEnabled(default_acc_id(*core_, t) > 0);
}

void TFAccs::DetailsClick() {
    const int id = current_id();
    if (!core_ || id <= 0) return;
    MainHooks& h = main_hooks();
    if (!h.acc_details) {
        not_supported(QStringLiteral("Account details"));
        return;
    }
    const bool changed = h.acc_details(id);
    if (!changed) return;
    make_current();
    refresh_acc_list();
}

void TFAccs::CloseAccClick() {
    const int id = current_id();
    if (!core_ || id <= 0) return;
    bool closed = false;
    run_undoable(*core_, [&] {
        Tacc a;
        if (!read_acc_or_report(*core_, id, a)) return;
        closed = close_account(*core_, a, list_->ccy());
        if (closed) commit_work(*core_);
    });
    if (closed) refresh_acc_list();
}

void TFAccs::DeleteClick() {
    const int id = current_id();
    if (!core_ || id <= 0) return;
    bool deleted = false;
    run_undoable(*core_, [&] {
        deleted = delete_acc(*core_, id);
        if (deleted) commit_work(*core_);
    });
    if (deleted) refresh_acc_list();
}

// ---- events

void TFAccs::set_hints() {
    const int n = core_ ? core_->settings.dormant_after : 365;
    RecentRB->setToolTip(QStringLiteral("Opened or posted within the last ") + QString::number(n) + QStringLiteral(" days"));
    DormantRB->setToolTip(QStringLiteral("Last posted more than ") + QString::number(n) + QStringLiteral(" days") +
                          QStringLiteral(" ago"));
    DBGrid1->setToolTip(core_ && core_->settings.one_click_select ? one_click_hint() : QString());
}

void TFAccs::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    set_hints();
}

void TFAccs::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) make_current();
}

bool TFAccs::eventFilter(QObject* o, QEvent* e) {
    QPoint pos;
    bool from_keyboard = false;
    if (view_context_menu(DBGrid1, o, e, pos, from_keyboard)) {
        open_popup(pos, from_keyboard);
        return true;
    }
    if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    if (o == DBGrid1) {
        switch (k->key()) {
        case Qt::Key_Escape: reject(); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: OKBtnClick(); return true;
        default: break;
        }
        if (printable_key(k)) {
            find_from_typing(k->text());
            return true;
        }
    } else if (o == Edit1) {
        switch (k->key()) {
        case Qt::Key_Up: go_to_row(std::max(current_row() - 1, 0), false); return true;
        case Qt::Key_Down: go_to_row(std::min(current_row() + 1, Query1->rowCount() - 1), false); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: OKBtnClick(); return true;
        default: break;
        }
    }
    return QDialog::eventFilter(o, e);
}

// ---- the list operations

TFAccs* acc_list_window(Core& core, int type) {
    const int tag = acc_list_tag(type);
    if (tag == 0) return nullptr;
    TFAccs*& slot = slot_of_tag(tag);
    if (!slot) new TFAccs(tag, acc_list_code(type));  // made at start-up in the program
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
        if (!select_acc(*c, type2)) return false;
        id = c->acclists.last_read.id;
        return id > 0;
    };
}

}  // namespace mintor::forms
