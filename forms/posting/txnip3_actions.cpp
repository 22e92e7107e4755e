// TFtxnip3: what the form does while the user fills it in — the type and its lay-out, the
// plus/minus button, account boxes and channels, currencies, dates, the Repeat, Cashback and
// Split pages, the FX buttons, the description recall and the Enter key.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include "core/accounts/cpty_save.h"
#include "core/db/sql.h"
#include "core/db/transactions.h"
#include "core/db/undo.h"
#include "core/posting/cpty_last_txn.h"
#include "core/posting/txn_slots.h"
#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "core/store/channels.h"
#include "core/store/rates.h"
#include "forms/accounts/acc_pick.h"
#include "forms/accounts/channels.h"
#include "forms/main/mainhooks.h"
#include "forms/posting/acc_box.h"
#include "forms/posting/txnip3.h"
#include "qwellib/amounts.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor::forms {

using namespace qwel;

namespace {

// The account types both split boxes accept (set at the end of connect_handlers), so either half
// of a split can only go to a category or a pot.
const std::vector<int> kInternalTypes{kTypeCategory, kTypePot};

}  // namespace

void TFtxnip3::connect_handlers() {
    // The check "on && !filling_" is needed because toggled fires for the button turned off as
    // well as the one turned on. It keeps only the newly checked button reacting, and none at all
    // while code that fills the form sets filling_.
    for (QRadioButton* b : {PaymentRB, ReceiptRB, TransferRB, ExternalRB, InternalRB})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on && !filling_) type_clicked();
        });
    // FX has its own handler because fx_clicked may first switch the home currency to the base
    // currency before the lay-out is redone.
    connect(FxRB, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !filling_) fx_clicked();
    });
    // Buy and Sell change only captions, labels and the channel direction, not the slots, so a
    // relayout is all they need.
    for (QRadioButton* b : {BuyRB, SellRB})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on && !filling_) relayout();
        });
    connect(PlusMinusBtn, &QPushButton::clicked, this, &TFtxnip3::PlusMinusBtnClick);
    connect(CcyLbl, &QPushButton::clicked, this, &TFtxnip3::pick_ccy);
    connect(FxCcyLbl, &QPushButton::clicked, this, &TFtxnip3::pick_fx_ccy);
    connect(ExtChBtn, &QToolButton::clicked, this, &TFtxnip3::choose_ext_channel);
    connect(FxChBtn, &QToolButton::clicked, this, &TFtxnip3::choose_fx_channel);
    connect(ProviderBtn, &QToolButton::clicked, this, &TFtxnip3::provider_click);
    connect(ActualPrevBtn, &QToolButton::clicked, this, [this] { step_date(ActualEd, ActualCB, -1); });
    connect(ActualNextBtn, &QToolButton::clicked, this, [this] { step_date(ActualEd, ActualCB, 1); });
    connect(ActualCalBtn, &QToolButton::clicked, this, [this] { calendar(ActualEd, ActualCB); });
    connect(PostingPrevBtn, &QToolButton::clicked, this, [this] { step_date(PostingEd, PostingCB, -1); });
    connect(PostingNextBtn, &QToolButton::clicked, this, [this] { step_date(PostingEd, PostingCB, 1); });
    connect(PostingCalBtn, &QToolButton::clicked, this, [this] { calendar(PostingEd, PostingCB); });
    // Unticking the actual date disables its editor and buttons. The repeat start follows the
    // actual date here and, on every text change, through the handler below.
    connect(ActualCB, &QCheckBox::toggled, this, [this](bool on) {
        for (QWidget* w : {static_cast<QWidget*>(ActualEd), static_cast<QWidget*>(ActualPrevBtn),
                           static_cast<QWidget*>(ActualNextBtn), static_cast<QWidget*>(ActualCalBtn)})
            w->setEnabled(on);
        if (!filling_) RptFromEd->setText(ActualEd->text());
    });
    // A posting date that is ticked while its box is empty starts from the actual date rather than
    // blank.
    connect(PostingCB, &QCheckBox::toggled, this, [this](bool on) {
        PostingEd->setEnabled(on);
        if (on && !filling_ && PostingEd->text().trimmed().isEmpty()) PostingEd->setText(ActualEd->text());
    });
    connect(ActualEd, &QLineEdit::textChanged, this, [this](const QString& t) { RptFromEd->setText(t); });
    connect(DescClearBtn, &QToolButton::clicked, this, [this] { DescEd->clear(); });
    connect(DescRecallBtn, &QToolButton::clicked, this, &TFtxnip3::DescRecallBtnClick);
    connect(RepeatCB, &QCheckBox::toggled, this, &TFtxnip3::repeat_toggled);
    connect(CashbackCB, &QCheckBox::toggled, this, &TFtxnip3::cashback_toggled);
    connect(SplitCB, &QCheckBox::toggled, this, &TFtxnip3::split_toggled);
    connect(CalculateBtn, &QPushButton::clicked, this, &TFtxnip3::CalculateBtnClick);
    connect(UseBtn, &QPushButton::clicked, this, &TFtxnip3::UseBtnClick);
    connect(CalcFgnBtn, &QPushButton::clicked, this, &TFtxnip3::CalcFgnBtnClick);
    connect(CalcHomeBtn, &QPushButton::clicked, this, &TFtxnip3::CalcHomeBtnClick);
    // The batch number is editable only for "add to a batch". The focus jumps there only on a
    // user's click, never while the form is filled.
    for (QRadioButton* b : {BatchNoneRB, BatchNewRB, BatchAddRB})
        connect(b, &QRadioButton::toggled, this, [this] {
            BatchNumEd->setEnabled(BatchAddRB->isChecked());
            if (BatchAddRB->isChecked() && !filling_) BatchNumEd->setFocus();
            set_captions();
        });
    connect(PageControl1, &QTabWidget::currentChanged, this, &TFtxnip3::page_changed);
    connect(AddBtn, &QPushButton::clicked, this, &TFtxnip3::AddBtnClick);
    // In edit mode, Cancel first puts the batch choice back to none. In new mode the batch choice
    // is left as it stands.
    connect(CancelBtn, &QPushButton::clicked, this, [this] {
        if (!is_new_mode()) BatchNoneRB->setChecked(true);
        reject();
    });

    // the account boxes
    CptyBox->set_types({kTypeCounterparty});
    // Choosing a counterparty runs the follow-up in cpty_chosen: the default category and, when
    // ticked, the proposal from its last transaction.
    CptyBox->changed = [this] { cpty_chosen(); };
    // For a payment, receipt or FX deal with a counterparty chosen, the category hook is asked
    // first, in mode 1, with direction 'S' for a receipt and 'P' otherwise. A positive id is the
    // pick, a negative result cancels it, and zero or a missing hook falls through to the plain
    // list of the box's first account type.
    IntAccBox->picker = [this](int& id) {
        const int layout = layout_of_type();
        if (layout == 0 && CptyBox->id() > 0 && main_hooks().choose_cpty_ctgy) {
            const int r = main_hooks().choose_cpty_ctgy(CptyBox->id(),
                                                        ReceiptRB->isChecked() ? QLatin1Char('S') : QLatin1Char('P'), 1);
            if (r > 0) {
                id = r;
                return true;
            }
            if (r < 0) return false;
        }
        // the list of the kind the slot takes: the "To account" of an external transfer is an
        // external account
        return core_ && pick_acc(*core_, IntAccBox->types().front(), IntAccBox->id(), QStringLiteral("Choose account"), id);
    };
    // Rejects an account that cannot be read or whose currency differs from the entry's home
    // currency, with a message. It guards the external, cash and (external transfers only) "To"
    // boxes.
    auto ccy_check = [this](int id) {
        Tacc acc;
        if (!core_ || !read_acc(*core_, id, acc)) return false;
        if (acc.ccy != selections().ccy) {
            show_msg(QStringLiteral("Account in wrong currency for this transaction"));
            return false;
        }
        return true;
    };
    ExtAccBox->accept = ccy_check;
    // an external account picked from its list comes with the channel chosen there
    ExtAccBox->picker = [this](int& id) {
        if (!core_) return false;
        core_->acclists.channel_direction = layout_ == 2 ? QLatin1Char('X') : ext_direction();
        core_->acclists.sel_channel = TChannel{};
        if (!pick_acc(*core_, ExtAccBox->types().front(), ExtAccBox->id(), QStringLiteral("Choose account"), id))
            return false;
        picked_ch_ = core_->acclists.sel_channel.accid == id ? core_->acclists.sel_channel.chnum : 0;
        return true;
    };
    // picked_ch_ is used once and then reset, so an account set without going through the picker
    // arrives with no channel. Internal transfers never keep one.
    ExtAccBox->changed = [this] {
        ext_ch_ = layout_ == 2 ? 0 : picked_ch_;
        picked_ch_ = 0;
        ExtAccBox->set_suffix(channel_suffix(ext_ch_));
        fill_ext_channels();
    };
    // activated fires only on a user's choice, not when fill_ext_channels sets the index, so
    // refilling does not overwrite ext_ch_.
    connect(ExtChCombo, qOverload<int>(&QComboBox::activated), this, &TFtxnip3::ext_channel_chosen);
    // a name that matches no counterparty: offered to be made
    CptyBox->create = [this](const QString& name, int& id) { return offer_new_cpty(name, id); };
    // textEdited fires only on typing, so once the user types, the description stops counting as
    // inherited. Counterparty proposals and type switches then leave it alone.
    connect(DescEd, &QLineEdit::textEdited, this, [this] { inherited_desc_.clear(); });
    // The internal box is currency-checked only for external transfers, where its slot holds an
    // external account.
    IntAccBox->accept = [this, ccy_check](int id) { return layout_of_type() != 1 || ccy_check(id); };
    FxAccBox->set_types({kTypeExternal});
    // A new FX account drops its channel. If the account is in a currency other than home, that
    // currency becomes the foreign one; a home-currency account leaves the foreign currency as it
    // was.
    FxAccBox->changed = [this] {
        fx_ch_ = 0;
        FxAccBox->set_suffix(QString());
        // a foreign account chosen names the foreign currency
        Tacc acc;
        if (core_ && FxAccBox->id() > 0 && read_acc(*core_, FxAccBox->id(), acc) && acc.ccy != selections().ccy) {
            selections().fx_ccy = acc.ccy;
            FxCcyLbl->setText(acc.ccy);
        }
    };
    CashAccBox->set_types({kTypeExternal});
    CashAccBox->accept = ccy_check;
    // The cash account chosen is remembered in the settings and offered by cashback_toggled next
    // time.
    CashAccBox->changed = [this] {
        if (core_ && CashAccBox->id() > 0) core_->settings.cashback_acc_id = CashAccBox->id();
    };
    SplitAcc1Box->set_types(kInternalTypes);
    // Split account 1 and the internal account stay the same account. Choosing here sets the
    // internal box, while load_slots and split_toggled copy the other way.
    SplitAcc1Box->changed = [this] { IntAccBox->set_account(SplitAcc1Box->id()); };
    SplitAcc2Box->set_types(kInternalTypes);
}

// Only InternalRB separates the two transfer lay-outs. ExternalRB is not read, so a transfer
// counts as external whenever InternalRB is unchecked.
int TFtxnip3::layout_of_type() const {
    if (!TransferRB->isChecked()) return 0;
    return InternalRB->isChecked() ? 2 : 1;
}

// Payment is the fallback whenever none of the other three type buttons is checked.
EntryType TFtxnip3::entry_type() const {
    if (ReceiptRB->isChecked()) return EntryType::Receipt;
    if (TransferRB->isChecked()) return EntryType::Transfer;
    if (FxRB->isChecked()) return EntryType::FX;
    return EntryType::Payment;
}

// Gives the text appended to an account box, " / " plus the channel name. A number of 0 or below
// gives nothing, and an unreadable channel shows its number in a marker. fill_ext_channels strips
// the three-character prefix with mid(3).
QString TFtxnip3::channel_suffix(int chnum) const {
    if (chnum <= 0 || !core_) return QString();
    TChannel ch;
    if (!read_channel(*core_, chnum, ch)) return QStringLiteral(" / [invalid chnum ") + QString::number(chnum) + "]";
    return QStringLiteral(" / ") + ch.chname;
}

// The boxes into the remembered slots of the lay-out they show.
void TFtxnip3::save_slots() {
    // Must run while layout_ still names the lay-out the boxes show, so relayout calls it before
    // load_slots changes layout_. With layout_ at -1, only the FX account, its channel and split
    // account 2 are stored. An internal transfer stores no channel.
    EntrySelections& s = selections();
    if (layout_ == 0) {
        s.picks.ext_acc = ExtAccBox->id();
        s.picks.ext_chnum = ext_ch_;
        s.picks.cpty = CptyBox->id();
        s.picks.int_acc = IntAccBox->id();
    } else if (layout_ == 1) {
        s.picks.tfr_from = ExtAccBox->id();
        s.tfr_from_chnum = ext_ch_;
        s.picks.tfr_to = IntAccBox->id();
    } else if (layout_ == 2) {
        s.picks.int_tfr_from = ExtAccBox->id();
        s.picks.int_tfr_to = IntAccBox->id();
    }
    s.fx_acc = FxAccBox->id();
    s.fx_chnum = fx_ch_;
    s.split_acc2 = SplitAcc2Box->id();
}

void TFtxnip3::load_slots() {
    const EntrySelections& s = selections();
    // layout_ is taken from the radio buttons first, because the box types, the slots read and the
    // channel list all depend on it.
    layout_ = layout_of_type();
    for (AccBox* b : {ExtAccBox, CptyBox, IntAccBox, FxAccBox, CashAccBox, SplitAcc1Box, SplitAcc2Box}) b->set_core(core_);
    // each box takes the accounts its slot takes (txn_slots.h)
    const QChar type = layout_ == 0 ? QLatin1Char('P') : QLatin1Char('C');
    ExtAccBox->set_types(slot_types(type, layout_ == 2, TxnSlot::Accid1));
    IntAccBox->set_types(slot_types(type, layout_ == 2, layout_ == 0 ? TxnSlot::Accid4 : TxnSlot::Accid2));
    if (layout_ == 0) {
        ext_ch_ = s.picks.ext_chnum;
        ExtAccBox->set_account(s.picks.ext_acc, channel_suffix(ext_ch_));
        CptyBox->set_account(s.picks.cpty);
        IntAccBox->set_account(s.picks.int_acc);
    } else if (layout_ == 1) {
        ext_ch_ = s.tfr_from_chnum;
        ExtAccBox->set_account(s.picks.tfr_from, channel_suffix(ext_ch_));
        IntAccBox->set_account(s.picks.tfr_to);
    } else {
        ext_ch_ = 0;
        ExtAccBox->set_account(s.picks.int_tfr_from);
        IntAccBox->set_account(s.picks.int_tfr_to);
    }
    // Refilled only after ext_ch_ and the external account are set, since the drop-down lists that
    // account's channels and stands on ext_ch_.
    fill_ext_channels();
    fx_ch_ = s.fx_chnum;
    FxAccBox->set_account(s.fx_acc, channel_suffix(fx_ch_));
    SplitAcc2Box->set_account(s.split_acc2);
    SplitAcc1Box->set_account(IntAccBox->id());
    CashAccBox->set_account(core_ ? core_->settings.cashback_acc_id : 0);
}

// Shows the boxes, labels and pages of the chosen type.
void TFtxnip3::relayout() {
    // Slots are swapped only when the lay-out changes. layout_ at -1 (the first opening, or after
    // a currency change) loads without saving. For example, going from Payment to an external
    // transfer moves 0 to 1: the payment's external, counterparty and internal boxes go into
    // picks, and tfr_from and tfr_to are shown.
    if (layout_ != layout_of_type()) {
        if (layout_ >= 0) save_slots();
        load_slots();
    }
    const bool tfr = TransferRB->isChecked();
    const bool fx = FxRB->isChecked();
    const bool buy = BuyRB->isChecked();
    PayTypeGrp->setVisible(!tfr);
    PayTypeGrp->setTitle(fx && !buy ? QStringLiteral(" Receipt type") : QStringLiteral(" Payment type"));
    TfrTypeGrp->setVisible(tfr);
    FxDirGrp->setVisible(fx);
    CptyLbl->setVisible(!tfr);
    CptyBox->setVisible(!tfr);
    ProviderBtn->setVisible(!tfr);
    ExtChBtn->setVisible(layout_ != 2);
    if (tfr) {
        ExtAccLbl->setText(QStringLiteral("From account "));
        IntAccLbl->setText(QStringLiteral("To account "));
    } else {
        ExtAccLbl->setText(fx ? QStringLiteral("External account ") + (buy ? QStringLiteral("- from") : QStringLiteral("- to"))
                              : QStringLiteral("External account "));
        IntAccLbl->setText(QStringLiteral("Internal account "));
    }
    FgnGrp->setTitle(buy ? QStringLiteral("Receive") : QStringLiteral("Pay"));
    FxAccLbl->setText(QStringLiteral("External account ") + (buy ? QStringLiteral("- to") : QStringLiteral("- from")));
    RateLbl->setText(buy ? QStringLiteral("Sell-rate ") : QStringLiteral("Buy-rate "));
    RateLbl->setToolTip(buy ? QStringLiteral("The rate at which the Counterparty sells the currency to you \r\n"
                                             "(for information only, not used in calculations)")
                            : QStringLiteral("The rate at which the Counterparty buys the currency from you \r\n"
                                             "(for information only, not used in calculations)"));
    RateEd->setToolTip(RateLbl->toolTip());
    // posting date: not for internal transfers and repeater masters
    const bool posting = layout_ != 2 && (is_new_mode() || old_rec_.kind != TxnKind::Master);
    PostingCB->setVisible(posting);
    for (QWidget* w : {static_cast<QWidget*>(PostingEd), static_cast<QWidget*>(PostingPrevBtn),
                       static_cast<QWidget*>(PostingNextBtn), static_cast<QWidget*>(PostingCalBtn)})
        w->setVisible(posting);
    // an entry that is already stored cannot become a repeater master
    PageControl1->setTabVisible(1, is_new_mode() || old_rec_.kind == TxnKind::Master);
    PageControl1->setTabVisible(2, PaymentRB->isChecked());
    PageControl1->setTabVisible(3, fx);
    PageControl1->setTabVisible(5, PaymentRB->isChecked() || ReceiptRB->isChecked());
    // Leaving payment unticks cashback with filling_ set, so cashback_toggled shows no "cancelled"
    // notice.
    if (!PaymentRB->isChecked() && CashbackCB->isChecked()) {
        filling_ = true;
        CashbackCB->setChecked(false);
        filling_ = false;
    }
    CcyLbl->setText(selections().ccy);
    FxCcyLbl->setText(selections().fx_ccy);
    ExtChCombo->setVisible(layout_ != 2);
    set_captions();
    set_colours();
}

// When the type change keeps the lay-out (Payment to Receipt stays at 0), relayout would not save,
// so the boxes are saved here. The channel is cleared before saving and again after relayout,
// because load_slots restores the remembered channel; each type change therefore ends with no
// channel.
void TFtxnip3::type_clicked() {
    const bool was_transfer = layout_ > 0;
    ext_ch_ = 0;
    ExtAccBox->set_suffix(QString());
    if (layout_ == layout_of_type()) save_slots();
    relayout();
    ext_ch_ = 0;
    ExtAccBox->set_suffix(QString());
    fill_ext_channels();
    // a payment's description does not describe a transfer (nor the other way round)
    if (was_transfer != (layout_ > 0) && !inherited_desc_.isEmpty() && DescEd->text() == inherited_desc_) {
        DescEd->clear();
        inherited_desc_.clear();
    }
}

void TFtxnip3::fx_clicked() {
    // An FX deal is entered in the base currency. The boxes are saved under the old currency
    // first, and layout_ is set to -1 so relayout reloads without saving them again.
    if (core_ && selections().ccy != core_->run.base_ccy) {
        flash_notice(QStringLiteral("Switching home-currency to base-currency for FX transaction ..."));
        save_slots();
        selections().ccy = core_->run.base_ccy;
        // the accounts of the other currency do not fit any more
        layout_ = -1;
    }
    relayout();
}

void TFtxnip3::PlusMinusBtnClick() {
    // A leading minus is dropped and the sign becomes the type: "-12.50" on a payment becomes
    // "12.50" on a receipt. Checking the other radio button runs type_clicked through its toggled
    // handler. For FX, only the minus is dropped.
    QString a = AmountEd->text().trimmed();
    if (a.startsWith(QLatin1Char('-'))) AmountEd->setText(a.mid(1));
    if (PaymentRB->isChecked()) {
        ReceiptRB->setChecked(true);
        flash_notice(QStringLiteral("Transaction is now a Receipt"));
    } else if (ReceiptRB->isChecked()) {
        PaymentRB->setChecked(true);
        flash_notice(QStringLiteral("Transaction is now a Payment"));
    } else if (TransferRB->isChecked()) {
        // The accounts are swapped and then saved, so the remembered transfer slots follow the
        // swap. The new "from" account starts with no channel.
        const int from = ExtAccBox->id(), to = IntAccBox->id();
        // the channel was the "from" account's: the new "from" account has none chosen
        ext_ch_ = 0;
        ExtAccBox->set_account(to);
        IntAccBox->set_account(from);
        save_slots();
        fill_ext_channels();
        flash_notice(QStringLiteral("From && To accounts switched"));
    }
}

// Cancelling, an empty answer or the same currency changes nothing. A new currency clears every
// remembered account and channel except the cashback account, which is kept in the settings and
// checked again when chosen. layout_ -1 then makes relayout load the empty slots without writing
// the old boxes back.
void TFtxnip3::pick_ccy() {
    MainHooks& h = main_hooks();
    QString ccy = selections().ccy;
    if (!h.pick_currency) {
        not_supported(QStringLiteral("Currencies"));
        return;
    }
    if (!h.pick_currency(ccy) || ccy.isEmpty() || ccy == selections().ccy) return;
    EntrySelections& s = selections();
    s.ccy = ccy;
    // every account and channel chosen belongs to the old currency
    s.picks = SweepSlots{};
    s.tfr_from_chnum = 0;
    s.fx_acc = 0;
    s.fx_chnum = 0;
    s.split_acc2 = 0;
    layout_ = -1;
    relayout();
}

// Only the foreign currency selection and its label change; the FX account and its channel are
// kept.
void TFtxnip3::pick_fx_ccy() {
    MainHooks& h = main_hooks();
    QString ccy = selections().fx_ccy;
    if (!h.pick_currency) {
        not_supported(QStringLiteral("Currencies"));
        return;
    }
    if (!h.pick_currency(ccy) || ccy.isEmpty()) return;
    selections().fx_ccy = ccy;
    FxCcyLbl->setText(ccy);
}

// Runs only in the payment lay-out with a counterparty chosen. FX counts as direction 'P' whether
// buying or selling. A new entry takes the hook's default category (mode 1) without asking and
// then the proposal. An edit asks (mode 2) before replacing a different category.
void TFtxnip3::cpty_chosen() {
    if (!core_ || CptyBox->id() <= 0 || layout_ != 0) return;
    MainHooks& h = main_hooks();
    const QChar dir = ReceiptRB->isChecked() ? QLatin1Char('S') : QLatin1Char('P');
    if (is_new_mode()) {
        if (h.choose_cpty_ctgy) {
            const int id = h.choose_cpty_ctgy(CptyBox->id(), dir, 1);
            if (id > 0) IntAccBox->set_account(id);
        }
        if (ProposeCB->isChecked()) propose_from_last();
        return;
    }
    if (!h.choose_cpty_ctgy) return;
    const int id = h.choose_cpty_ctgy(CptyBox->id(), dir, 2);
    if (id > 0 && id != IntAccBox->id() &&
        ask_yes(QStringLiteral("Also reset Category to the default for this Counterparty = ") +
                dquote(acc_name(*core_, id)) + QStringLiteral("?")))
        IntAccBox->set_account(id);
}

// The amount is proposed only into an empty box, and only when the last transaction is in the
// entry's currency. A proposed description becomes the inherited one, so choosing another
// counterparty can replace it again.
void TFtxnip3::propose_from_last() {
    TTxn last;
    if (!core_ || !last_txn_with_cpty(*core_, CptyBox->id(), last)) return;
    if (AmountEd->text().trimmed().isEmpty() && last.ccy == selections().ccy) AmountEd->setText(format_amount(last.amt));
    // a description the entry only came with gives way to the counterparty's last one
    if (DescEd->text().isEmpty() || (!inherited_desc_.isEmpty() && DescEd->text() == inherited_desc_)) {
        DescEd->setText(last.narrative);
        inherited_desc_ = last.narrative;
    }
}

// 'P' for an external transfer, a payment or an FX buy; 'R' otherwise. Internal transfers get 'R'
// here, but callers pass 'X' for them instead.
QChar TFtxnip3::ext_direction() const {
    return layout_ == 1 || PaymentRB->isChecked() || (FxRB->isChecked() && BuyRB->isChecked()) ? QLatin1Char('P')
                                                                                              : QLatin1Char('R');
}

// The channel picked becomes the entry's channel, and the drop-down is refilled so it stands on
// it.
void TFtxnip3::choose_ext_channel() {
    if (!core_ || ExtAccBox->id() <= 0 || layout_ == 2) return;
    Tacc acc;
    if (!read_acc(*core_, ExtAccBox->id(), acc)) return;
    TChannel ch;
    channel_list(*core_)->selection_flag = false;  // the button always shows the list
    if (!choose_channel(*core_, acc, ext_direction(), ch)) return;
    ext_ch_ = ch.chnum;
    ExtAccBox->set_suffix(channel_suffix(ext_ch_));
    fill_ext_channels();
}

// The drop-down of the external account's open channels, as the channel chooser lists them
// (channel_list_items), standing on the channel chosen.
void TFtxnip3::fill_ext_channels() {
    // Blocked so that clearing, adding and setting the index during the refill emit nothing.
    const QSignalBlocker block(ExtChCombo);
    ExtChCombo->clear();
    // Without a ledger, in an internal transfer or with no external account, the drop-down is left
    // empty and disabled.
    const bool offered = core_ && layout_ != 2 && ExtAccBox->id() > 0;
    ExtChCombo->setVisible(layout_ != 2);
    ExtChCombo->setEnabled(offered);
    if (!offered) return;
    try {
        for (const ChannelItem& i : channel_list_items(*core_, ExtAccBox->id(), true, ext_direction()))
            ExtChCombo->addItem(i.text, i.chnum);
        // a channel the entry has that is closed (or of the other direction) stays shown
        if (ext_ch_ > 0 && ExtChCombo->findData(ext_ch_) < 0) ExtChCombo->addItem(channel_suffix(ext_ch_).mid(3), ext_ch_);
    } catch (const DbError& e) {
        show_msg(e.report());
    }
    // A channel not in the list selects the first item. With only one item the drop-down is
    // disabled, since there is nothing to choose.
    const int at = ExtChCombo->findData(ext_ch_);
    ExtChCombo->setCurrentIndex(at < 0 ? 0 : at);
    ExtChCombo->setEnabled(ExtChCombo->count() > 1);
}

void TFtxnip3::ext_channel_chosen(int index) {
    if (filling_ || index < 0) return;
    // The item's data is the channel number placed there by fill_ext_channels.
    ext_ch_ = ExtChCombo->itemData(index).toInt();
    ExtAccBox->set_suffix(channel_suffix(ext_ch_));
}

// Only in the payment lay-out, and only for a non-blank name, whose first letter is capitalised
// ("acme shop" becomes "Acme shop"). The new counterparty is a payer for a receipt or FX sell and
// a payee otherwise. An existing match is used without committing; a fresh save is committed as an
// undoable step, and a failure there returns false.
bool TFtxnip3::offer_new_cpty(const QString& typed, int& id) {
    if (!core_ || layout_ != 0) return false;
    QString name = typed.trimmed();
    if (name.isEmpty()) return false;
    name[0] = name[0].toUpper();
    if (!ask_ok(QStringLiteral("New counterparty ") + dquote(name))) return false;
    const bool receipt = ReceiptRB->isChecked() || (FxRB->isChecked() && SellRB->isChecked());
    Tacc work = new_cpty_record(*core_, name);
    CptyInput in;
    in.name = name;
    in.payee = !receipt;
    in.payer = receipt;
    const SaveOutcome r = save_cpty(*core_, QLatin1Char('N'), work, in);
    if (r != SaveOutcome::Saved && r != SaveOutcome::Existing) return false;
    if (r == SaveOutcome::Saved && !run_undoable(*core_, [this] { commit_work(*core_); })) return false;
    id = work.id;
    return id > 0;
}

// FX channels are chosen with direction 'X'. No drop-down is refilled, as only the external
// account has one.
void TFtxnip3::choose_fx_channel() {
    if (!core_ || FxAccBox->id() <= 0) return;
    Tacc acc;
    if (!read_acc(*core_, FxAccBox->id(), acc)) return;
    TChannel ch;
    channel_list(*core_)->selection_flag = false;
    if (!choose_channel(*core_, acc, QLatin1Char('X'), ch)) return;
    fx_ch_ = ch.chnum;
    FxAccBox->set_suffix(channel_suffix(fx_ch_));
}

// Sets the external account's "accwith" counterparty and runs the counterparty follow-up. It does
// nothing when the account names none.
void TFtxnip3::provider_click() {
    if (!core_ || ExtAccBox->id() <= 0) return;
    Tacc acc;
    if (!read_acc(*core_, ExtAccBox->id(), acc) || acc.accwith <= 0) return;
    CptyBox->set_account(acc.accwith);
    cpty_chosen();
}

void TFtxnip3::step_date(QLineEdit* box, QCheckBox* tick, int days) {
    // Stepping an empty posting date starts from the actual date. Unparsable text steps from
    // today. QDate rolls month and year ends (31 January plus 1 day gives 1 February), and the
    // tick is set so the stepped date counts.
    if (box == PostingEd && PostingEd->text().trimmed().isEmpty()) PostingEd->setText(ActualEd->text());
    Date d;
    if (!parse_date(box->text().trimmed(), d)) d = today();
    else d = int_to_date(date_to_int(d));
    QDate q(d.year, d.month, d.day);
    q = q.addDays(days);
    box->setText(format_date(Date{quint16(q.year()), quint16(q.month()), quint16(q.day())}));
    tick->setChecked(true);
}

void TFtxnip3::calendar(QLineEdit* box, QCheckBox* tick) {
    // The empty posting box is filled from the actual date before the calendar opens, so it stays
    // filled even if the calendar is cancelled.
    if (box == PostingEd && PostingEd->text().trimmed().isEmpty()) PostingEd->setText(ActualEd->text());
    Date d;
    if (!parse_date(box->text().trimmed(), d)) d = today();
    if (!ask_date(QStringLiteral("Calendar"), d)) return;
    box->setText(format_date(d));
    tick->setChecked(true);
}

void TFtxnip3::repeat_toggled(bool on) {
    // A notice is shown only when the user unticks. Ticking starts the repeat from the actual
    // date.
    if (!filling_ && !on) flash_notice(QStringLiteral("Repeat cancelled OK"));
    if (on) RptFromEd->setText(ActualEd->text());
    relayout();
}

void TFtxnip3::cashback_toggled(bool on) {
    // Ticking reuses the remembered cash account when it can be read and is in the entry's
    // currency; otherwise the picker opens. Captions update in every case.
    if (!filling_) {
        if (!on) {
            flash_notice(QStringLiteral("Cashback cancelled OK"));
        } else if (core_) {
            Tacc cash;
            const int id = core_->settings.cashback_acc_id;
            if (id <= 0 || !read_acc(*core_, id, cash) || cash.ccy != selections().ccy) CashAccBox->pick();
            else CashAccBox->set_account(id);
        }
    }
    set_captions();
}

void TFtxnip3::split_toggled(bool on) {
    if (!filling_) {
        // Ticking starts the split from the entry's amount, with its first account set to the
        // internal account.
        if (on) {
            SplitTotalEd->setText(AmountEd->text());
            SplitAcc1Box->set_account(IntAccBox->id());
        } else {
            flash_notice(QStringLiteral("Split cancelled OK"));
        }
    }
    set_captions();
}

void TFtxnip3::page_changed(int index) {
    // last_page_ is updated even while filling, so the next user change knows which page was left.
    const int left = last_page_;
    last_page_ = index;
    if (filling_) return;
    // Leaving Basics with a split ticked runs the split check, and writes its adjusted values back
    // only when the check passes.
    if (left == 0 && index != 0 && SplitCB->isChecked()) {
        QString t = SplitTotalEd->text(), a = SplitAmt1Ed->text(), b = SplitAmt2Ed->text();
        if (check_split(t, a, b, SplitAcc1Box->id(), SplitAcc2Box->id())) {
            SplitTotalEd->setText(t);
            SplitAmt1Ed->setText(a);
            SplitAmt2Ed->setText(b);
        }
    }
    QWidget* w = PageControl1->widget(index);
    // Opening the Repeat, Cashback or Split page ticks its box, so visiting a page turns its
    // feature on. Repeat needs its box enabled, and Cashback needs a payment.
    if (w == RepeatTab && RepeatCB->isEnabled()) RepeatCB->setChecked(true);
    else if (w == CashbackTab && PaymentRB->isChecked()) CashbackCB->setChecked(true);
    else if (w == SplitTab) SplitCB->setChecked(true);
}

void TFtxnip3::CalculateBtnClick() {
    QString t = SplitTotalEd->text(), a = SplitAmt1Ed->text(), b = SplitAmt2Ed->text();
    // When the check passes, its adjusted values are written back and the total becomes the
    // entry's amount.
    if (!check_split(t, a, b, SplitAcc1Box->id(), SplitAcc2Box->id())) return;
    SplitTotalEd->setText(t);
    SplitAmt1Ed->setText(a);
    SplitAmt2Ed->setText(b);
    AmountEd->setText(t);
}

void TFtxnip3::UseBtnClick() {
    // The rate date is the actual date, else the posting date, else today. A rate is written only
    // when positive, to 5 places: 1.2345678 is shown as "1.23457".
    if (!core_ || selections().fx_ccy.isEmpty()) return;
    Date d;
    if (!parse_date(ActualEd->text().trimmed(), d) && !parse_date(PostingEd->text().trimmed(), d)) d = today();
    const double rate = get_rate(*core_, selections().fx_ccy, d);
    if (rate > 0) RateEd->setText(QString::number(rate, 'f', 5));
}

void TFtxnip3::CalcFgnBtnClick() {
    qint64 home = 0, fgn = 0;
    double rate = 0;
    // Unparsable amount or rate text, or a failed conversion, leaves the foreign amount unchanged.
    if (!parse_amount(AmountEd->text().trimmed(), home) || !parse_float(RateEd->text().trimmed(), rate)) return;
    if (fx_foreign_amount(home, rate, fgn)) FxAmountEd->setText(format_amount(fgn));
}

void TFtxnip3::CalcHomeBtnClick() {
    qint64 home = 0, fgn = 0;
    double rate = 0;
    if (!parse_amount(FxAmountEd->text().trimmed(), fgn) || !parse_float(RateEd->text().trimmed(), rate)) return;
    // A home amount computed from the foreign one returns the user to the first page, where it is
    // shown.
    if (!fx_home_amount(fgn, rate, home)) return;
    AmountEd->setText(format_amount(home));
    PageControl1->setCurrentIndex(0);
}

void TFtxnip3::DescRecallBtnClick() {
    const QString last = selections().last_description;
    // Nothing happens when no description is remembered or the box already holds it. Confirmation
    // is asked only before overwriting other text.
    if (last.isEmpty() || last == DescEd->text()) return;
    if (!DescEd->text().isEmpty() &&
        !ask_yes(QStringLiteral("Overwrite description with \"") + last + QStringLiteral("\"") + QStringLiteral(" - OK ?")))
        return;
    DescEd->setText(last);
}

void TFtxnip3::keyPressEvent(QKeyEvent* e) {
    // Ctrl+Enter runs "Add and new" only while its button is visible, and never falls through to a
    // plain Add.
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // Ctrl+Enter: "Add and new"
    if (enter && (e->modifiers() & Qt::ControlModifier)) {
        if (AddNewBtn->isVisible()) AddNewBtnClick();
        return;
    }
    // Plain Enter (keypad Enter included) saves when the focus is on a line edit, a button or the
    // channel drop-down. Other widgets get a message instead, and any other key or modifier goes
    // to QDialog.
    if (enter && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        QWidget* f = focusWidget();
        // the channel drop-down, closed, is a field like the account box beside it
        if (f && f != ExtChCombo && !qobject_cast<QLineEdit*>(f) && !qobject_cast<QPushButton*>(f) &&
            !qobject_cast<QToolButton*>(f)) {
            show_msg(QStringLiteral("The Windows control which currently has focus precludes using ENTER to save this form.") +
                     QStringLiteral("\r") + QStringLiteral("Click on the ") + AddBtn->text() +
                     QStringLiteral(" button instead"));
            return;
        }
        AddBtnClick();
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace mintor::forms
