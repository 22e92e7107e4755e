#include "forms/accounts/channels.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/db/transactions.h"
#include "core/store/acctypes.h"
#include "forms/common/mydbgridb.h"
#include "forms/common/named_action.h"
#include "forms/main/fcore.h"
#include "forms/main/mainhooks.h"
#include "qwellib/dialogs.h"

namespace mintor::forms {

using namespace qwel;

TFChannels* FChannels = nullptr;

namespace {

// The hint of the lists that a single click drills down or picks.
QString one_click_hint(const Core* core) {
    if (!core || !core->settings.one_click_select) return QString();
    return QStringLiteral("One-click select : click once for drill-down / postings");
}

int item_chnum(const QListWidgetItem* item) { return item ? item->data(Qt::UserRole).toInt() : 0; }

// Forwards context-menu events of the list (mouse on the viewport, keyboard on the list).
class PopupFilter : public QObject {
public:
    explicit PopupFilter(TFChannels* form) : QObject(form), form_(form) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::ContextMenu) return false;
        auto* ce = static_cast<QContextMenuEvent*>(e);
        QPoint pos = ce->pos();
        if (o == form_->ListBox1) pos = form_->ListBox1->viewport()->mapFrom(form_->ListBox1, pos);
        form_->open_popup(pos, ce->reason() == QContextMenuEvent::Keyboard);
        return true;
    }

private:
    TFChannels* form_;
};

}  // namespace

int fill_channel_list(Core& core, int acc_id, QListWidget* list, bool open_only, QChar direction) {
    list->clear();
    const std::vector<ChannelItem> items = channel_list_items(core, acc_id, open_only, direction);
    for (const ChannelItem& i : items) {
        auto* item = new QListWidgetItem(i.text, list);
        item->setData(Qt::UserRole, i.chnum);
        if (i.closed) item->setForeground(list->palette().color(QPalette::Disabled, QPalette::Text));
    }
    return int(items.size()) - 1;
}

int fill_channel_box(Core& core, int acc_id, QComboBox* box) {
    box->clear();
    for (const ChannelItem& i : channel_box_items(core, acc_id)) box->addItem(i.text, i.chnum);
    box->setCurrentIndex(0);
    return box->count();
}

TFChannels::TFChannels(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FChannels"));
    setWindowTitle(QStringLiteral("Channels"));

    auto* top = new QVBoxLayout(this);
    MainMenu1 = main_menu_bar(this, top);
    Close1 = named_action(MainMenu1, "Close1", QStringLiteral("&Close"));
    Refresh1 = named_action(MainMenu1, "Refresh1", QStringLiteral("&Refresh"));
    Refresh1->setShortcut(QKeySequence(Qt::Key_F5));
    New1 = named_action(MainMenu1, "New1", QStringLiteral("&New"));
    Filter1 = MainMenu1->addMenu(QStringLiteral("&Filter"));
    Filter1->setObjectName(QStringLiteral("Filter1"));
    ExcludeClosed1 = named_action(Filter1, "ExcludeClosed1", QStringLiteral("Exclude closed channels"));
    ExcludeClosed1->setCheckable(true);
    Filter1->addSeparator();
    JustPayt1 = named_action(Filter1, "JustPayt1", QStringLiteral("Just Payment channels"));
    JustRcpt1 = named_action(Filter1, "JustRcpt1", QStringLiteral("Just Receipt channels"));
    PaytRcpt1 = named_action(Filter1, "PaytRcpt1", QStringLiteral("Payment && Receipt channels"));
    one_ticked_of(this, {JustPayt1, JustRcpt1, PaytRcpt1}, PaytRcpt1);

    auto* acc_row = new QHBoxLayout;
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setToolTip(QStringLiteral("this is the External Account whose channels are listed"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    AccBtn = new QToolButton(this);
    AccBtn->setObjectName(QStringLiteral("AccBtn"));
    AccBtn->setText(QStringLiteral("..."));
    AccBtn->setToolTip(QStringLiteral("View account details"));
    acc_row->addWidget(Label1, 1);
    acc_row->addWidget(AccBtn);
    top->addLayout(acc_row);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setMinimumWidth(220);
    auto* filter = new PopupFilter(this);
    ListBox1->installEventFilter(filter);
    ListBox1->viewport()->installEventFilter(filter);
    top->addWidget(ListBox1, 1);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    top->addLayout(buttons);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    ViewChannel1 = named_action(PopupMenu1, "ViewChannel1", QStringLiteral("View Channel details"));
    CloseChannel1 = named_action(PopupMenu1, "CloseChannel1", QStringLiteral("Close channel"));
    DeleteChannel1 = named_action(PopupMenu1, "DeleteChannel1", QStringLiteral("Delete Channel"));

    connect(OKBtn, &QPushButton::clicked, this, &TFChannels::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TFChannels::CancelBtnClick);
    connect(Close1, &QAction::triggered, this, &QDialog::reject);
    connect(Refresh1, &QAction::triggered, this, &TFChannels::refresh_channels);
    connect(New1, &QAction::triggered, this, &TFChannels::New1Click);
    connect(ExcludeClosed1, &QAction::triggered, this, [this](bool on) {
        if (Core* c = core()) c->settings.exclude_closed_channels = on;
        set_channel_captions();
        refresh_channels();
    });
    for (QAction* a : {JustPayt1, JustRcpt1, PaytRcpt1}) {
        connect(a, &QAction::triggered, this, [this] {
            set_channel_captions();
            refresh_channels();
        });
    }
    connect(ListBox1, &QListWidget::itemClicked, this, [this] {
        // a single click picks only in the chooser: in the plain list it selects
        if (!loading && choosing_ && core() && core()->settings.one_click_select) OKBtnClick();
    });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] {
        if (!loading) OKBtnClick();
    });
    connect(AccBtn, &QToolButton::clicked, this, [this] {
        if (acc_.id < 1) return;
        if (main_hooks().acc_details)
            main_hooks().acc_details(acc_.id);
        else
            not_supported(QStringLiteral("Account details"));
    });
    connect(ViewChannel1, &QAction::triggered, this, [this] {
        if (Core* c = core()) view_channel(*c, current_chnum);
    });
    connect(CloseChannel1, &QAction::triggered, this, [this] { popup_action(&close_channel); });
    connect(DeleteChannel1, &QAction::triggered, this, [this] { popup_action(&delete_channel); });

    resize(300, 340);
    if (forms_ini_open()) restore_form_geometry(this);
    // a window of one ledger's channels closes when the ledger changes
    register_closable_form(this);
    if (!FChannels) FChannels = this;
}

TFChannels::~TFChannels() {
    unregister_closable_form(this);
    if (forms_ini_open()) save_form_geometry(this);
    if (FChannels == this) FChannels = nullptr;
}

Core* TFChannels::core() const { return core_ ? core_ : app_core(); }

QChar TFChannels::filter_direction() const {
    if (JustRcpt1->isChecked()) return QLatin1Char('R');
    if (JustPayt1->isChecked()) return QLatin1Char('P');
    return QLatin1Char('X');
}

void TFChannels::tick_direction(QChar direction) {
    if (direction == QLatin1Char('P'))
        JustPayt1->setChecked(true);
    else if (direction == QLatin1Char('R'))
        JustRcpt1->setChecked(true);
    else
        PaytRcpt1->setChecked(true);
}

void TFChannels::set_channel_captions() {
    const Core* c = core();
    const bool excluding = c && c->settings.exclude_closed_channels;
    const QChar d = filter_direction();
    Filter1->setTitle(excluding || d != QLatin1Char('X') ? QStringLiteral("&FILTER") : QStringLiteral("&Filter"));
    if (d == QLatin1Char('P'))
        setWindowTitle(QStringLiteral("Payment c") + QStringLiteral("hannels"));
    else if (d == QLatin1Char('R'))
        setWindowTitle(QStringLiteral("Receipt c") + QStringLiteral("hannels"));
    else
        setWindowTitle(QStringLiteral("C") + QStringLiteral("hannels"));
}

void TFChannels::fill(QChar direction) {
    Core* c = core();
    if (!c) return;
    loading = true;
    fill_channel_list(*c, acc_.id, ListBox1, c->settings.exclude_closed_channels, direction);
    loading = false;
}

void TFChannels::refresh_channels() {
    const int keep = item_chnum(ListBox1->currentItem());
    fill(filter_direction());
    for (int i = 0; i < ListBox1->count(); ++i) {
        if (item_chnum(ListBox1->item(i)) == keep) ListBox1->setCurrentRow(i);
    }
}

void TFChannels::take_account(const Tacc& acc, QChar direction) {
    acc_ = acc;
    Label1->setText(acc.name);
    tick_direction(direction);
    set_channel_captions();
}

bool TFChannels::choose_channel(const Tacc& acc, QChar direction, TChannel& rec) {
    init_channel(rec);
    Core* c = core();
    if (!c || acc.type2 != kTypeExternal) return false;
    take_account(acc, direction);
    loading = true;
    const int n = fill_channel_list(*c, acc.id, ListBox1, c->settings.exclude_closed_channels, direction);
    loading = false;
    if (n == 0) {
        if (selection_flag) return true;
        selection_flag = true;
    }
    ListBox1->setCurrentRow(0);
    ListBox1->setFocus();
    if (isVisible()) hide();  // shown as a plain list: the chooser runs modally
    choosing_ = true;
    const int result = exec();
    choosing_ = false;
    if (result != QDialog::Accepted) return false;
    QListWidgetItem* item = ListBox1->currentItem();
    if (ListBox1->count() == 0 || !item || !item->isSelected() || item_chnum(item) <= 0) return true;
    if (!read_channel(*c, item_chnum(item), rec)) {
        init_channel(rec);
        return false;
    }
    return true;
}

void TFChannels::show_channels(const Tacc& acc) {
    if (acc.type2 != kTypeExternal) return;
    take_account(acc, QLatin1Char('X'));
    fill(QLatin1Char('X'));
    show();
    raise();
    activateWindow();
}

void TFChannels::OKBtnClick() {
    if (choosing_)
        accept();
    else
        close();
}

void TFChannels::CancelBtnClick() {
    if (choosing_)
        reject();
    else
        close();
}

void TFChannels::New1Click() {
    Core* c = core();
    if (!c || acc_.id < 1) return;
    const int n = new_channel(*c, acc_.id);
    if (n <= 0) return;
    commit_work(*c);
    // all directions, so that the new channel shows whatever its type
    tick_direction(QLatin1Char('X'));
    set_channel_captions();
    fill(QLatin1Char('X'));
    for (int i = 0; i < ListBox1->count(); ++i) {
        if (item_chnum(ListBox1->item(i)) == n) ListBox1->setCurrentRow(i);
    }
}

void TFChannels::open_popup(const QPoint& pos, bool from_keyboard) {
    QListWidgetItem* item = from_keyboard ? ListBox1->currentItem() : ListBox1->itemAt(pos);
    if (item) ListBox1->setCurrentItem(item);
    current_chnum = item_chnum(item);
    const bool channel = current_chnum > 0;
    for (QAction* a : {ViewChannel1, CloseChannel1, DeleteChannel1}) a->setEnabled(channel);
    QPoint at = pos;
    if (from_keyboard && item) at = ListBox1->visualItemRect(item).bottomLeft();
    PopupMenu1->popup(ListBox1->viewport()->mapToGlobal(at));
}

void TFChannels::popup_action(bool (*op)(Core&, int)) {
    Core* c = core();
    if (!c || current_chnum < 1) return;
    if (!op(*c, current_chnum)) return;
    commit_work(*c);
    refresh_channels();
}

void TFChannels::details_changed(int acc_id) {
    if (isVisible() && acc_id == acc_.id) refresh_channels();
}

void TFChannels::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (FChDets) connect(FChDets, &TFChDets::channels_changed, this, &TFChannels::details_changed, Qt::UniqueConnection);
    const Core* c = core();
    ListBox1->setToolTip(one_click_hint(c));
    ExcludeClosed1->setChecked(c && c->settings.exclude_closed_channels);
    set_channel_captions();
}

TFChannels* channel_list(Core& core) {
    if (!FChannels) new TFChannels;  // made at start-up in the program; here for callers without it
    FChannels->attach_core(&core);
    if (FChDets) FChDets->attach_core(&core);
    return FChannels;
}

bool choose_channel(Core& core, const Tacc& acc, QChar direction, TChannel& rec) {
    return channel_list(core)->choose_channel(acc, direction, rec);
}

void show_channels(Core& core, const Tacc& acc) { channel_list(core)->show_channels(acc); }

}  // namespace mintor::forms
