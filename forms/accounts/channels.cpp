/*
 * Shows the channels of one external account. The window serves two uses. As a modal chooser,
 * choose_channel gives the picked channel's record; as a plain list, show_channels shows it
 * without blocking. take_account sets the account, ticks a direction item and updates the
 * captions. load_rows then lists that account's channels, filtered by the core's exclude-closed
 * setting and filter_direction. choosing_ is true only while the modal exec runs, and OK, Cancel
 * and a single click check it to decide between accept/reject and close. Popup actions and New
 * commit their work and reload. One window is shared through FChannels, which channel_list creates
 * when needed.
 */
#include "forms/accounts/channels.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/db/transactions.h"
#include "core/store/acctypes.h"
#include "forms/common/dialog_buttons.h"
#include "forms/common/named_action.h"
#include "forms/common/named_widget.h"
#include "forms/common/run_hook.h"
#include "forms/main/fcore.h"
#include "forms/main/mainhooks.h"
#include "qwellib/dialogs.h"

namespace mintor::forms {

using namespace qwel;

TFChannels* FChannels = nullptr;

namespace {

// The hint of the lists that a single click drills down or picks.
QString one_click_hint(const Core* core) {
    // No tooltip when there is no core or one-click select is off.
    if (!core || !core->settings.one_click_select) return QString();
    return QStringLiteral("One-click select : click once for drill-down / postings");
}

}  // namespace

int fill_channel_box(Core& core, int acc_id, QComboBox* box) {
    box->clear();
    // Each item stores its channel number as item data, in the order channel_box_items gives them.
    for (const ChannelItem& i : channel_box_items(core, acc_id)) box->addItem(i.text, i.chnum);
    box->setCurrentIndex(0);
    return box->count();
}

TFChannels::TFChannels(QWidget* parent)
    : ListWindow("FChannels", QStringLiteral("Channels"), {{QStringLiteral("Channel")}}, QSize(300, 340), parent,
                 "ListBox1") {
    // The grid has a single column and serves as the list box, so its header is hidden.
    ListBox1 = DBGrid1;
    ListBox1->horizontalHeader()->hide();
    ListBox1->setShowGrid(false);
    ListBox1->setMinimumWidth(220);
    New1 = menu_item("New1", QStringLiteral("&New"));
    Filter1 = menu_menu("Filter1", QStringLiteral("&Filter"));
    ExcludeClosed1 = named_action(Filter1, "ExcludeClosed1", QStringLiteral("Exclude closed channels"));
    ExcludeClosed1->setCheckable(true);
    Filter1->addSeparator();
    JustPayt1 = named_action(Filter1, "JustPayt1", QStringLiteral("Just Payment channels"));
    JustRcpt1 = named_action(Filter1, "JustRcpt1", QStringLiteral("Just Receipt channels"));
    PaytRcpt1 = named_action(Filter1, "PaytRcpt1", QStringLiteral("Payment && Receipt channels"));
    one_ticked_of(this, {JustPayt1, JustRcpt1, PaytRcpt1}, PaytRcpt1);

    auto* acc_row = new QHBoxLayout;
    Label1 = named_widget<QLabel>(this, "Label1");
    Label1->setToolTip(QStringLiteral("this is the External Account whose channels are listed"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    AccBtn = named_widget<QToolButton>(this, "AccBtn");
    AccBtn->setText(QStringLiteral("..."));
    AccBtn->setToolTip(QStringLiteral("View account details"));
    acc_row->addWidget(Label1, 1);
    acc_row->addWidget(AccBtn);
    insert_above_grid(acc_row);

    const DialogButtons buttons = ok_cancel_buttons(this);
    OKBtn = buttons.ok;
    CancelBtn = buttons.cancel;
    top_layout()->addWidget(buttons.box);

    ViewChannel1 = popup_item("ViewChannel1", QStringLiteral("View Channel details"));
    CloseChannel1 = popup_item("CloseChannel1", QStringLiteral("Close channel"));
    DeleteChannel1 = popup_item("DeleteChannel1", QStringLiteral("Delete Channel"));
    set_choose([this] { OKBtnClick(); });

    connect(OKBtn, &QPushButton::clicked, this, &TFChannels::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TFChannels::CancelBtnClick);
    connect(New1, &QAction::triggered, this, &TFChannels::New1Click);
    connect(ExcludeClosed1, &QAction::triggered, this, [this](bool on) {
        // Exclude-closed is kept in the core's settings rather than the window, and showEvent
        // reads it back.
        if (Core* c = core()) c->settings.exclude_closed_channels = on;
        set_channel_captions();
        refresh();
    });
    // Each direction item changes what filter_direction returns, so captions and rows are redone.
    for (QAction* a : {JustPayt1, JustRcpt1, PaytRcpt1}) {
        connect(a, &QAction::triggered, this, [this] {
            set_channel_captions();
            refresh();
        });
    }
    connect(ListBox1, &QTableView::clicked, this, [this] {
        // a single click picks only in the chooser: in the plain list it selects
        if (choosing_ && core() && core()->settings.one_click_select) OKBtnClick();
    });
    connect(AccBtn, &QToolButton::clicked, this, [this] {
        // Only when an account has been taken (id 1 or more).
        if (acc_.id >= 1) call_hook(main_hooks().acc_details, QStringLiteral("Account details"), acc_.id);
    });
    connect(ViewChannel1, &QAction::triggered, this, [this] {
        if (Core* c = core()) view_channel(*c, current_chnum());
    });
    // Both go through popup_action, which commits and refreshes only when the operation succeeds.
    connect(CloseChannel1, &QAction::triggered, this, [this] { popup_action(&close_channel); });
    connect(DeleteChannel1, &QAction::triggered, this, [this] { popup_action(&delete_channel); });

    if (!FChannels) FChannels = this;
}

TFChannels::~TFChannels() {
    if (FChannels == this) FChannels = nullptr;
}

QChar TFChannels::filter_direction() const {
    // Receipt is checked before Payment; neither ticked gives 'X', both directions.
    if (JustRcpt1->isChecked()) return QLatin1Char('R');
    if (JustPayt1->isChecked()) return QLatin1Char('P');
    return QLatin1Char('X');
}

void TFChannels::tick_direction(QChar direction) {
    // Any other value, 'X' included, ticks the combined item.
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
    // For example, exclude-closed off with Payment ticked gives the menu title "&FILTER" and the
    // window title "Payment channels".
    Filter1->setTitle(excluding || d != QLatin1Char('X') ? QStringLiteral("&FILTER") : QStringLiteral("&Filter"));
    if (d == QLatin1Char('P'))
        setWindowTitle(QStringLiteral("Payment c") + QStringLiteral("hannels"));
    else if (d == QLatin1Char('R'))
        setWindowTitle(QStringLiteral("Receipt c") + QStringLiteral("hannels"));
    else
        setWindowTitle(QStringLiteral("C") + QStringLiteral("hannels"));
}

bool TFChannels::load_rows(Core& c, RowsData& rows) {
    // With no account yet the list is empty, and the load still counts as successful.
    if (acc_.id < 1) return true;
    for (const ChannelItem& i : channel_list_items(c, acc_.id, c.settings.exclude_closed_channels, filter_direction()))
        rows.add(i.chnum, {i.text}, i.closed);
    return true;
}

void TFChannels::take_account(const Tacc& acc, QChar direction) {
    acc_ = acc;
    Label1->setText(acc.name);
    tick_direction(direction);
    set_channel_captions();
}

bool TFChannels::choose_channel(const Tacc& acc, QChar direction, TChannel& rec) {
    // rec is reset first, so every false return leaves a fresh record.
    init_channel(rec);
    Core* c = core();
    if (!c || acc.type2 != kTypeExternal) return false;
    take_account(acc, direction);
    if (isVisible()) hide();  // shown as a plain list: the chooser runs modally
    reload();
    // selection_flag set means true with the fresh record and no window shown. Clear means it is
    // set now and the empty list is shown this once.
    if (Query1->rowCount() <= 1) {  // "< no channel >" alone
        if (selection_flag) return true;
        selection_flag = true;
    }
    // The first row is made current so that OK straight away picks it.
    go_to_grid_row(ListBox1, 0);
    ListBox1->setFocus();
    // choosing_ wraps exec so OK, Cancel and the single click accept or reject instead of closing.
    choosing_ = true;
    const int result = exec();
    choosing_ = false;
    if (result != QDialog::Accepted) return false;
    const int chnum = current_chnum();
    // A number of 0 or less is the no-channel row: true with the fresh record.
    if (chnum <= 0) return true;
    if (!read_channel(*c, chnum, rec)) {
        init_channel(rec);
        return false;
    }
    return true;
}

void TFChannels::show_channels(const Tacc& acc) {
    if (acc.type2 != kTypeExternal) return;
    // The plain list starts with all directions.
    take_account(acc, QLatin1Char('X'));
    reload();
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
    // 0 or less means the details dialog was cancelled or refused, and nothing is committed.
    const int n = new_channel(*c, acc_.id);
    if (n <= 0) return;
    commit_work(*c);
    // all directions, so that the new channel shows whatever its type
    tick_direction(QLatin1Char('X'));
    set_channel_captions();
    // The new channel's number is passed to reload.
    reload(n);
}

void TFChannels::updateActions() {
    // The no-channel row (number 0) and an empty list disable all three items.
    const bool channel = current_chnum() > 0;
    for (QAction* a : {ViewChannel1, CloseChannel1, DeleteChannel1}) a->setEnabled(channel);
}

// op is close_channel or delete_channel, each taking the core and the channel number.
void TFChannels::popup_action(bool (*op)(Core&, int)) {
    Core* c = core();
    const int chnum = current_chnum();
    if (!c || chnum < 1) return;
    if (!op(*c, chnum)) return;
    commit_work(*c);
    refresh();
}

void TFChannels::showEvent(QShowEvent* e) {
    ListWindow::showEvent(e);
    const Core* c = core();
    // The tooltip and the exclude-closed tick are re-read on each show, since the setting can
    // change while the window is hidden.
    ListBox1->setToolTip(one_click_hint(c));
    ExcludeClosed1->setChecked(c && c->settings.exclude_closed_channels);
    set_channel_captions();
}

TFChannels* channel_list(Core& core) {
    // The constructor registers itself in FChannels when it is null, which the next line relies
    // on.
    if (!FChannels) new TFChannels;  // made at start-up in the program; here for callers without it
    FChannels->attach_core(&core);
    // Keeps the channel details dialog, when it exists, on the same core.
    if (FChDets) FChDets->attach_core(&core);
    return FChannels;
}

bool choose_channel(Core& core, const Tacc& acc, QChar direction, TChannel& rec) {
    return channel_list(core)->choose_channel(acc, direction, rec);
}

void show_channels(Core& core, const Tacc& acc) { channel_list(core)->show_channels(acc); }

}  // namespace mintor::forms
