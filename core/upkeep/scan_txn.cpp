// The TXN scan. Pass 1 compares the types of a transaction's accounts with its type; pass 2
// checks each transaction's own fields, its channel, its counterparty-category link and that
// the postings of its account slots exist, counts the live transactions by type, and stamps
// the links that live payments and receipts use.
//
// The database is read three times, never a query per transaction:
//  1. the transactions grouped by type, cancelled, accounts, channel and sign of the amount:
//     from the groups the program decides which account ids have the wrong type for their
//     slot, which channels are missing, which links are missing, which links are used, how
//     many postings the transactions require, and the counts and totals;
//  2. the survey of postings (posting_survey.h), shared with the PSTGS scan: when fewer
//     postings of required slots exist than required, the missing ones are looked for;
//  3. the transactions that break a rule: one select whose condition names the rules on a
//     transaction's own fields and the failing values found in 1 and 2.
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <map>
#include <set>

#include "core/db/sql.h"
#include "core/posting/cptyctgy.h"
#include "core/posting/txn_value.h"
#include "core/store/acctypes.h"
#include "core/store/txnrows.h"
#include "core/upkeep/scans.h"
#include "core/upkeep/txn_repairs.h"
#include "qwellib/amounts.h"
#include "qwellib/text.h"

namespace mintor {

namespace {

// The rules on a transaction's own fields (t: the txn row), as conditions for the select of
// the transactions to report. The same rules in C++ below decide what is said of each.
const char* kInvalidType = "coalesce(t.\"type\", ' ') not in ('C','D','F','P','R','Z')";
const char* kWrongIds =
    "((t.\"type\" = 'D' and (coalesce(t.accid1, 0) <> 0 or coalesce(t.accid2, 0) <> 0 or coalesce(t.accid4, 0) <> 0))"
    " or (t.\"type\" <> 'D' and coalesce(t.accid1, 0) < 1)"
    " or (t.\"type\" = 'F' and (coalesce(t.accid2, 0) <> 0 or coalesce(t.accid4, 0) <> 0))"
    " or (t.\"type\" in ('P','R') and (coalesce(t.accid2, 0) < 1 or coalesce(t.accid4, 0) < 1))"
    " or (t.\"type\" = 'C' and (coalesce(t.accid2, 0) < 1 or coalesce(t.accid4, 0) <> 0)))";
const char* kNegative = "(coalesce(t.amt, 0) < 0 and t.\"type\" not in ('F','Z'))";
const char* kNoValue = "(t.\"type\" in ('P','R') and coalesce(t.amt, 0) <> 0 and coalesce(t.val, 0) = 0)";
const char* kNoMaster = "(coalesce(t.instance, 0) > 0 and coalesce(t.masterid, 0) = 0)";
// A posting date is there when date2 is set and is not the actual date: the record store
// reads a date2 equal to actualtxndate as none (repeater instances are stored with all three
// dates equal).
const char* kPostingDate = "(coalesce(t.date2, 0) <> 0 and t.date2 is distinct from t.actualtxndate)";

QString ids_text(QList<int> ids) {
    std::sort(ids.begin(), ids.end());
    QStringList parts;
    for (int id : ids) parts << QString::number(id);
    return parts.join(QLatin1Char(','));
}

// column in (ids), in pieces the server takes; never true for no ids.
QString in_list(const QString& column, const QSet<int>& set) {
    if (set.isEmpty()) return QStringLiteral("(1 = 0)");
    QList<int> ids = set.values();
    std::sort(ids.begin(), ids.end());
    QStringList parts;
    for (qsizetype i = 0; i < ids.size(); i += 1000)
        parts << column + QStringLiteral(" in (") + ids_text(ids.mid(i, 1000)) + QStringLiteral(")");
    return QStringLiteral("(") + parts.join(QStringLiteral(" or ")) + QStringLiteral(")");
}

QChar letter(const QVariant& v) {
    const QString s = v.toString().trimmed();
    return s.isEmpty() ? QLatin1Char(' ') : s.at(0);
}

bool valid_type(QChar t) { return t != QLatin1Char(' ') && QStringLiteral("CDFPRZ").contains(t); }

bool wrong_ids(QChar type, int accid1, int accid2, int accid4) {
    const char t = type.toLatin1();
    if (t == 'D') return accid1 != 0 || accid2 != 0 || accid4 != 0;
    if (accid1 < 1) return true;
    if (t == 'F') return accid2 != 0 || accid4 != 0;
    if (t == 'P' || t == 'R') return accid2 < 1 || accid4 < 1;
    if (t == 'C') return accid2 < 1 || accid4 != 0;
    return false;
}

bool negative(QChar type, qint64 amt) { return amt < 0 && type != QLatin1Char('F') && type != QLatin1Char('Z'); }

QChar purchsale_of(QChar type) { return type == QLatin1Char('P') ? QLatin1Char('P') : QLatin1Char('S'); }

struct LinkKey {
    int cpty = 0, ctgy = 0;
    QChar ps;
    friend bool operator<(const LinkKey& a, const LinkKey& b) {
        if (a.cpty != b.cpty) return a.cpty < b.cpty;
        if (a.ctgy != b.ctgy) return a.ctgy < b.ctgy;
        return a.ps < b.ps;
    }
};

using Pair = std::pair<int, int>;  // (cptyid, ctgyid)

// A transaction that breaks a rule, as read for reporting.
struct TxnRow {
    int id = 0;
    QChar type;
    int accid1 = 0, accid2 = 0, accid4 = 0;
    qint64 amt = 0, val = 0;
    int chnum = 0;
    int instance = 0, masterid = 0;
    bool cancelled = false;
    int txndate = 0, date2 = 0;  // date2: the posting date, 0 when there is none
    bool before_run = true;      // created before the run started (pass 1 looks at no other)
    QString description;
};

class TxnScan {
public:
    TxnScan(Core& core, HealthRun& run) : core_(core), run_(run), log_(run.log), fix_(run.repairing()) {}
    void run();

private:
    bool aborted() const { return log_.aborted(); }
    void read_reference();
    void read_groups();
    void find_missing_postings();
    std::vector<TxnRow> read_candidates();
    bool pass1_candidate(const TxnRow& r) const;
    void pass1(const TxnRow& r);
    void pass2(const TxnRow& r);
    void stamp_links();
    int acc_type(int id) const { return acc_type_.value(id, 0); }

    Core& core_;
    HealthRun& run_;
    HealthLog& log_;
    const bool fix_;

    QHash<int, int> acc_type_;
    QSet<int> channels_;
    std::set<LinkKey> links_;

    // what the groups tell
    qint64 scanned_ = 0, required_ = 0;
    int last_id_ = 0;
    struct Totals {
        qint64 count = 0, value = 0;
    };
    std::map<QChar, Totals> totals_;
    QSet<int> bad1_, bad2_, bad4_, internal_from_;  // account ids failing pass 1 by slot
    QSet<int> bad_chnums_;
    std::set<LinkKey> missing_links_;
    std::set<Pair> used_pairs_;
    std::map<int, QList<int>> no_posting_;  // txn id -> the slots (1, 2, 4) without their posting
};

void TxnScan::read_reference() {
    QSqlQuery a = open_query(core_, QStringLiteral("select id, type2 from account"));
    while (a.next()) acc_type_.insert(a.value(0).toInt(), a.value(1).toInt());
    QSqlQuery c = open_query(core_, QStringLiteral("select chnum from channel"));
    while (c.next()) channels_.insert(c.value(0).toInt());
    QSqlQuery l = open_query(core_, QStringLiteral("select cptyid, ctgyid, purchsale from cptyctgy"));
    while (l.next()) links_.insert({l.value(0).toInt(), l.value(1).toInt(), letter(l.value(2))});
}

void TxnScan::read_groups() {
    QSqlQuery q = open_query(core_, QStringLiteral("select t.\"type\", t.cancelled, t.accid1, t.accid2, t.accid4, t.chnum,"
                                                   " sign(t.amt), count(*), sum(t.val), max(t.id)"
                                                   " from txn t group by 1, 2, 3, 4, 5, 6, 7"));
    while (q.next()) {
        const QChar t = letter(q.value(0));
        const bool live = q.value(1).toInt() != 1;
        const int a1 = q.value(2).toInt(), a2 = q.value(3).toInt(), a4 = q.value(4).toInt(), ch = q.value(5).toInt();
        const int sign = q.value(6).toInt();
        const qint64 n = q.value(7).toLongLong();
        scanned_ += n;
        last_id_ = std::max(last_id_, q.value(9).toInt());
        int slot_count = 0;
        for (auto [slot, id] : {Pair{1, a1}, Pair{2, a2}, Pair{4, a4}})
            if (slot_required(t, slot, id)) ++slot_count;
        required_ += n * slot_count;

        if (t == QLatin1Char('P') || t == QLatin1Char('R')) {
            if (a1 > 0 && acc_type(a1) != kTypeExternal) bad1_.insert(a1);
            if (a2 > 0 && acc_type(a2) != kTypeCounterparty) bad2_.insert(a2);
            if (a4 > 0 && acc_type(a4) != kTypeCategory && acc_type(a4) != kTypePot) bad4_.insert(a4);
        } else if (t == QLatin1Char('C') && a1 > 0 && acc_type(a1) != kTypeExternal) {
            internal_from_.insert(a1);
        }
        if (ch > 0 && !channels_.contains(ch)) bad_chnums_.insert(ch);

        const bool passing = valid_type(t) && !wrong_ids(t, a1, a2, a4) && !negative(t, sign);
        if (!live || !passing) continue;
        Totals& s = totals_[t];
        s.count += n;
        s.value += q.value(8).toLongLong();
        if (t == QLatin1Char('P') || t == QLatin1Char('R')) {
            const LinkKey k{a2, a4, purchsale_of(t)};
            if (links_.count(k)) used_pairs_.insert({a2, a4});
            else missing_links_.insert(k);
        }
    }
}

// The survey counts the postings of required slots; only when some are missing are the
// transactions looked up one slot at a time.
void TxnScan::find_missing_postings() {
    if (!run_.survey.done) run_.survey = survey_postings(core_);
    if (run_.survey.required == required_) return;
    run_.progress(QStringLiteral("TXN : looking for missing postings"));
    QSqlQuery q = open_query(core_, QStringLiteral(
        "select t.id, 1 from txn t where t.\"type\" in ('C','F','P','R','Z') and t.accid1 > 0"
        " and not exists (select 1 from pstg p where p.txnid = t.id and p.objid = t.accid1)"
        " union all select t.id, 2 from txn t where t.\"type\" in ('C','P','R') and t.accid2 > 0"
        " and not exists (select 1 from pstg p where p.txnid = t.id and p.objid = t.accid2)"
        " union all select t.id, 4 from txn t where t.\"type\" in ('P','R') and t.accid4 > 0"
        " and not exists (select 1 from pstg p where p.txnid = t.id and p.objid = t.accid4)"));
    while (q.next()) no_posting_[q.value(0).toInt()] << q.value(1).toInt();
    for (auto& [id, slot_numbers] : no_posting_) std::sort(slot_numbers.begin(), slot_numbers.end());
}

std::vector<TxnRow> TxnScan::read_candidates() {
    QStringList any;
    // pass 1
    any << QStringLiteral("(t.\"type\" in ('P','R') and (") + in_list(QStringLiteral("t.accid1"), bad1_) +
               QStringLiteral(" or ") + in_list(QStringLiteral("t.accid2"), bad2_) + QStringLiteral(" or ") +
               in_list(QStringLiteral("t.accid4"), bad4_) + QStringLiteral("))");
    any << QStringLiteral("(t.\"type\" = 'C' and (coalesce(t.chnum, 0) <> 0 or ") + QLatin1String(kPostingDate) +
               QStringLiteral(") and ") + in_list(QStringLiteral("t.accid1"), internal_from_) + QStringLiteral(")");
    // pass 2
    any << QLatin1String(kInvalidType) << QLatin1String(kNoMaster) << QLatin1String(kWrongIds) << QLatin1String(kNegative)
        << QLatin1String(kNoValue) << in_list(QStringLiteral("t.chnum"), bad_chnums_);
    for (const LinkKey& k : missing_links_)
        any << QStringLiteral("(t.\"type\" = '%1' and t.accid2 = %2 and t.accid4 = %3 and coalesce(t.cancelled, 0) = 0)")
                   .arg(k.ps == QLatin1Char('P') ? QStringLiteral("P") : QStringLiteral("R"))
                   .arg(k.cpty)
                   .arg(k.ctgy);
    QSet<int> posting_ids;
    for (const auto& [id, slot_numbers] : no_posting_) posting_ids.insert(id);
    any << in_list(QStringLiteral("t.id"), posting_ids);

    const QString sql =
        QStringLiteral("select t.id, t.\"type\", t.accid1, t.accid2, t.accid4, t.amt, t.val, t.chnum, t.instance,"
                       " t.masterid, t.cancelled, t.txndate, t.narrative, iif(") +
        QLatin1String(kPostingDate) + QStringLiteral(", t.date2, 0), iif(t.createts is null or t.createts <= ") +
        qwel::stamp_sql(run_.start) + QStringLiteral(", 1, 0) from txn t where ") + any.join(QStringLiteral(" or ")) +
        QStringLiteral(" order by t.id");
    std::vector<TxnRow> rows;
    QSqlQuery q = open_query(core_, sql);
    while (q.next()) {
        TxnRow r;
        r.id = q.value(0).toInt();
        r.type = letter(q.value(1));
        r.accid1 = q.value(2).toInt();
        r.accid2 = q.value(3).toInt();
        r.accid4 = q.value(4).toInt();
        r.amt = q.value(5).toLongLong();
        r.val = q.value(6).toLongLong();
        r.chnum = q.value(7).toInt();
        r.instance = q.value(8).toInt();
        r.masterid = q.value(9).toInt();
        r.cancelled = q.value(10).toInt() == 1;
        r.txndate = q.value(11).toInt();
        r.description = QStringLiteral("#") + num(r.id) + QStringLiteral(" ") + qwel::format_date_int(r.txndate) +
                        QStringLiteral(" ") + q.value(12).toString();
        r.date2 = q.value(13).toInt();
        r.before_run = q.value(14).toInt() == 1;
        rows.push_back(r);
    }
    return rows;
}

void TxnScan::run() {
    const qint64 count = query_int64(core_, QStringLiteral("SELECT count(id) as ct from txn t"));
    begin_scan(run_, QStringLiteral("TXN"), count);
    run_.txn_scanned = true;
    log_.plain(QStringLiteral("Checking account types match txn type"));
    run_.progress(QStringLiteral("TXN : transactions by type and account"));
    read_reference();
    read_groups();
    if (aborted()) return;
    run_.progress(QStringLiteral("TXN : postings of the transactions"));
    find_missing_postings();
    if (aborted()) return;
    run_.progress(QStringLiteral("TXN : reading the transactions to report"));
    const std::vector<TxnRow> rows = read_candidates();

    for (size_t i = 0; i < rows.size() && !aborted(); ++i) {
        if (i % 500 == 0) run_.progress(num(qint64(rows.size() - i)) + QStringLiteral("   id = ") + num(rows[i].id));
        if (rows[i].before_run && pass1_candidate(rows[i])) pass1(rows[i]);
    }
    if (aborted()) return;
    log_.plain(QStringLiteral("Checking account-postings all exist"));
    for (size_t i = 0; i < rows.size() && !aborted(); ++i) {
        if (i % 500 == 0) run_.progress(num(qint64(rows.size() - i)) + QStringLiteral("   id = ") + num(rows[i].id));
        pass2(rows[i]);
    }
    if (aborted()) return;
    stamp_links();

    log_.plain(QStringLiteral("Last record id ") + num(last_id_));
    auto line = [&](char type, const char* what) {
        const Totals s = totals_[QLatin1Char(type)];
        return num(s.count) + QLatin1String(what) + qwel::format_amount(s.value);
    };
    log_.plain(line('P', " Payment(s) "));
    log_.plain(line('R', " Receipt(s) "));
    log_.plain(line('C', " Transfer(s) "));
    log_.plain(num(totals_[QLatin1Char('D')].count) + QStringLiteral(" Diary item(s)"));
    end_scan(run_, QStringLiteral("TXN"), count - scanned_, true);
}

// --- pass 1: account types ------------------------------------------------------------------

bool TxnScan::pass1_candidate(const TxnRow& r) const {
    if (r.type == QLatin1Char('C')) return internal_from_.contains(r.accid1) && (r.chnum != 0 || r.date2 != 0);
    if (r.type == QLatin1Char('P') || r.type == QLatin1Char('R'))
        return bad1_.contains(r.accid1) || bad2_.contains(r.accid2) || bad4_.contains(r.accid4);
    return false;
}

void TxnScan::pass1(const TxnRow& r) {
    const QString prefix = QStringLiteral("Txn ") + num(r.id);
    if (r.type == QLatin1Char('C')) {  // a transfer between internal accounts
        if (r.chnum != 0) log_.finding(FindingClass::ManualRepair, prefix + QStringLiteral(" Channel present on Int tfr"));
        if (r.date2 != 0) {
            if (r.date2 == r.txndate) {
                log_.finding(FindingClass::AutoRepair, prefix + QStringLiteral(" Pstg Date present on Int Tfr"));
                if (fix_) exec_sql(core_, QStringLiteral("update txn set date2=0 where id=") + num(r.id));
            } else {
                log_.finding(FindingClass::ManualRepair, prefix + QStringLiteral(" Pstg Date present on Int Tfr"));
            }
        }
        return;
    }
    const int ids[3] = {r.accid1, r.accid2, r.accid4};
    const int slot_numbers[3] = {1, 2, 4};
    const int expected[3] = {kTypeExternal, kTypeCounterparty, kTypeCategory};
    for (int k = 0; k < 3; ++k) {
        if (ids[k] <= 0) continue;  // no id at all is pass 2's "wrong account ids"
        const int found = acc_type(ids[k]);
        if (found == expected[k] || (k == 2 && found == kTypePot)) continue;
        log_.finding(FindingClass::ManualRepair,
                     prefix + QStringLiteral(" account #") + num(slot_numbers[k]) + QStringLiteral(" account type expected ") +
                         qwel::dquote(num(expected[k])) + QStringLiteral(" found ") +
                         qwel::dquote(acc_type_.contains(ids[k]) ? num(found) : QString()));
    }
}

// --- pass 2: the transaction's own fields, channel, link and postings -------------------

void TxnScan::pass2(const TxnRow& r) {
    const QString prefix = QStringLiteral("Txn ") + QString(r.type) + QStringLiteral(" ") + r.description + QStringLiteral(" ");
    if (r.instance > 0 && r.masterid == 0)
        log_.finding(FindingClass::Information, prefix + QStringLiteral(" instance with no master"));
    bool reposted = false;
    // the first of invalid type, wrong ids, negative amount, no value and missing channel
    // ends the chain
    [&] {
        if (!valid_type(r.type)) {
            log_.finding(FindingClass::ManualRepair, prefix + QStringLiteral(" invalid txn type"));
            return;
        }
        if (wrong_ids(r.type, r.accid1, r.accid2, r.accid4)) {
            log_.finding(FindingClass::ManualRepair, prefix + QStringLiteral(" wrong account ids"));
            return;
        }
        if (negative(r.type, r.amt)) {
            log_.finding(FindingClass::ManualRepair, prefix + QStringLiteral("txn amt shd be >= 0"));
            return;
        }
        const bool pr = r.type == QLatin1Char('P') || r.type == QLatin1Char('R');
        if (pr && r.amt != 0 && r.val == 0) {
            log_.finding(FindingClass::AutoRepair, prefix + QStringLiteral("txn value not set"));
            TTxn rec;
            if (fix_ && read_txn(core_, r.id, rec) && calc_txn_val(core_, rec)) reposted = repost_txn(core_, rec);
            return;
        }
        if (r.chnum > 0 && !channels_.contains(r.chnum)) {
            log_.finding(FindingClass::AutoRepair, prefix + QStringLiteral("channel not found ") + num(r.chnum));
            TTxn rec;
            if (fix_ && read_txn(core_, r.id, rec)) {
                rec.chnum = 0;
                if (calc_txn_val(core_, rec)) reposted = repost_txn(core_, rec);
            }
            return;
        }
        if (pr && !r.cancelled) {
            const LinkKey k{r.accid2, r.accid4, purchsale_of(r.type)};
            if (links_.count(k)) return;
            log_.finding(FindingClass::AutoRepair, prefix + QStringLiteral("Missing Cpty-Ctgy ") + num(r.accid2) +
                                                       QStringLiteral("-") + num(r.accid4) + QStringLiteral("-") + QString(k.ps));
            TTxn rec;
            if (fix_ && read_txn(core_, r.id, rec)) {
                link_cpty_ctgy(core_, rec);
                links_.insert(k);  // the next transaction with it finds it
                used_pairs_.insert({r.accid2, r.accid4});
            }
        }
    }();
    if (reposted) run_.postings_changed = true;
    const auto missing = no_posting_.find(r.id);
    if (missing == no_posting_.end()) return;
    for (int slot : missing->second)
        log_.finding(FindingClass::AutoRepair, QStringLiteral("Txn ") + num(r.id) + QStringLiteral(" posting not found") +
                                                   QStringLiteral(" accid") + num(slot));
    TTxn rec;
    if (fix_ && !reposted && read_txn(core_, r.id, rec) && recreate_missing_postings(core_, rec, missing->second))
        run_.postings_changed = true;
}

// Every link gets this run's stamp, and the links no live payment or receipt uses lose it:
// the CPTYCTGY scan takes a link without it for unused.
void TxnScan::stamp_links() {
    run_.progress(QStringLiteral("TXN : stamping counterparty-category links"));
    const QString start = qwel::stamp_sql(run_.start);
    exec_sql(core_, QStringLiteral("update cptyctgy set rprts = ") + start + QStringLiteral(" where rprts is distinct from ") + start);
    QStringList unused;
    std::set<Pair> seen;
    for (const LinkKey& k : links_) {
        const Pair p{k.cpty, k.ctgy};
        if (used_pairs_.count(p) || !seen.insert(p).second) continue;
        unused << QStringLiteral("(cptyid = %1 and ctgyid = %2)").arg(p.first).arg(p.second);
    }
    for (qsizetype i = 0; i < unused.size(); i += 200)
        exec_sql(core_, QStringLiteral("update cptyctgy set rprts = null where ") + unused.mid(i, 200).join(QStringLiteral(" or ")));
}

}  // namespace

void scan_txn(Core& core, HealthRun& run) { TxnScan(core, run).run(); }

}  // namespace mintor
