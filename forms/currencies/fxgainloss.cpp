/*
 * Runs the modal dialog that posts an FX gain or loss. post shows the date and amount it is given,
 * both read-only, plus the internal account taken from the core's settings, then waits. The only
 * input is the account. CtgyBtnClick picks it when the "..." button is clicked, or on a left click
 * on the account box caught by eventFilter. OKBtnClick posts through the core and commits, and
 * post then returns the new transaction's id, or 0 when none was posted. One instance, reached
 * through fx_gain_loss_dialog, is reused.
 */
#include "forms/currencies/fxgainloss.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/db/transactions.h"
#include "core/posting/fx_gainloss.h"
#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "forms/common/dialog_buttons.h"
#include "forms/common/acc_chooser.h"
#include "forms/common/mydbgridb.h"
#include "forms/common/named_widget.h"
#include "forms/common/placement.h"
#include "forms/common/window_life.h"
#include "forms/main/fcore.h"
#include "forms/main/mainhooks.h"
#include "qwellib/amounts.h"
#include "qwellib/dialogs.h"

namespace mintor::forms {

using namespace qwel;

// Only the first dialog constructed sets this, and only its destructor clears it.
TFfxgainloss* Ffxgainloss = nullptr;

TFfxgainloss::TFfxgainloss(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Ffxgainloss"));
    setWindowTitle(QStringLiteral("Post FX Gain/Loss"));

    DateBx = named_widget<QLineEdit>(this, "DateBx");
    DateBx->setReadOnly(true);
    DateBx->setFocusPolicy(Qt::NoFocus);
    AmtBx = named_widget<QLineEdit>(this, "AmtBx");
    AmtBx->setReadOnly(true);
    AmtBx->setFocusPolicy(Qt::NoFocus);
    AmtBx->setAlignment(Qt::AlignRight);
    AmtBx->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    AmtBx->setToolTip(QStringLiteral("positive = Gain, negative = Loss"));
    CtgyBx = named_widget<QLineEdit>(this, "CtgyBx");
    CtgyBx->setReadOnly(true);
    CtgyBx->setFocusPolicy(Qt::NoFocus);
    CtgyBx->setToolTip(QStringLiteral("Click to choose the Internal Account for the FX Gain/Loss"));
    CtgyBx->setMinimumWidth(CtgyBx->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 20);
    // The filter lets a click on the read-only account box open the chooser, just as the button
    // does.
    CtgyBx->installEventFilter(this);
    CtgyBtn = named_widget<QToolButton>(this, "CtgyBtn");
    CtgyBtn->setText(QStringLiteral("..."));
    CtgyBtn->setToolTip(CtgyBx->toolTip());
    auto* ctgy_row = new QHBoxLayout;
    ctgy_row->addWidget(CtgyBx, 1);
    ctgy_row->addWidget(CtgyBtn);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Date"), DateBx);
    form->addRow(QStringLiteral("Amount"), AmtBx);
    form->addRow(QStringLiteral("Internal account"), ctgy_row);

    const DialogButtons buttons = ok_cancel_buttons(this);
    OKBtn = buttons.ok;
    CancelBtn = buttons.cancel;

    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addStretch();
    top->addWidget(buttons.box);

    // The three read-only boxes take no focus, so the tab order only has to chain the button, OK
    // and Cancel.
    setTabOrder(CtgyBtn, OKBtn);
    setTabOrder(OKBtn, CancelBtn);

    connect(OKBtn, &QPushButton::clicked, this, &TFfxgainloss::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(CtgyBtn, &QToolButton::clicked, this, &TFfxgainloss::CtgyBtnClick);

    life_ = std::make_unique<WindowLife>(this, false);
    if (!Ffxgainloss) Ffxgainloss = this;
}

TFfxgainloss::~TFfxgainloss() {
    if (Ffxgainloss == this) Ffxgainloss = nullptr;
}

Core* TFfxgainloss::core() const { return core_ ? core_ : app_core(); }

void TFfxgainloss::set_account(int id) {
    Core* c = core();
    Tacc acc;
    // An id of 0 or less, or one the core cannot read, leaves no account: account_id_ becomes 0,
    // which is what OK then hands to post_fx_gainloss.
    if (c && id > 0 && read_acc(*c, id, acc)) {
        account_id_ = id;
        CtgyBx->setText(acc.name);
    } else {
        account_id_ = 0;
        CtgyBx->clear();
    }
}

int TFfxgainloss::post(Date date, qint64 amount) {
    Core* c = core();
    if (!c) return 0;
    date_ = date;
    amount_ = amount;
    // This is reset on each call so that a cancel returns 0 rather than the id from an earlier
    // post.
    posted_ = 0;
    DateBx->setText(format_date(date));
    AmtBx->setText(format_amount(amount));
    // The dialog starts on the account stored in the settings. Focus goes to OK when that account
    // exists, and to the "..." button otherwise.
    set_account(c->settings.fx_gain_loss_ctgy);
    (account_id_ > 0 ? static_cast<QWidget*>(OKBtn) : CtgyBtn)->setFocus();
    adjustSize();
    show_modal_near_pointer(this);
    // posted_ is set only by OKBtnClick, just before it accepts.
    return posted_;
}

void TFfxgainloss::OKBtnClick() {
    Core* c = core();
    if (!c) return;
    const int id = post_fx_gainloss(*c, date_, amount_, account_id_);
    if (id == 0) return;  // declined or refused (and said why): the dialog stays open
    // The commit comes before accept, so the posting is saved by the time post returns its id.
    commit_work(*c);
    posted_ = id;
    accept();
}

void TFfxgainloss::CtgyBtnClick() {
    Core* c = core();
    if (!c) return;
    // id starts as the current account, and whatever comes back goes through set_account, so it is
    // checked again.
    int id = account_id_;
    // The hook is asked only for kTypeCategory accounts, while the fallback list also offers
    // kTypePot.
    MainHooks& h = main_hooks();
    // the account pickers when the program has them, else a plain list of the internal accounts
    const bool picked = h.pick_account ? h.pick_account(kTypeCategory, id)
                                       : choose_account(*c, QStringLiteral("FX Gain/Loss account"),
                                                        {kTypeCategory, kTypePot}, id);
    // A cancelled choice leaves the account as it was.
    if (picked) set_account(id);
}

bool TFfxgainloss::eventFilter(QObject* o, QEvent* e) {
    // The filter reacts to the release rather than the press, and only for the left button.
    // Returning true keeps the box from handling the click itself.
    if (o == CtgyBx && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        CtgyBtnClick();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

TFfxgainloss* fx_gain_loss_dialog(Core& core) {
    // The constructor stores itself in Ffxgainloss, so the pointer returned by new need not be
    // kept.
    if (!Ffxgainloss) new TFfxgainloss;  // made at start-up in the program; here for callers without it
    Ffxgainloss->attach_core(&core);
    return Ffxgainloss;
}

int post_fx_gain_loss(Core& core, Date date, qint64 amount) { return fx_gain_loss_dialog(core)->post(date, amount); }

}  // namespace mintor::forms
