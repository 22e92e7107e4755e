// TFtxnip3: opening the form (new entries, entries from an account, edits, the sweep),
// filling it from a record, gathering what the user entered, and the save.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "core/db/dbstatus.h"
#include "core/db/sql.h"
#include "core/db/transactions.h"
#include "core/maintenance/txn_checks.h"
#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "core/store/txnrows.h"
#include "forms/accounts/channels.h"
#include "forms/common/placement.h"
#include "forms/main/mainhooks.h"
#include "forms/posting/acc_box.h"
#include "forms/posting/txnip3.h"
#include "qwellib/amounts.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor::forms {

using namespace qwel;

namespace {

// True only for a positive id whose account reads back and has an internal type2; a zero or
// negative id returns false before any read, and a failed read also counts as not internal.
bool is_internal(Core& core, int id) {
    Tacc acc;
    return id > 0 && read_acc(core, id, acc) && is_internal_type(acc.type2);
}

}  // namespace

// ---- filling

void TFtxnip3::fill_from(const TTxn& rec) {
    // filling_ is set here and cleared only at the last line, so every widget change and both
    // relayout calls below run with it true.
    filling_ = true;
    EntrySelections& s = selections();
    Core& core = *core_;
    // The record's currency wins; if it is empty the currency already in the selections stays, and
    // the run's base currency is used only when both are empty.
    if (rec.ccy.isEmpty()) s.ccy = s.ccy.isEmpty() ? core.run.base_ccy : s.ccy;
    else s.ccy = rec.ccy;
    // The second currency must differ from the main one: when unset or equal, the first other ccy
    // row, ordered by base then id, is taken.
    if (s.fx_ccy.isEmpty() || s.fx_ccy == s.ccy)
        s.fx_ccy = query_value(core, QStringLiteral("select first 1 id from ccy where id <> ") + sql_quote(s.ccy) +
                                         QStringLiteral(" order by base, id"))
                       .toString();
    const bool new_mode = is_new_mode();
    setWindowTitle(new_mode ? QStringLiteral("New transaction")
                            : rec.kind == TxnKind::Master
                                  ? QStringLiteral("Edit transaction") + QStringLiteral(" - Repeater Master")
                                  : QStringLiteral("Edit transaction"));
    AddBtn->setText(new_mode ? QStringLiteral("Add") : QStringLiteral("Update"));
    IdLbl->setText(new_mode ? QStringLiteral("NEW") : QString::number(rec.id));
    DateCapLbl->setText(new_mode ? QStringLiteral("Today") : QStringLiteral("Txn date"));
    DateLbl->setText(new_mode ? format_date(today()) : format_date(rec.txndate));
    // The master/instance numbers are shown only when editing an instance or a master; the text is
    // set in every case, even when hidden.
    const bool inst = !new_mode && (rec.kind == TxnKind::Instance || rec.kind == TxnKind::Master);
    InstanceLbl->setVisible(inst);
    InstanceVal->setVisible(inst);
    InstanceVal->setText(QString::number(rec.masterid) + QStringLiteral(" / ") + QString::number(rec.instance));

    // the type and the slots
    if (rec.type == QLatin1Char('C')) {
        // 'C' is a transfer. It counts as internal if either account is of an internal type; only
        // the external branch keeps a channel, and only on the from side.
        TransferRB->setChecked(true);
        const bool internal = is_internal(core, rec.accid1) || is_internal(core, rec.accid2);
        (internal ? InternalRB : ExternalRB)->setChecked(true);
        if (internal) {
            s.picks.int_tfr_from = rec.accid1;
            s.picks.int_tfr_to = rec.accid2;
        } else {
            s.picks.tfr_from = rec.accid1;
            s.tfr_from_chnum = rec.chnum;
            s.picks.tfr_to = rec.accid2;
        }
    } else {
        (rec.type == QLatin1Char('R') ? ReceiptRB : PaymentRB)->setChecked(true);
        // Any type other than 'C' or 'R' shows as a payment. The slots are: accid1 is the external
        // account with its channel, accid2 the counterparty, accid4 the internal account.
        CashRB->setChecked(true);
        s.picks.ext_acc = rec.accid1;
        s.picks.ext_chnum = rec.chnum;
        s.picks.cpty = rec.accid2;
        s.picks.int_acc = rec.accid4;
    }
    // layout_ is set to -1 before relayout, so relayout starts from no known layout; the posting
    // check below reads whatever layout_ relayout leaves.
    layout_ = -1;
    relayout();

    // dates
    const bool posting_offered = layout_ != 2 && rec.kind != TxnKind::Master;
    ActualCB->setChecked(!is_null_date(rec.actualtxndate));
    ActualEd->setText(format_date_or_blank(rec.actualtxndate));
    // A posting date shows only if present, different from the actual date and offered. For
    // example, actual 1 Mar and date2 1 Mar leaves the box unchecked and the field blank.
    const bool date2 = !is_null_date(rec.date2) && compare_date(rec.date2, rec.actualtxndate) != 0 && posting_offered;
    PostingCB->setChecked(date2);
    PostingEd->setText(date2 ? format_date(rec.date2) : QString());
    if (is_null_date(rec.actualtxndate) && !date2) {
        // a record with only its txndate: that is its actual date
        ActualCB->setChecked(!is_null_date(rec.txndate));
        ActualEd->setText(format_date_or_blank(rec.txndate));
    }
    // The editors follow their checkboxes only after the fallback above may have changed ActualCB.
    ActualEd->setEnabled(ActualCB->isChecked());
    PostingEd->setEnabled(PostingCB->isChecked());

    // A zero amount shows as an empty field rather than a formatted zero.
    AmountEd->setText(rec.amt == 0 ? QString() : format_amount(rec.amt));
    CancelledCB->setChecked(rec.cancelled);
    RefEd->setText(rec.ref);
    DescEd->setText(rec.narrative);

    // repeat
    const bool master = rec.kind == TxnKind::Master;
    // The repeat box reflects whether the record is a master but can be changed only in new mode,
    // so an edit can neither make nor unmake a master.
    RepeatCB->setChecked(master);
    RepeatCB->setEnabled(new_mode);
    // Any frequency letter other than D, W or Y shows as monthly.
    if (master) {
        (rec.freq == QLatin1Char('D')   ? DailyRB
         : rec.freq == QLatin1Char('W') ? WeeklyRB
         : rec.freq == QLatin1Char('Y') ? YearlyRB
                                        : MonthlyRB)
            ->setChecked(true);
        UntilEd->setText(format_date_or_blank(rec.enddate));
        ActiveCB->setChecked(rec.rptactive);
        IncrementEd->setText(QString::number(rec.rptinc));
        // A count or reminder of zero or less shows as blank.
        CountEd->setText(rec.rptct > 0 ? QString::number(rec.rptct) : QString());
        RptFromEd->setText(format_date_or_blank(rec.startdate));
        ReminderEd->setText(rec.rmdays > 0 ? QString::number(rec.rmdays) : QString());
    } else {
        // Defaults for non-masters. The repeat start copies ActualEd as set above, which may be
        // the txndate fallback.
        MonthlyRB->setChecked(true);
        UntilEd->clear();
        ActiveCB->setChecked(true);
        IncrementEd->setText(QStringLiteral("1"));
        CountEd->clear();
        ReminderEd->clear();
        RptFromEd->setText(ActualEd->text());
    }
    // Cashback, split and foreign-currency fields are always cleared, since the record does not
    // carry them.
    CashbackCB->setChecked(false);
    CashbackAmtEd->clear();
    SplitCB->setChecked(false);
    SplitTotalEd->clear();
    SplitAmt1Ed->clear();
    SplitAmt2Ed->clear();
    FxAmountEd->clear();
    RateEd->clear();
    CommissionEd->clear();

    // batch
    if (new_mode) {
        (s.batch_choice == BatchChoice::New           ? BatchNewRB
         : s.batch_choice == BatchChoice::AddToExisting ? BatchAddRB
                                                        : BatchNoneRB)
            ->setChecked(true);
        // In new mode the batch comes from the choice remembered by the last save; when editing it
        // comes from the record, where a batchnum below 1 means no batch.
        BatchNumEd->setText(s.batch_number > 0 ? QString::number(s.batch_number) : QString());
    } else if (rec.batchnum < 1) {
        BatchNoneRB->setChecked(true);
        BatchNumEd->clear();
    } else {
        BatchAddRB->setChecked(true);
        BatchNumEd->setText(QString::number(rec.batchnum));
    }
    // The batch number can be typed only for "add to existing".
    BatchNumEd->setEnabled(BatchAddRB->isChecked());
    ProposeCB->setChecked(core.settings.propose_last_txn);
    // The form goes back to the first page, and relayout runs again after the batch and page
    // changes.
    PageControl1->setCurrentIndex(0);
    last_page_ = 0;
    relayout();
    filling_ = false;
}

// ---- gathering

EntryForm TFtxnip3::gather() const {
    // Reads only widgets, selections and old_rec_, without touching the database; editing_master
    // relies on old_rec_ having been set by edit_txn.
    EntryForm f;
    const EntrySelections& s = selections();
    f.edit_mode = !is_new_mode();
    f.editing_master = f.edit_mode && old_rec_.kind == TxnKind::Master;
    f.old_batchnum = old_rec_.batchnum;
    f.type = entry_type();
    f.credit = CreditRB->isChecked();
    f.internal_tfr = InternalRB->isChecked();
    f.fx_buy = BuyRB->isChecked();
    f.actual_on = ActualCB->isChecked();
    f.actual_text = ActualEd->text();
    // the posting-date panel is offered neither for internal transfers nor for repeater masters
    f.posting_offered = layout_ != 2 && !f.editing_master;
    f.posting_on = PostingCB->isChecked();
    f.posting_text = PostingEd->text();
    f.ccy = s.ccy;
    f.amount_text = AmountEd->text();
    // Layout 0 is the payment/receipt arrangement with four slots. In the other layouts the same
    // two boxes are read as from/to, and a channel is kept only in layout 1, otherwise 0.
    if (layout_ == 0) {
        f.ext_acc = ExtAccBox->id();
        f.ext_chnum = ext_ch_;
        f.cpty = CptyBox->id();
        f.int_acc = IntAccBox->id();
    } else {
        f.from_acc = ExtAccBox->id();
        f.from_chnum = layout_ == 1 ? ext_ch_ : 0;
        f.to_acc = IntAccBox->id();
    }
    f.description = DescEd->text();
    f.reference = RefEd->text();
    f.cancelled = CancelledCB->isChecked();
    f.repeat = RepeatCB->isChecked();
    // A space stands for no frequency button checked.
    f.freq = DailyRB->isChecked()     ? QLatin1Char('D')
             : WeeklyRB->isChecked()  ? QLatin1Char('W')
             : MonthlyRB->isChecked() ? QLatin1Char('M')
             : YearlyRB->isChecked()  ? QLatin1Char('Y')
                                      : QLatin1Char(' ');
    f.increment_text = IncrementEd->text();
    f.until_text = UntilEd->text();
    f.count_text = CountEd->text();
    f.reminder_text = ReminderEd->text();
    f.active = ActiveCB->isChecked();
    // Cashback counts only on payments and split only on payments or receipts, so a checked box on
    // any other type is ignored.
    f.cashback = CashbackCB->isChecked() && PaymentRB->isChecked();
    f.cashback_text = CashbackAmtEd->text();
    f.fx_acc = FxAccBox->id();
    f.fx_chnum = fx_ch_;
    f.fx_ccy = s.fx_ccy;
    f.fx_amount_text = FxAmountEd->text();
    f.commission_text = CommissionEd->text();
    f.rate_text = RateEd->text();
    f.batch = BatchNewRB->isChecked()   ? BatchChoice::New
              : BatchAddRB->isChecked() ? BatchChoice::AddToExisting
                                        : BatchChoice::None;
    f.batch_text = BatchNumEd->text();
    f.split = SplitCB->isChecked() && (PaymentRB->isChecked() || ReceiptRB->isChecked());
    f.split_total_text = SplitTotalEd->text();
    f.split1_text = SplitAmt1Ed->text();
    f.split2_text = SplitAmt2Ed->text();
    f.split_acc2 = SplitAcc2Box->id();
    return f;
}

// ---- saving

void TFtxnip3::remember_selections() {
    // Stores the foreign-currency and second-split choices in the selections so that the next
    // opening can offer them; the propose setting is written only when core_ is set.
    save_slots();
    EntrySelections& s = selections();
    s.fx_acc = FxAccBox->id();
    s.fx_chnum = fx_ch_;
    s.split_acc2 = SplitAcc2Box->id();
    if (core_) core_->settings.propose_last_txn = ProposeCB->isChecked();
}

// The dialog closes only after a successful save; on failure it stays open with the input intact.
void TFtxnip3::AddBtnClick() {
    if (!save_entry()) return;
    closed_by_add_ = true;
    accept();
}

void TFtxnip3::AddNewBtnClick() {
    // Add+New works only in new mode and keeps the window open for another entry.
    if (!is_new_mode() || !save_entry()) return;
    start_next_entry();
}

// The next entry in the same window: the date, the accounts (with the channel) and the type
// stay; the amount, description and reference are empty, the pages back to none, the focus on
// the amount.
void TFtxnip3::start_next_entry() {
    const EntrySelections& s = selections();
    filling_ = true;
    // old_rec_ is reinitialised because the next entry is new. The batch buttons below reflect
    // what the last save left in the selections, including any reset.
    init_txn(*core_, old_rec_);
    AmountEd->clear();
    DescEd->clear();
    RefEd->clear();
    CancelledCB->setChecked(false);
    RepeatCB->setChecked(false);
    MonthlyRB->setChecked(true);
    UntilEd->clear();
    ActiveCB->setChecked(true);
    IncrementEd->setText(QStringLiteral("1"));
    CountEd->clear();
    ReminderEd->clear();
    CashbackCB->setChecked(false);
    CashbackAmtEd->clear();
    SplitCB->setChecked(false);
    SplitTotalEd->clear();
    SplitAmt1Ed->clear();
    SplitAmt2Ed->clear();
    FxAmountEd->clear();
    RateEd->clear();
    CommissionEd->clear();
    (s.batch_choice == BatchChoice::New           ? BatchNewRB
     : s.batch_choice == BatchChoice::AddToExisting ? BatchAddRB
                                                    : BatchNoneRB)
        ->setChecked(true);
    BatchNumEd->setText(s.batch_number > 0 ? QString::number(s.batch_number) : QString());
    BatchNumEd->setEnabled(BatchAddRB->isChecked());
    PageControl1->setCurrentIndex(0);
    last_page_ = 0;
    DateLbl->setText(format_date(today()));
    // Unlike fill_from, filling_ is cleared before relayout here, so this relayout runs with it
    // false.
    filling_ = false;
    relayout();
    // The inherited description is dropped because the description field was just cleared.
    inherited_desc_.clear();
    AmountEd->setFocus();
    // s.current holds the record just saved, because save_entry set it to entry.rec.
    flash_notice(QStringLiteral("Saved #") + QString::number(s.current.id) + QStringLiteral(" - next entry"));
}

bool TFtxnip3::save_entry() {
    // Nothing is saved without a core or while the window is hidden.
    if (!core_ || !isVisible()) return false;
    // The selections are remembered before gathering, so they persist even if building the entry
    // fails below.
    remember_selections();
    const EntryForm form = gather();
    EntryBuilt built;
    // A build failure returns false and leaves the form open for correction.
    if (!build_entry(*core_, form, built)) return false;
    EntrySelections& s = selections();
    TxnEntry& entry = built.entry;
    entry.edit_mode = !is_new_mode();
    if (entry.edit_mode) entry.old_rec = old_rec_;
    entry.last_description = s.last_description;
    EntrySave result;
    {
        // The busy indicator brackets only the save call.
        busy_on();
        result = save_entered_txn(*core_, entry);
        busy_off();
    }
    // The work is committed only when the save reports Saved; any other result leaves the
    // selections untouched.
    if (result != EntrySave::Saved) return false;
    commit_work(*core_);
    s.last_description = entry.last_description;
    s.batch_choice = entry.batch_choice;
    s.batch_number = entry.batch_number;
    // A batch reset from the build overrides the choice the save reported.
    if (built.batch_reset) {
        s.batch_choice = BatchChoice::None;
        s.batch_number = 0;
    }
    s.current = entry.rec;
    // current and previous both take the saved record; new_txn_from_previous starts from previous.
    s.previous = entry.rec;
    s.has_previous = true;
    main_hooks().last_txn_id = entry.rec.id;
    saved_ = true;
    return true;
}

// Both flags are reset on each opening. saved_ is true if any save happened during this session,
// so entries saved with Add+New count even if the user then closes without Add.
bool TFtxnip3::run_modal() {
    saved_ = false;
    closed_by_add_ = false;
    AddNewBtn->setVisible(is_new_mode());
    AmountEd->setFocus();
    show_modal_near_pointer(this);
    return saved_;
}

// ---- the entries

bool TFtxnip3::open_new(Core& core, TTxn& rec, const QString& tag) {
    // The single form cannot be reopened while it is showing; the frozen check comes after this,
    // whereas edit_txn checks it first.
    if (isVisible()) {
        show_msg(QStringLiteral("Cannot edit - Transaction form already in use"));
        return false;
    }
    if (chk_frozen(core, QStringLiteral("enter new transactions"))) return false;
    core_ = &core;
    // Whatever the caller passes becomes a new plain entry: no id, no master or instance, and the
    // tag as its reference.
    rec.id = 0;
    rec.ref = tag;
    rec.kind = TxnKind::Plain;
    rec.masterid = 0;
    rec.instance = 0;
    selections().current = rec;
    mode_ = QLatin1Char('N');
    init_txn(core, old_rec_);
    fill_from(rec);
    // a description that came with the entry goes when the entry turns into another kind
    inherited_desc_ = DescEd->text();
    if (!run_modal()) return false;
    // After Add+New the caller gets the last of the records saved in this session.
    rec = selections().current;
    return true;
}

bool TFtxnip3::enter_new_txn(Core& core, TTxn& rec, const QString& tag) { return open_new(core, rec, tag); }

int TFtxnip3::new_txn_from_previous(Core& core) {
    EntrySelections& s = selections();
    TTxn rec;
    // Starts from the last saved record if there is one, otherwise from a freshly initialised one;
    // the amount, value and cancelled flag are always cleared.
    if (s.has_previous) rec = s.previous;
    else init_txn(core, rec);
    rec.amt = 0;
    rec.val = 0;
    rec.cancelled = false;
    // The date is defaulted to today only when missing, so a previous record's date is kept.
    if (is_null_date(rec.txndate)) {
        rec.txndate = today();
        rec.actualtxndate = rec.txndate;
    }
    // a new entry starts without a repeat schedule
    rec.kind = TxnKind::Plain;
    // Returns 0 when nothing was saved, otherwise the id of the saved record.
    if (!enter_new_txn(core, rec)) return 0;
    return rec.id;
}

int TFtxnip3::new_txn_for_acc(Core& core, int kind, const Tacc& acc) {
    core_ = &core;
    EntrySelections& s = selections();
    TTxn rec;
    // Returns 0 without opening the form when the prefill fails.
    if (!prefill_for_acc(s, kind, acc, rec)) return 0;
    // the record's accounts become the form's selections
    if (rec.type == QLatin1Char('C')) {
        if (is_internal_type(acc.type2)) {
            s.picks.int_tfr_from = rec.accid1;
            s.picks.int_tfr_to = rec.accid2;
        } else {
            s.picks.tfr_from = rec.accid1;
            s.tfr_from_chnum = rec.chnum;
            s.picks.tfr_to = rec.accid2;
        }
    }
    // Kind 3 skips the channel choice, and so does any account that is not external; kind 2 asks
    // for a receipt channel, any other kind for a payment channel.
    if (kind != 3 && acc.type2 == kTypeExternal) {
        TChannel ch;
        // an account with no channel to offer gives "no channel" without the chooser showing
        channel_list(core)->selection_flag = true;
        // If no channel is chosen, rec.chnum keeps whatever the prefill set.
        if (choose_channel(core, acc, kind == 2 ? QLatin1Char('R') : QLatin1Char('P'), ch)) rec.chnum = ch.chnum;
    }
    if (!enter_new_txn(core, rec)) return 0;
    return rec.id;
}

bool TFtxnip3::edit_txn(Core& core, TTxn& rec) {
    if (chk_frozen(core, QStringLiteral("edit txn"))) return false;
    if (isVisible()) {
        show_msg(QStringLiteral("Cannot edit - Transaction form already in use"));
        return false;
    }
    core_ = &core;
    // 'Z' records are handed to the main hook and never fill this form; without a hook they are
    // reported as not supported.
    if (rec.type == QLatin1Char('Z')) {
        MainHooks& h = main_hooks();
        if (!h.edit_reconciled_balance) {
            not_supported(QStringLiteral("Edit reconciled balance"));
            return false;
        }
        return h.edit_reconciled_balance(rec.id);
    }
    // Only payments, receipts and transfers can be edited here.
    if (rec.type != QLatin1Char('P') && rec.type != QLatin1Char('R') && rec.type != QLatin1Char('C')) {
        show_msg(QStringLiteral("Cannot edit this transaction type"));
        return false;
    }
    selections().current = rec;
    old_rec_ = rec;
    mode_ = QLatin1Char('E');
    // For non-masters, each positive account slot must pass the unreconcile check, and any refusal
    // aborts before the form is filled.
    if (rec.kind != TxnKind::Master) {
        for (int acc : {rec.accid1, rec.accid2, rec.accid4})
            if (acc > 0 && !chk_unreconcile(core, rec.id, acc)) return false;
    }
    fill_from(rec);
    const bool saved = run_modal();
    // The mode returns to 'N' once the dialog closes, whether or not anything was saved.
    mode_ = QLatin1Char('N');
    if (saved) rec = selections().current;
    return saved;
}

bool TFtxnip3::edit_txn_by_id(Core& core, int id) {
    TTxn rec;
    // A failed read is reported by read_txn_or_report, and false is returned without opening the
    // form.
    if (!read_txn_or_report(core, id, rec)) return false;
    return edit_txn(core, rec);
}

bool TFtxnip3::sweep_input(Core& core, TTxn& rec, SweepSlots& picks) {
    EntrySelections& s = selections();
    // The caller's slots seed the selections and are copied back afterwards whether or not
    // anything was saved, so the caller sees any slot changes made in the form.
    s.picks = picks;
    const bool saved = open_new(core, rec, QStringLiteral("sweep"));
    picks = s.picks;
    return saved;
}

// ---- free entries

bool enter_new_txn(Core& core, TTxn& rec, const QString& tag) { return txn_input_form()->enter_new_txn(core, rec, tag); }
// The free functions all forward to the one form instance returned by txn_input_form().
int new_txn_from_previous(Core& core) { return txn_input_form()->new_txn_from_previous(core); }
int new_txn_for_acc(Core& core, int kind, const Tacc& acc) { return txn_input_form()->new_txn_for_acc(core, kind, acc); }
bool edit_txn(Core& core, TTxn& rec) { return txn_input_form()->edit_txn(core, rec); }
bool edit_txn_by_id(Core& core, int id) { return txn_input_form()->edit_txn_by_id(core, id); }

}  // namespace mintor::forms
