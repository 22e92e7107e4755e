// The PSTGS scan: every posting against its account and its transaction. The survey of
// postings (posting_survey.h) gives the postings that break a rule of their transaction and
// the accounts and currencies posted to; the postings of an account that is missing, has no
// name or is in another currency, and the postings whose transaction is missing, are then
// read by themselves.
#include <QHash>
#include <QSqlQuery>
#include <map>

#include "core/db/sql.h"
#include "core/store/acctypes.h"
#include "core/upkeep/scans.h"
#include "core/upkeep/txn_repairs.h"
#include "qwellib/amounts.h"
#include "qwellib/text.h"

namespace mintor {

namespace {

// Account fields from one read of the account table, looked up by id for every posting checked.
struct AccInfo {
    QString name, ccy;
    int type2 = 0;
};

// Orders reports by txnid, then objid, which is the order survey.faults uses, so findings come out
// in posting order: (5,12), (5,30), (6,1).
struct Key {
    int txnid = 0, objid = 0;
    friend bool operator<(const Key& a, const Key& b) {
        return a.txnid != b.txnid ? a.txnid < b.txnid : a.objid < b.objid;
    }
};

// Everything the scan has to say about one posting.
struct Report {
    QString ccy;
    bool no_account = false;
    bool ccy_mismatch = false;
    bool no_txn = false;
    // Points into run.survey.faults, which is not replaced again during this call after the survey
    // step.
    const PostingFault* fault = nullptr;
};

// A date of 0 is printed as 0000-00-00 instead of being formatted.
QString date_text(int d) { return d == 0 ? QStringLiteral("0000-00-00") : qwel::format_date_int(d); }

// Identifies one posting by its key for the deletes and updates below.
QString where(const Key& k) { return QStringLiteral(" where txnid=") + num(k.txnid) + QStringLiteral(" and objid=") + num(k.objid); }

}  // namespace

// Gets the survey, then collects per-posting reports from three sources: accounts that fail,
// postings without a transaction, and survey faults. Merging them by key gives each posting one
// block of findings. Then it logs the last key, the date range and the start date.
void scan_pstgs(Core& core, HealthRun& run) {
    HealthLog& log = run.log;
    const bool fix = run.repairing();
    const qint64 count = query_int64(core, QStringLiteral("SELECT count(*) as ct from pstg p"));
    begin_scan(run, QStringLiteral("PSTGS"), count);

    run.progress(QStringLiteral("PSTGS : postings with their transactions"));
    // A survey taken earlier in the run is reused unless postings were marked changed since. The
    // flag is cleared once the survey is fresh.
    if (!run.survey.done || run.postings_changed) {
        run.survey = survey_postings(core);
        run.postings_changed = false;
    }
    const PostingSurvey& survey = run.survey;
    // Checked after the survey, which is the costliest step.
    if (log.aborted()) return;

    QHash<int, AccInfo> accounts;
    {
        QSqlQuery q = open_query(core, QStringLiteral("select id, name, ccy, type2 from account"));
        while (q.next())
            accounts.insert(q.value(0).toInt(), {q.value(1).toString(), q.value(2).toString().trimmed(), q.value(3).toInt()});
    }
    std::map<Key, Report> reports;

    // the accounts posted to that are missing, nameless or in another currency
    QStringList bad_accounts;
    // Checks each account and currency pair once instead of each posting. A counterparty is exempt
    // from the currency check. Only failing pairs are expanded to their postings below.
    for (const PostedAccount& a : survey.accounts) {
        const auto acc = accounts.constFind(a.objid);
        if (acc == accounts.cend() || acc->name.trimmed().isEmpty())
            bad_accounts << QStringLiteral("p.objid = ") + num(a.objid);
        else if (acc->type2 != kTypeCounterparty && acc->ccy != a.ccy.trimmed())
            bad_accounts << QStringLiteral("(p.objid = ") + num(a.objid) + QStringLiteral(" and p.ccy = ") +
                                qwel::sql_quote(a.ccy) + QStringLiteral(")");
    }
    // Sends at most 200 conditions per query: 450 bad pairs make 3 queries of 200, 200 and 50.
    // Brought-forward postings (txnid ≤ 0) and diary entries are left out.
    for (qsizetype i = 0; i < bad_accounts.size(); i += 200) {
        QSqlQuery q = open_query(core, QStringLiteral("select p.txnid, p.objid, p.ccy from pstg p"
                                                      " where p.txnid > 0 and coalesce(p.txntype, ' ') <> 'D' and (") +
                                           bad_accounts.mid(i, 200).join(QStringLiteral(" or ")) + QStringLiteral(")"));
        while (q.next()) {
            // operator[] creates the report on first sight, so later sources add to the same
            // entry.
            Report& r = reports[{q.value(0).toInt(), q.value(1).toInt()}];
            r.ccy = q.value(2).toString().trimmed();
            const auto acc = accounts.constFind(q.value(1).toInt());
            // When the account exists with a name, the posting matched only because of its
            // currency condition, so the failure is a currency mismatch.
            if (acc == accounts.cend() || acc->name.trimmed().isEmpty()) r.no_account = true;
            else r.ccy_mismatch = true;
        }
    }

    // postings whose transaction is missing: the postings not in the survey that are not a
    // brought-forward posting
    const qint64 bfd = query_int64(core, QStringLiteral("select count(*) from pstg p where p.txnid <= 0"));
    qint64 no_txn = 0;
    // count − bfd is every posting with txnid > 0, and joined is those whose transaction exists.
    // With count 1000, bfd 10 and joined 990, the query is skipped. With joined 987, it finds the
    // 3 missing.
    if (count - bfd != survey.joined) {
        run.progress(QStringLiteral("PSTGS : looking for postings without a transaction"));
        QSqlQuery q = open_query(core, QStringLiteral("select p.txnid, p.objid, p.ccy, p.txntype from pstg p where p.txnid > 0"
                                                      " and not exists (select 1 from txn t where t.id = p.txnid)"));
        while (q.next()) {
            // Counted before the diary test, so no_txn covers diary entries too, as the end_scan
            // remainder needs.
            ++no_txn;
            // A diary entry without a transaction is counted but not reported.
            if (q.value(3).toString().trimmed() == QLatin1String("D")) continue;
            Report& r = reports[{q.value(0).toInt(), q.value(1).toInt()}];
            r.ccy = q.value(2).toString().trimmed();
            r.no_txn = true;
            const auto acc = accounts.constFind(q.value(1).toInt());
            if (acc == accounts.cend() || acc->name.trimmed().isEmpty()) r.no_account = true;
            else if (acc->type2 != kTypeCounterparty && acc->ccy != r.ccy) r.ccy_mismatch = true;
        }
    }
    for (const PostingFault& f : survey.faults) {
        // A survey fault's posting has a transaction, so its report never has no_txn set.
        Report& r = reports[{f.txnid, f.objid}];
        r.ccy = f.ccy.trimmed();
        r.fault = &f;
    }

    size_t n = 0;
    for (const auto& [key, r] : reports) {
        if (log.aborted()) return;
        // Shows the reports still to log every 500.
        if (++n % 500 == 0) run.progress(num(qint64(reports.size() - n)));
        const QString prefix = QStringLiteral("Posting ") + num(key.txnid) + QStringLiteral("-") + num(key.objid) +
                               QStringLiteral(" - ");
        if (r.no_account) log.finding(FindingClass::ManualRepair, prefix + QStringLiteral("account not found (or name blank)"));
        if (r.ccy_mismatch)
            log.finding(FindingClass::ManualRepair, prefix + QStringLiteral("currency mismatch, on posting ") + r.ccy +
                                                        QStringLiteral(", on account ") + accounts.value(key.objid).ccy);
        if (r.no_txn) {
            log.finding(FindingClass::AutoRepair, prefix + QStringLiteral("txn not found"));
            // A posting without a transaction is deleted in repair mode, and its other checks are
            // skipped.
            if (fix) change_postings(core, QStringLiteral("delete from pstg") + where(key));
            continue;
        }
        const PostingFault* f = r.fault;
        if (!f) continue;
        // A wrong amount is reported for a manual repair only, whereas a wrong value below is
        // rewritten.
        if (f->wrong_amt)
            log.finding(FindingClass::ManualRepair, prefix + QStringLiteral("wrong pstg amt ") + qwel::format_amount(f->amt) +
                                                        QStringLiteral(", expected ") + qwel::format_amount(f->exp_amt));
        if (f->wrong_val) {
            log.finding(FindingClass::AutoRepair, prefix + QStringLiteral("wrong pstg val ") + qwel::format_amount(f->val) +
                                                      QStringLiteral(", expected ") + qwel::format_amount(f->exp_val));
            // a transfer's figures are compared without their sign: the from account's is negative
            const qint64 v = f->txn_type == QLatin1Char('C') && f->slot == 1 ? -f->exp_val : f->exp_val;
            // For example, an expected value of 250 on a C transaction's slot-1 posting is written
            // as −250.
            if (fix) change_postings(core, QStringLiteral("update pstg set val=") + QString::number(v) + where(key));
        }
        // The transaction's batch number wins.
        if (f->batchnum != f->txn_batchnum) {
            log.finding(FindingClass::AutoRepair, prefix + QStringLiteral("txn/pstg batch num mismatch ") +
                                                      num(f->txn_batchnum) + QStringLiteral("/") + num(f->batchnum));
            if (fix) change_postings(core, QStringLiteral("update pstg set batchnum=") + num(f->txn_batchnum) + where(key));
        }
        if (f->orphaned) {
            // after a conversion of this open (the dropped accid3) these are expected: repaired quietly
            if (!core.conversion_ran) log.finding(FindingClass::AutoRepair, prefix + QStringLiteral("orphaned"));
            if (fix) change_postings(core, QStringLiteral("delete from pstg") + where(key));
            // The posting is deleted, so its contra check is skipped.
            continue;
        }
        // Reported for a manual repair only.
        if (f->contra_wrong) log.finding(FindingClass::ManualRepair, prefix + QStringLiteral("contra acc does not match txn"));
    }

    // the last posting in (txnid, objid) order
    const qint64 last_txnid = std::max<qint64>(survey.last_txnid, reports.empty() ? 0 : reports.rbegin()->first.txnid);
    // One query finds the highest objid of the last transaction. It is 0 when there is no posting
    // with txnid > 0.
    const qint64 last_objid =
        last_txnid > 0 ? query_int64(core, QStringLiteral("select max(objid) from pstg where txnid = ") + num(last_txnid)) : 0;
    // Postings with date 0 are left out of the minimum.
    const int earliest = int(query_int64(core, QStringLiteral("select min(pstgdate) from pstg where pstgdate > 0")));
    const int start = qwel::date_to_int(core.params.start_date);
    log.plain(QStringLiteral("Last record id ") + num(last_txnid) + QStringLiteral("-") + num(last_objid));
    log.plain(QStringLiteral("Earliest posting date ") + date_text(earliest));
    log.plain(QStringLiteral("Latest posting date ") + date_text(survey.last_pstgdate));
    log.plain(QStringLiteral("Database start date ") + date_text(start));
    // Checked only when some posting has a date.
    if (earliest > 0 && earliest < start) log.plain(QStringLiteral("Database start date later than earliest posting date"));
    // Passes the postings accounted for by none of the counts: 1000 − 10 − 987 − 3 = 0.
    end_scan(run, QStringLiteral("PSTGS"), count - bfd - survey.joined - no_txn, true);
}

}  // namespace mintor
