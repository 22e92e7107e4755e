/*
 * RandomLedger writes a reproducible random ledger through the program's own save, post and delete
 * operations. setup must run before run: it makes the currencies, daily rates and account lists
 * that every operation draws from. All draws come from one rng_, so the same seed and the same
 * call order give the same ledger. ids_ tracks the transactions that still exist and heads_ tracks
 * batch heads; edit, cancel and remove choose from ids_. Failures do not stop the run: fail
 * records them with the seed, the step and the host's messages.
 */
#include "support/random_ledger.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <algorithm>

#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "core/posting/credit.h"
#include "core/db/dbstatus.h"
#include "core/posting/diary.h"
#include "core/posting/posting.h"
#include "core/db/sql.h"
#include "core/maintenance/txn_delete.h"
#include "core/posting/txn_save.h"
#include "core/posting/txn_value.h"
#include "core/posting/txn_write.h"
#include "core/store/txnrows.h"
#include "qwellib/dates.h"

namespace testing_support {

using namespace mintor;
using qwel::Date;

// The seed is kept apart from rng_ only so that failure reports can name it.
RandomLedger::RandomLedger(Core& core, ScriptedHost& host, unsigned seed)
    : core_(core), host_(host), seed_(seed), rng_(seed) {}

int RandomLedger::pick(const QList<int>& from) {
    // An empty list yields 0, so the caller gets account id 0.
    if (from.isEmpty()) return 0;
    // The index is drawn uniformly from 0 to size-1 inclusive.
    return from[int(std::uniform_int_distribution<int>(0, int(from.size()) - 1)(rng_))];
}

// True with probability p, e.g. chance(0.05) holds on about one call in twenty.
bool RandomLedger::chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }

qint64 RandomLedger::amount() {
    // mostly everyday sums, sometimes large ones
    if (chance(0.05)) return std::uniform_int_distribution<qint64>(1, 4'000'000'000'000'000LL)(rng_);
    return std::uniform_int_distribution<qint64>(1, 2'000'000)(rng_);
}

Date RandomLedger::date() {
    // The offset runs from 0 to days_-1. With the defaults (20240101, 120 days), offset 30 gives
    // 2024-01-31.
    const int day = std::uniform_int_distribution<int>(0, days_ - 1)(rng_);
    Date d = qwel::int_to_date(first_day_);
    // Steps one day at a time with next_day, so month and year ends follow qwel's calendar. The
    // cost grows with the offset.
    for (int i = 0; i < day; ++i) d = qwel::next_day(d);
    return d;
}

void RandomLedger::fail(const QString& what) {
    // ADD_FAILURE is non-fatal, so the run goes on. The seed and step let the case be replayed,
    // and the host's messages are joined with " | ".
    ADD_FAILURE() << "random ledger (seed " << seed_ << ", step " << step_ << "): " << what.toStdString() << "\n  "
                  << host_.messages().join(QStringLiteral(" | ")).toStdString();
}

int RandomLedger::add_account(int type2, const QString& name, const QString& ccy) {
    Tacc a;
    a.type2 = type2;
    init_acc(core_, a);
    a.name = name;
    a.ccy = ccy;
    if (!insert_acc(core_, a)) fail(QStringLiteral("account ") + name + QStringLiteral(" not stored"));
    // Returns whatever id the record holds even when the insert failed, after reporting it.
    return a.id;
}

void RandomLedger::setup() {
    // GBP is added and made the base only when no base currency is known yet; otherwise the
    // existing base is used.
    if (core_.run.base_ccy.isEmpty()) {
        exec_sql(core_, QStringLiteral("insert into ccy (id, \"NAME\", base) values ('GBP', 'Pound', 1)"));
        check_base_ccy(core_);
    }
    const QString base = core_.run.base_ccy;
    // USD and EUR each get one rate for every day of the span. That many rates is what lets date()
    // give any day.
    for (const char* code : {"USD", "EUR"}) {
        exec_sql(core_, QStringLiteral("insert into ccy (id, \"NAME\", base) values ('%1', '%1', 0)").arg(QLatin1String(code)));
        Date d = qwel::int_to_date(first_day_);
        for (int i = 0; i < days_; ++i, d = qwel::next_day(d)) {
            // rates with many digits, so the values need real rounding
            const double rate = std::uniform_real_distribution<double>(0.4, 2.5)(rng_);
            // Rates lie between 0.4 and 2.5 and are written with 17 significant digits, so the
            // stored rate keeps the double's full precision.
            exec_sql(core_, QStringLiteral("insert into rate (ccycode, rdate, rate) values ('%1', %2, %3)")
                                .arg(QLatin1String(code))
                                .arg(qwel::date_to_int(d))
                                .arg(QString::number(rate, 'g', 17)));
        }
    }
    for (int i = 0; i < 4; ++i) base_ext_ << add_account(kTypeExternal, QStringLiteral("Bank %1").arg(i), base);
    for (int i = 0; i < 2; ++i) usd_ext_ << add_account(kTypeExternal, QStringLiteral("Dollar %1").arg(i), QStringLiteral("USD"));
    for (int i = 0; i < 2; ++i) eur_ext_ << add_account(kTypeExternal, QStringLiteral("Euro %1").arg(i), QStringLiteral("EUR"));
    for (int i = 0; i < 6; ++i) cptys_ << add_account(kTypeCounterparty, QStringLiteral("Party %1").arg(i), base);
    // counterparties dealt with on credit only: a cash payment to one of them would bypass its
    // credit account, which the bypass check questions
    for (int i = 0; i < 2; ++i)
        credit_cptys_ << add_account(kTypeCounterparty, QStringLiteral("Lender %1").arg(i), base);
    for (int i = 0; i < 5; ++i) internals_ << add_account(kTypeCategory, QStringLiteral("Category %1").arg(i), base);
    // internals_ holds the categories and the pots together: 7 accounts, so a redraw for a
    // different member always ends.
    for (int i = 0; i < 2; ++i) internals_ << add_account(kTypePot, QStringLiteral("Pot %1").arg(i), base);
    cash_ = add_account(kTypeExternal, QStringLiteral("Cash"), base);
    // Cash is both a transfer source and the account that cashback entries post to.
    core_.settings.cashback_acc_id = cash_;
}

void RandomLedger::saved(const TTxn& rec) {
    // Only positive ids are kept, and only once each, so saving again under an existing id adds
    // nothing.
    if (rec.id > 0 && std::find(ids_.begin(), ids_.end(), rec.id) == ids_.end()) ids_.push_back(rec.id);
}

void RandomLedger::run(int n) {
    for (int i = 0; i < n; ++i) {
        ++step_;
        const int r = std::uniform_int_distribution<int>(0, 99)(rng_);
        // r runs from 0 to 99, so the weights are: 34 payments or receipts, 12 transfers, 8 FX
        // deals, 4 gain/loss, 4 diary, 4 reconciled, 14 edits, 11 cancels and 9 deletes.
        if (r < 34) payment_or_receipt();
        else if (r < 46) transfer();
        else if (r < 54) fx_deal();
        else if (r < 58) fx_gain_loss();
        else if (r < 62) diary_entry();
        else if (r < 66) reconciled_balance();
        else if (r < 80) edit();
        else if (r < 91) cancel();
        else remove();
        // Checked after each step so that an unused scripted answer cannot carry over and answer a
        // later operation's question.
        if (host_.answers_left()) fail(QStringLiteral("a question the generator expected was not asked"));
    }
}

void RandomLedger::payment_or_receipt() {
    TxnEntry e;
    TTxn& t = e.rec;
    init_txn(core_, t);
    t.type = chance(0.6) ? QLatin1Char('P') : QLatin1Char('R');
    // A foreign entry takes its external account from the lists for its own currency, so account
    // and currency agree.
    const bool foreign = chance(0.25);
    QList<int> exts = base_ext_;
    if (foreign) {
        const bool usd = chance(0.5);
        exts = usd ? usd_ext_ : eur_ext_;
        t.ccy = usd ? QStringLiteral("USD") : QStringLiteral("EUR");
        ++stats_.foreign;
    } else {
        t.ccy = core_.run.base_ccy;
    }
    t.accid1 = pick(exts);
    t.accid2 = pick(cptys_);
    t.accid4 = pick(internals_);
    t.amt = amount();
    t.actualtxndate = date();
    t.txndate = t.actualtxndate;
    // The separate posting date is drawn on its own, so it may fall before or after the actual
    // date.
    if (chance(0.25)) {
        t.date2 = date();
        ++stats_.posting_dates;
    }
    t.narrative = QStringLiteral("random %1").arg(step_);
    t.cancelled = chance(0.05);
    bool on_credit = false;
    // Credit applies only in the base currency. The counterparty is redrawn from the lenders, and
    // accid1 becomes that lender's credit account.
    if (!foreign && chance(0.1)) {
        on_credit = true;
        t.accid2 = pick(credit_cptys_);
        Tacc cpty, credit;
        read_acc(core_, t.accid2, cpty);
        if (!cpty_credit_acc(core_, cpty, credit)) return fail(QStringLiteral("no credit account"));
        t.accid1 = credit.id;
        ++stats_.credits;
    }
    // (not on credit: the cash part through a lender would bypass its credit account)
    if (!foreign && !on_credit && t.type == QLatin1Char('P') && chance(0.15)) {
        e.cashback.on = true;
        e.cashback.amount = std::uniform_int_distribution<qint64>(-5000, 5000)(rng_);
        // batchnum -1 is set here, as for a split, a new batch and every FX deal.
        t.batchnum = -1;
        ++stats_.cashbacks;
    }
    if (chance(0.15)) {
        e.split.on = true;
        // Redraws until the split's category differs from the main one.
        do {
            e.split.accid4 = pick(internals_);
        } while (e.split.accid4 == t.accid4);
        e.split.amount = amount();
        t.batchnum = -1;
        ++stats_.splits;
    }
    // A batch choice is made only when neither cashback nor a split has set batchnum already.
    if (t.batchnum == 0) {
        if (chance(0.08)) {
            e.batch_choice = BatchChoice::New;
            t.batchnum = -1;
            ++stats_.new_batches;
        } else if (!heads_.isEmpty() && chance(0.1)) {
            e.batch_choice = BatchChoice::AddToExisting;
            // Joining means taking the number of an existing batch head.
            t.batchnum = pick(heads_);
            e.batch_number = t.batchnum;
            ++stats_.joined_batches;
        }
    }
    // The value is computed before the save; a failure here stops the entry.
    if (!calc_txn_val(core_, t)) return fail(QStringLiteral("no value"));
    if (save_entered_txn(core_, e) != EntrySave::Saved) return fail(QStringLiteral("payment or receipt not saved"));
    saved(e.rec);
    for (const TTxn& c : e.companions) saved(c);
    stats_.companions += int(e.companions.size());
    // A record whose batchnum equals its own id heads a batch and can be joined later.
    if (e.rec.batchnum == e.rec.id) heads_ << e.rec.id;
    if (t.type == QLatin1Char('P')) ++stats_.payments;
    else ++stats_.receipts;
}

void RandomLedger::transfer() {
    TxnEntry e;
    TTxn& t = e.rec;
    init_txn(core_, t);
    t.type = QLatin1Char('C');
    QList<int> from_set;
    // Kind 0 is base externals plus cash, 1 is the dollar accounts and 2 is internal accounts.
    // There are no euro transfers.
    const int kind = std::uniform_int_distribution<int>(0, 2)(rng_);
    if (kind == 0) {
        from_set = base_ext_ + QList<int>{cash_};
        t.ccy = core_.run.base_ccy;
    } else if (kind == 1) {
        from_set = usd_ext_;
        t.ccy = QStringLiteral("USD");
    } else {
        from_set = internals_;
        t.ccy = core_.run.base_ccy;
    }
    t.accid1 = pick(from_set);
    // Redraws until the two sides differ; every source list has at least two members.
    do {
        t.accid2 = pick(from_set);
    } while (t.accid2 == t.accid1);
    t.amt = amount();
    t.actualtxndate = date();
    t.txndate = t.actualtxndate;
    // Internal transfers never get a separate posting date, which matches the rule edit keeps.
    if (kind != 2 && chance(0.2)) t.date2 = date();
    t.cancelled = chance(0.05);
    // Here the result of the value calculation is not checked, unlike in payment_or_receipt and
    // edit.
    calc_txn_val(core_, t);
    if (save_entered_txn(core_, e) != EntrySave::Saved) return fail(QStringLiteral("transfer not saved"));
    saved(e.rec);
    ++stats_.transfers;
}

void RandomLedger::fx_deal() {
    TxnEntry e;
    TTxn& t = e.rec;
    init_txn(core_, t);
    t.type = chance(0.5) ? QLatin1Char('P') : QLatin1Char('R');  // buy or sell foreign currency
    t.ccy = core_.run.base_ccy;
    t.accid1 = pick(base_ext_);
    t.accid2 = pick(cptys_);
    t.accid4 = pick(internals_);
    t.amt = amount();
    t.actualtxndate = date();
    t.txndate = t.actualtxndate;
    t.ref = QStringLiteral("FX");
    // Every FX deal is saved with batchnum -1 and its record is then added to heads_.
    t.batchnum = -1;
    e.fx.on = true;
    const bool usd = chance(0.5);
    e.fx.ccy = usd ? QStringLiteral("USD") : QStringLiteral("EUR");
    e.fx.accid1 = pick(usd ? usd_ext_ : eur_ext_);
    e.fx.amount = amount();
    e.fx.commission = chance(0.5) ? std::uniform_int_distribution<qint64>(1, 2000)(rng_) : 0;
    calc_txn_val(core_, t);
    if (save_entered_txn(core_, e) != EntrySave::Saved) return fail(QStringLiteral("FX deal not saved"));
    // Expects one companion, or two when there is a commission. The check is non-fatal, and the
    // ids are still recorded.
    if (e.companions.size() != (e.fx.commission != 0 ? 2u : 1u)) fail(QStringLiteral("FX companions missing"));
    saved(e.rec);
    for (const TTxn& c : e.companions) saved(c);
    stats_.companions += int(e.companions.size());
    heads_ << e.rec.id;
    ++stats_.fx_deals;
}

void RandomLedger::fx_gain_loss() {
    TTxn t;
    init_txn(core_, t);
    t.type = QLatin1Char('F');
    t.ccy = core_.run.base_ccy;
    // as the FX gain/loss entry makes it: the internal account only, the value the amount
    t.accid1 = pick(internals_);
    if (chance(0.5)) pick(usd_ext_ + eur_ext_);  // (draws kept, so a seed gives the ledger it gave)
    t.accid2 = 0;
    // The amount lies between -100000 and 100000, so it may be zero or negative.
    t.amt = std::uniform_int_distribution<qint64>(-100000, 100000)(rng_);
    t.val = t.amt;
    t.txndate = date();
    t.actualtxndate = t.txndate;
    // Stored with save_txn rather than save_entered_txn, so there are no companions and no entry
    // checks.
    if (!save_txn(core_, t)) return fail(QStringLiteral("FX gain/loss not saved"));
    saved(t);
    ++stats_.fx_gain_loss;
}

void RandomLedger::diary_entry() {
    TTxn t;
    if (!write_diary_entry(core_, date(), QStringLiteral("note %1").arg(step_), &t))
        return fail(QStringLiteral("diary entry not saved"));
    saved(t);
    ++stats_.diary;
}

void RandomLedger::reconciled_balance() {
    TTxn t;
    init_txn(core_, t);
    t.type = QLatin1Char('Z');
    t.accid1 = pick(base_ext_);
    // The reconciled balance may be negative.
    t.amt = std::uniform_int_distribution<qint64>(-1'000'000, 1'000'000)(rng_);
    t.txndate = date();
    t.actualtxndate = t.txndate;
    if (!save_txn(core_, t)) return fail(QStringLiteral("reconciled balance not saved"));
    saved(t);
    ++stats_.reconciled;
}

int RandomLedger::existing_txn(bool only_editable) {
    std::vector<int> ids;
    for (int id : ids_) ids.push_back(id);
    // Shuffles a copy, so ids_ keeps its order while rng_ still advances.
    std::shuffle(ids.begin(), ids.end(), rng_);
    for (int id : ids) {
        // Without the filter, the first shuffled id is taken. With it, only P, R or C records
        // qualify. The result is 0 when none exists.
        if (!only_editable) return id;
        TTxn t;
        if (read_txn(core_, id, t) && QStringLiteral("PRC").contains(t.type)) return id;
    }
    return 0;
}

void RandomLedger::edit() {
    const int id = existing_txn(true);
    if (id == 0) return;
    TxnEntry e;
    e.edit_mode = true;
    if (!read_txn(core_, id, e.old_rec)) return fail(QStringLiteral("txn to edit not read"));
    // The old record stays in old_rec and the new one starts as a copy of it, so only the fields
    // changed below differ.
    e.rec = e.old_rec;
    TTxn& t = e.rec;
    t.amt = amount();
    if (chance(0.4)) {
        t.actualtxndate = date();
        t.txndate = t.actualtxndate;
    }
    if (chance(0.3)) {
        // Either a new posting date or an empty Date, which clears it.
        const Date date2 = chance(0.5) ? date() : Date{};
        // a transfer between internal accounts has no separate posting date
        if (!(t.type == QLatin1Char('C') && internals_.contains(t.accid1))) t.date2 = date2;
    }
    if (!calc_txn_val(core_, t)) return fail(QStringLiteral("no value for the edit"));
    // Queues exactly one yes for the update confirmation; run then checks that it was used.
    host_.answer_yes();  // "Update existing transaction - OK ?"
    if (save_entered_txn(core_, e) != EntrySave::Saved) return fail(QStringLiteral("edit not saved"));
    ++stats_.edits;
}

void RandomLedger::cancel() {
    const int id = existing_txn(false);
    if (id == 0) return;
    TTxn t;
    if (!read_txn(core_, id, t)) return fail(QStringLiteral("txn to cancel not read"));
    // the maintenance pattern: drop the postings, change the record, store and post it again
    t.cancelled = !t.cancelled;
    // Short-circuit: the save is not attempted when deleting the postings fails.
    if (!delete_txn_pstgs(core_, id) || !save_txn(core_, t)) return fail(QStringLiteral("cancel not saved"));
    if (t.cancelled) ++stats_.cancels;
    else ++stats_.uncancels;
}

void RandomLedger::remove() {
    const int id = existing_txn(false);
    if (id == 0) return;
    if (!delete_txn(core_, id)) return fail(QStringLiteral("txn not deleted"));
    // existing_txn picked the id from ids_, so find cannot return end here.
    ids_.erase(std::find(ids_.begin(), ids_.end(), id));
    heads_.removeAll(id);
    ++stats_.deletes;
}

}  // namespace testing_support
