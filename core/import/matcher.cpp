/*
 * Classifies statement lines against the account's ledger. The stored bank ids of the account are
 * loaded, then one query reads the account's payments, receipts and transfers with a non-zero
 * amount dated within kMatchDays of the statement's span, grouped by exact amount. Lines are then
 * taken in statement order, and each line claims at most one posting, which is then marked used.
 * Because of that, an earlier line can take a posting that a later line would have fitted more
 * closely.
 */
#include "core/import/matcher.h"

#include <QHash>

#include "core/db/sql.h"
#include "core/import/import_tables.h"

namespace mintor {

namespace {
// A posting that may answer a line; used is set once a line has claimed it.
struct Candidate {
    int txnid = 0;
    qint64 day = 0;  // day number of the posting date
    bool reconciled = false;
    bool used = false;
};
}  // namespace

QString status_name(LineStatus s) {
    switch (s) {
    case LineStatus::Duplicate: return QStringLiteral("duplicate");
    case LineStatus::Matched: return QStringLiteral("matched");
    case LineStatus::New: break;
    }
    // New reaches this return through the break.
    return QStringLiteral("new");
}

std::vector<LineMatch> match_statement(Core& core, int accid, const std::vector<StatementLine>& lines) {
    std::vector<LineMatch> out(lines.size());
    // Besides giving an empty answer, this keeps lines.front() below valid.
    if (lines.empty()) return out;

    QHash<QString, int> bank_ids;
    // Before the first import the table does not exist, so no line can be a duplicate through its
    // bank id.
    if (import_table_exists(core, QStringLiteral("impbankid"))) {
        QSqlQuery q = open_query(core, QStringLiteral("select bankid, txnid from impbankid where accid=") + QString::number(accid));
        while (q.next()) bank_ids.insert(q.value(0).toString(), q.value(1).toInt());
    }

    qwel::Date lo = lines.front().date, hi = lines.front().date;
    for (const StatementLine& l : lines) {
        if (qwel::compare_date(l.date, lo) < 0) lo = l.date;
        if (qwel::compare_date(l.date, hi) > 0) hi = l.date;
    }
    // Widens the span by kMatchDays on each side: lines from the 5th to the 20th read postings
    // from the 2nd to the 23rd.
    for (int i = 0; i < kMatchDays; ++i) {
        lo = qwel::prev_day(lo);
        hi = qwel::next_day(hi);
    }
    // Keyed by amount in minor units, so a line only ever considers postings of exactly its
    // amount.
    QHash<qint64, std::vector<Candidate>> by_amount;
    {
        QSqlQuery q = open_query(core, QStringLiteral("select txnid, amt, pstgdate, reconcode from pstg where objid=%1 and "
                                                      "pstgdate between %2 and %3 and txntype in ('P', 'R', 'C') and amt <> 0")
                                           .arg(accid)
                                           .arg(qwel::date_to_int(lo))
                                           .arg(qwel::date_to_int(hi)));
        while (q.next()) {
            Candidate c;
            c.txnid = q.value(0).toInt();
            c.day = qwel::day_number(qwel::int_to_date(q.value(2).toInt()));
            c.reconciled = q.value(3).toInt() != 0;
            by_amount[q.value(1).toLongLong()].push_back(c);
        }
    }

    for (size_t i = 0; i < lines.size(); ++i) {
        const StatementLine& l = lines[i];
        int known_txn = 0;
        // A line with no bank id, or one not stored for this account, keeps known_txn at 0.
        if (!l.bank_id.isEmpty()) known_txn = bank_ids.value(l.bank_id, 0);
        auto it = by_amount.find(l.amount);
        Candidate* best = nullptr;
        const qint64 day = qwel::day_number(l.date);
        // The stored transaction is preferred over any closer posting; if several candidates carry
        // that txnid, the last one read wins because the loop does not stop at the first.
        if (it != by_amount.end() && known_txn) {
            // the line's own transaction, when it is among them: the same amount, a near date
            for (Candidate& c : it.value())
                if (!c.used && c.txnid == known_txn && qAbs(c.day - day) <= kMatchDays) best = &c;
            if (best) {
                best->used = true;
                out[i] = {LineStatus::Duplicate, known_txn};
                continue;
            }
        }
        // Otherwise the nearest unused posting by day gap is taken; the strict < keeps the first
        // one read on a tie, so for a line on day 10 and postings on days 8 and 12, the one read
        // first is chosen.
        if (it != by_amount.end()) {
            for (Candidate& c : it.value()) {
                if (c.used) continue;
                const qint64 gap = qAbs(c.day - day);
                if (gap > kMatchDays) continue;
                if (!best || gap < qAbs(best->day - day)) best = &c;
            }
        }
        // With no candidate the line stays New with txnid 0.
        if (!best) continue;
        best->used = true;
        // A posting already reconciled makes the line a duplicate; an unreconciled one is
        // confirmed by it.
        out[i] = {best->reconciled ? LineStatus::Duplicate : LineStatus::Matched, best->txnid};
    }
    return out;
}

}  // namespace mintor
