// Building and checking the record of the input form (see txn_entry.h).
#include "core/posting/txn_entry.h"

#include <cmath>

#include "core/maintenance/txn_checks.h"
#include "core/posting/credit.h"
#include "core/posting/txn_value.h"
#include "core/store/accounts.h"
#include "core/store/channels.h"
#include "core/store/rates.h"
#include "core/store/txnrows.h"
#include "qwellib/amounts.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor {

using namespace qwel;

namespace {

// Shows the message and returns false, so that each check can end with return fail(...).
bool fail(const QString& text) {
    show_msg(text);
    return false;
}

// An amount box: empty counts as absent; otherwise a valid amount.
bool amount_or_empty(const QString& text, qint64& a, bool& given) {
    // Whitespace-only counts as empty; a stays 0 when the box is empty or fails to parse.
    given = !text.trimmed().isEmpty();
    a = 0;
    return !given || parse_amount(text.trimmed(), a);
}

bool account_ccy(Core& core, int id, QString& ccy) {
    Tacc acc;
    if (!read_acc(core, id, acc)) return false;
    ccy = acc.ccy;
    return true;
}

bool open_on(Core& core, int id, Date date) {
    Tacc acc;
    // chk_acc_open reports on its own; only a missing account gets its message here.
    if (!read_acc(core, id, acc)) return fail(QStringLiteral("Account not found ") + QString::number(id));
    return chk_acc_open(core, acc, date);
}

// The date box: parsed, and asked about when before the ledger's start date.
bool entry_date(Core& core, const QString& text, const QString& what, Date& d) {
    if (!parse_date_msg(text.trimmed(), d)) return false;
    // Checked only when a valid start date is set; the user may accept an earlier date with OK.
    if (is_valid_date(core.params.start_date) && compare_date(d, core.params.start_date) < 0 &&
        !ask_ok(what + QStringLiteral(" date before DB start date")))
        return false;
    return true;
}

}  // namespace

bool check_split(QString& total_text, QString& part1_text, QString& part2_text, int acc1, int acc2, qint64* part1,
                 qint64* part2) {
    // The first account is checked before any amount, so its message comes first.
    if (acc1 <= 0) return fail(QStringLiteral("Internal account not specified"));
    const QString bad = QStringLiteral("Invalid / incomplete Split details");
    qint64 t = 0, p1 = 0, p2 = 0;
    bool has_t = false, has_1 = false, has_2 = false;
    if (!amount_or_empty(total_text, t, has_t) || !amount_or_empty(part1_text, p1, has_1) ||
        !amount_or_empty(part2_text, p2, has_2))
        return fail(bad);
    // Any one missing box is derived from the other two: total 100.00, part1 30.00 and part2 empty
    // give part2 70.00. With two boxes empty, or all three filled, nothing is derived.
    if (!has_t && has_1 && has_2) {
        t = p1 + p2;
        has_t = true;
    } else if (has_t && has_1 && !has_2) {
        p2 = t - p1;
        has_2 = true;
    } else if (has_t && !has_1 && has_2) {
        p1 = t - p2;
        has_1 = true;
    }
    // A derived negative part fails here: total 50 and part1 80 give part2 -30. When all three
    // boxes are filled they must add up exactly, and acc2 is checked only after the amounts.
    if (!has_t || !has_1 || !has_2 || t < 0 || p1 < 0 || p2 < 0 || p1 + p2 != t || acc2 <= 0) return fail(bad);
    // The boxes are rewritten in their formatted form, so derived parts appear on the form.
    total_text = format_amount(t);
    part1_text = format_amount(p1);
    part2_text = format_amount(p2);
    if (part1) *part1 = p1;
    if (part2) *part2 = p2;
    return true;
}

bool fx_foreign_amount(qint64 home, double rate, qint64& foreign) {
    // The negated test also refuses a NaN rate, not only zero and negatives.
    if (!(rate > 0)) return false;
    // Rounded to the nearest unit with halves away from zero: 1000 at rate 1.25 gives 1250.
    foreign = qint64(std::llround(double(home) * rate));
    return true;
}

bool fx_home_amount(qint64 foreign, double rate, qint64& home) {
    if (!(rate > 0)) return false;
    // The inverse of fx_foreign_amount: 1250 at rate 1.25 gives 1000.
    home = qint64(std::llround(double(foreign) / rate));
    return true;
}

bool build_entry(Core& core, const EntryForm& f, EntryBuilt& out) {
    // out is reset first; on failure it keeps whatever the steps before the failing one filled in.
    out = EntryBuilt{};
    TxnEntry& e = out.entry;
    TTxn& r = e.rec;
    init_txn(core, r);
    const bool pay_rcpt = f.type == EntryType::Payment || f.type == EntryType::Receipt;

    // 1-5. dates
    const bool posting_on = f.posting_offered && f.posting_on;
    const QString no_date = QStringLiteral("One or both of Actual Transaction/Posting Dates must be completed");
    if (!posting_on && !f.actual_on) return fail(no_date);
    if (posting_on) {
        if (f.repeat) return fail(QStringLiteral("Posting dates not supported on Repeaters (sorry)"));
        Date d;
        if (!entry_date(core, f.posting_text, QStringLiteral("Pstg"), d)) return false;
        r.date2 = d;
        // txndate takes the posting date here, and the actual date below overrides it when given,
        // so the actual date wins for txndate.
        r.txndate = d;
    }
    if (f.actual_on) {
        Date d;
        if (!entry_date(core, f.actual_text, QStringLiteral("Txn"), d)) return false;
        r.actualtxndate = d;
        r.txndate = d;
    }
    if (posting_on && f.actual_on && compare_date(r.date2, r.actualtxndate) == 0)
        return fail(QStringLiteral("\"Actual txn date\" and \"posting date\" must not be the same"));
    // With both boxes handled above, this catches a parse that still left txndate null.
    if (is_null_date(r.txndate)) return fail(no_date);
    // 6. the period
    if (!f.editing_master && (compare_date(r.txndate, core.run.from) < 0 || compare_date(r.txndate, core.run.to) > 0) &&
        !ask_ok(QStringLiteral("Txn date ") + format_date(r.txndate) + QStringLiteral(" is outside period")))
        return false;
    // The external account and the counterparty are checked open on this date, and internal
    // accounts on txndate.
    const Date pstg_date = is_null_date(r.date2) ? r.txndate : r.date2;

    // 7. currency, amount and value (the type first: the value depends on it)
    r.ccy = f.ccy;
    // An FX buy is recorded as a payment and a sale as a receipt.
    if (f.type == EntryType::Payment) r.type = QLatin1Char('P');
    else if (f.type == EntryType::Receipt) r.type = QLatin1Char('R');
    else if (f.type == EntryType::Transfer) r.type = QLatin1Char('C');
    else r.type = f.fx_buy ? QLatin1Char('P') : QLatin1Char('R');
    // A split ticked on a transfer or an FX deal is ignored.
    const bool split = f.split && pay_rcpt;
    if (split) {
        QString t = f.split_total_text, p1 = f.split1_text, p2 = f.split2_text;
        qint64 a1 = 0, a2 = 0;
        if (!check_split(t, p1, p2, f.int_acc, f.split_acc2, &a1, &a2)) return false;
        // The transaction carries only the first part; the second part and its account go to
        // e.split.
        r.amt = a1;
        e.split.on = true;
        e.split.accid4 = f.split_acc2;
        e.split.accname4 = acc_name(core, f.split_acc2);
        e.split.amount = a2;
    } else {
        if (f.amount_text.trimmed().isEmpty()) return fail(QStringLiteral("Amount not specified"));
        if (!parse_amount_msg(f.amount_text.trimmed(), r.amt)) return false;
        if (r.amt < 0) return fail(QStringLiteral("Amount must be >= 0"));
    }
    if (!calc_txn_val(core, r)) return false;

    const QString mismatch = QStringLiteral("Account/currency mismatch");
    const QString not_given = QStringLiteral(" not specified");
    if (pay_rcpt || f.type == EntryType::FX) {
        // 9. (the counterparty is checked before step 8 makes its credit account)
        int ext = f.ext_acc;
        int chnum = f.ext_chnum;
        // Credit applies only to payments and receipts, never to FX.
        const bool credit = pay_rcpt && f.credit;
        // Without credit the external account is required before the counterparty; with credit it
        // is checked again after the credit account is found.
        if (!credit && ext <= 0) return fail(QStringLiteral("External account") + not_given);
        if (f.cpty <= 0) return fail(QStringLiteral("Counterparty") + not_given);
        // 8. "Credit": the counterparty's credit account stands for the external account
        if (credit) {
            // the credit account is held in the base currency: refused before it is made
            if (r.ccy != core.run.base_ccy) return fail(mismatch);
            Tacc cpty, credit;
            if (!read_acc(core, f.cpty, cpty))
                return fail(QStringLiteral("Account not found ") + QString::number(f.cpty));
            if (!cpty_credit_acc(core, cpty, credit)) return false;
            ext = credit.id;
            chnum = 0;
            // Lets the caller know which credit account stood in for the external account.
            out.credit_acc = ext;
        }
        if (ext <= 0) return fail(QStringLiteral("External account") + not_given);
        QString ccy;
        if (!account_ccy(core, ext, ccy) || ccy != r.ccy) return fail(mismatch);
        if (f.int_acc <= 0) return fail(QStringLiteral("Category") + not_given);
        if (!f.editing_master) {
            // Master edits skip every open-account check.
            if (!open_on(core, ext, pstg_date) || !open_on(core, f.cpty, pstg_date) || !open_on(core, f.int_acc, r.txndate))
                return false;
        }
        r.accid1 = ext;
        r.accid2 = f.cpty;
        r.accid4 = f.int_acc;
        r.accname1 = acc_name(core, ext);
        r.accname2 = acc_name(core, f.cpty);
        r.accname4 = acc_name(core, f.int_acc);
        if (chnum > 0) {
            TChannel ch;
            // A closed channel (non-zero chsts) asks before going on; if the read fails, the name
            // comes from a default TChannel.
            if (read_channel(core, chnum, ch) && ch.chsts != 0 && !ask_continue(QStringLiteral("Channel is closed")))
                return false;
            r.chname = ch.chname;
        }
        r.chnum = chnum;
    } else {
        // 10. transfers
        const QString which = f.internal_tfr ? QStringLiteral("Internal account") : QStringLiteral("External account");
        if (f.from_acc <= 0 || f.to_acc <= 0) return fail(which + not_given);
        if (f.from_acc == f.to_acc) return fail(QStringLiteral("From & To accounts must be different"));
        QString c1, c2;
        if (!account_ccy(core, f.from_acc, c1) || !account_ccy(core, f.to_acc, c2) || c1 != r.ccy || c2 != r.ccy)
            return fail(mismatch);
        // Internal transfers are checked on txndate and external ones on the posting date,
        // matching the posting rules.
        const Date on = f.internal_tfr ? r.txndate : pstg_date;
        if (!f.editing_master && (!open_on(core, f.from_acc, on) || !open_on(core, f.to_acc, on))) return false;
        r.accid1 = f.from_acc;
        r.accid2 = f.to_acc;
        r.accname1 = acc_name(core, f.from_acc);
        r.accname2 = acc_name(core, f.to_acc);
        // Only an external transfer carries the channel of its "from" account.
        r.chnum = f.internal_tfr ? 0 : f.from_chnum;
    }

    // 11. FX
    if (f.type == EntryType::FX) {
        if (f.fx_acc <= 0) return fail(QStringLiteral("Foreign ccy external account") + not_given);
        qint64 fgn = 0;
        // The foreign amount must be given, but an empty commission counts as 0.
        if (f.fx_amount_text.trimmed().isEmpty() || !parse_amount(f.fx_amount_text.trimmed(), fgn) || fgn < 0)
            return fail(QStringLiteral("Invalid foreign currency amount"));
        qint64 commission = 0;
        bool given = false;
        if (!amount_or_empty(f.commission_text, commission, given))
            return fail(QStringLiteral("Invalid commission amount"));
        if (f.fx_ccy == r.ccy) return fail(QStringLiteral("Fgn ccy = home ccy"));
        QString fx_acc_ccy;
        if (!account_ccy(core, f.fx_acc, fx_acc_ccy) || fx_acc_ccy != f.fx_ccy) return fail(mismatch);
        double rate = 0;
        // A missing rate for the foreign currency on txndate stops the build.
        if (!rate_for(core, f.fx_ccy, r.txndate, rate)) return false;
        const QString rt = f.rate_text.trimmed();
        // Cut to 20 characters, so a long rate text is truncated; rate text "1.2345" gives "FX,
        // rate = 1.2345".
        r.ref = (rt.isEmpty() ? QStringLiteral("FX") : QStringLiteral("FX") + QStringLiteral(", rate = ") + rt).left(20);
        e.fx.on = true;
        e.fx.accid1 = f.fx_acc;
        e.fx.accname1 = acc_name(core, f.fx_acc);
        e.fx.chnum = f.fx_chnum;
        if (f.fx_chnum > 0) {
            TChannel ch;
            if (read_channel(core, f.fx_chnum, ch)) e.fx.chname = ch.chname;
        }
        e.fx.ccy = f.fx_ccy;
        e.fx.amount = fgn;
        e.fx.commission = commission;
        // 12.
        r.batchnum = -1;
    }

    // 13. cashback
    if (f.cashback && f.type == EntryType::Payment) {
        const int cash = core.settings.cashback_acc_id;
        QString cash_ccy;
        if (cash <= 0 || !account_ccy(core, cash, cash_ccy))
            return fail(QStringLiteral("No cashback account selected"));
        if (cash_ccy != r.ccy) return fail(mismatch);
        qint64 back = 0;
        if (!parse_amount_msg(f.cashback_text.trimmed(), back)) return false;
        e.cashback.on = true;
        e.cashback.amount = back;
        // -1 is the same batch number that BatchChoice::New sets; FX, split and cashback all use
        // it.
        r.batchnum = -1;
    }

    // 14. texts (a text the program put into a box is not cut by the box)
    if (f.description.toUtf8().size() > kTxnNarrativeBytes)
        return fail(QStringLiteral("Description is longer than ") + QString::number(kTxnNarrativeBytes) +
                    QStringLiteral(" characters"));
    // An FX reference was built above, so it is neither length-checked nor replaced here.
    if (f.type != EntryType::FX && f.reference.toUtf8().size() > kTxnRefBytes)
        return fail(QStringLiteral("Reference is longer than ") + QString::number(kTxnRefBytes) +
                    QStringLiteral(" characters"));
    r.cancelled = f.cancelled;
    r.narrative = f.description;
    if (f.type != EntryType::FX) r.ref = f.reference;
    if (split) r.batchnum = -1;

    // 15. a repeater master
    if (f.repeat) {
        r.kind = TxnKind::Master;
        r.rptactive = f.active;
        // The repeater starts on txndate; an empty until box leaves the end date null.
        r.startdate = r.txndate;
        r.enddate = Date{};
        if (!f.until_text.trimmed().isEmpty() && !parse_date_msg(f.until_text.trimmed(), r.enddate)) return false;
        if (f.freq != QLatin1Char('D') && f.freq != QLatin1Char('W') && f.freq != QLatin1Char('M') &&
            f.freq != QLatin1Char('Y'))
            return fail(QStringLiteral("Repeat frequency omitted"));
        r.freq = f.freq;
        int inc = 0, count = 0, days = 0;
        // The increment, count and reminder days must each parse and be non-negative.
        if (!parse_int(f.increment_text.trimmed(), inc) || inc < 0)
            return fail(QStringLiteral("Invalid increment ") + dquote(f.increment_text));
        if (!parse_int(f.count_text.trimmed(), count) || count < 0)
            return fail(QStringLiteral("Invalid count ") + dquote(f.count_text));
        if (!parse_int(f.reminder_text.trimmed(), days) || days < 0)
            return fail(QStringLiteral("Invalid reminder days ") + dquote(f.reminder_text));
        r.rptinc = inc;
        r.rptct = count;
        r.rmdays = days;
        // Confirmation is asked only for monthly repeats with an increment above 1, or for yearly
        // repeats, when no reminder days are set.
        if (days == 0 && ((r.freq == QLatin1Char('M') && inc > 1) || r.freq == QLatin1Char('Y')) &&
            !ask_yes(QStringLiteral(" No reminder, are you sure?")))
            return false;
    }

    // 16. the batch
    e.batch_choice = f.batch;
    if (f.batch == BatchChoice::New) {
        r.batchnum = -1;
    } else if (f.batch == BatchChoice::AddToExisting) {
        int b = 0;
        // An empty box, text that does not parse, or a number below 1 is refused.
        if (f.batch_text.trimmed().isEmpty() || !parse_int(f.batch_text.trimmed(), b) || b < 1) return fail(QStringLiteral("Batchnum invalid"));
        // Asked for a new entry, or when an edit moves the transaction to a different batch.
        if ((!f.edit_mode || b != f.old_batchnum) &&
            !ask_yes(QStringLiteral("Transaction will be included in Batch #") + QString::number(b) +
                     QStringLiteral(" - OK?")))
            return false;
        r.batchnum = b;
        e.batch_number = b;
        // An edit always resets the batch; a new entry resets it only when the user declines to
        // keep it open.
        out.batch_reset = f.edit_mode ||
                          !ask_yes(QStringLiteral("Keep batch open for next txn input? (you can always add to it later)"));
    } else if (f.edit_mode && r.batchnum != -1) {
        // An edit with no batch choice takes the entry out of its batch, unless FX, cashback or a
        // split already set -1.
        r.batchnum = 0;
    }
    if (f.edit_mode && f.batch != BatchChoice::AddToExisting) out.batch_reset = true;
    e.edit_mode = f.edit_mode;
    return true;
}

}  // namespace mintor
