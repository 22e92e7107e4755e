#include "core/upkeep/posting_survey.h"

#include <QSqlQuery>
#include <algorithm>

#include "core/db/sql.h"

namespace mintor {

namespace {

// The slot test of required_slots_sql for one posting p of its transaction t.
const char* kRequiredPosting =
    "(p.objid = t.accid1 and t.accid1 > 0 and t.\"type\" in ('C','F','P','R','Z'))"
    " or (p.objid = t.accid2 and t.accid2 > 0 and t.\"type\" in ('C','P','R'))"
    " or (p.objid = t.accid4 and t.accid4 > 0 and t.\"type\" in ('P','R'))";

// Every posting with its transaction and what the rules expect of it. The joins compare
// computed keys so that the server hashes the transactions instead of looking each one up.
QString survey_sql() {
    const QString each = QStringLiteral(
        "select p.txnid, p.objid, p.ccy, p.pstgdate,"
        " coalesce(p.amt, 0) as amt, coalesce(p.val, 0) as val,"
        " coalesce(p.batchnum, 0) as pbatch, coalesce(t.batchnum, 0) as tbatch,"
        " iif(coalesce(p.txntype, ' ') = 'D', 1, 0) as diary,"
        " iif(p.objid = t.accid1 or p.objid = t.accid2 or p.objid = t.accid4, 0, 1) as orphan,"
        " iif(t.\"type\" in ('C','P','R') and (coalesce(p.contra, 0) = 0 or p.contra not in"
        " (coalesce(t.accid1, 0), coalesce(t.accid2, 0), coalesce(t.accid4, 0))), 1, 0) as contrabad,"
        " iif(%1, 1, 0) as req,"
        " case"
        "  when t.cancelled = 1 or t.\"type\" = 'Z' then 0"
        "  when t.\"type\" = 'F' then t.amt"
        "  when t.\"type\" = 'C' then abs(t.amt)"
        "  when t.\"type\" = 'P' and p.objid = t.accid1 then -t.amt"
        "  when t.\"type\" = 'P' and p.objid = t.accid2 then t.amt"
        "  when t.\"type\" = 'P' and p.objid = t.accid4 then -t.val"
        "  when t.\"type\" = 'R' and p.objid = t.accid1 then t.amt"
        "  when t.\"type\" = 'R' and p.objid = t.accid2 then -t.amt"
        "  when t.\"type\" = 'R' and p.objid = t.accid4 then t.val"
        " end as expamt,"
        " case"
        "  when t.cancelled = 1 or t.\"type\" = 'Z' then 0"
        "  when t.\"type\" = 'F' then t.amt"
        "  when t.\"type\" = 'C' then abs(t.val)"
        "  when t.\"type\" = 'P' and p.objid = t.accid1 then -t.val"
        "  when t.\"type\" = 'P' and p.objid = t.accid2 then t.val"
        "  when t.\"type\" = 'P' and p.objid = t.accid4 then -t.val"
        "  when t.\"type\" = 'R' and p.objid = t.accid1 then t.val"
        "  when t.\"type\" = 'R' and p.objid = t.accid2 then -t.val"
        "  when t.\"type\" = 'R' and p.objid = t.accid4 then t.val"
        " end as expval,"
        " iif(t.\"type\" = 'C', abs(coalesce(p.amt, 0)), coalesce(p.amt, 0)) as cmpamt,"
        " iif(t.\"type\" = 'C', abs(coalesce(p.val, 0)), coalesce(p.val, 0)) as cmpval"
        " from pstg p join txn t on t.id + 0 = p.txnid + 0"
        " where p.txnid > 0")
                             .arg(QLatin1String(kRequiredPosting));
    const QString judged = QStringLiteral(
        "select e.*,"
        " iif(e.diary = 0 and e.expamt is not null and e.cmpamt <> e.expamt, 1, 0) as famt,"
        " iif(e.diary = 0 and e.expval is not null and e.cmpval <> e.expval, 1, 0) as fval,"
        " iif(e.diary = 0 and (e.pbatch <> e.tbatch or e.orphan = 1 or e.contrabad = 1"
        " or (e.expamt is not null and e.cmpamt <> e.expamt) or (e.expval is not null and e.cmpval <> e.expval)),"
        " 1, 0) as fault"
        " from (") + each + QStringLiteral(") e");
    return QStringLiteral(
               "select s.fault, iif(s.fault = 1, s.txnid, 0) as ftxn, iif(s.fault = 1, s.objid, 0) as fobj,"
               " s.objid, s.ccy, s.diary, count(*) as n, sum(s.req) as req,"
               " max(s.pstgdate) as lastd, max(s.txnid) as lasttxn,"
               " max(s.amt) as amt, max(s.val) as val, max(s.expamt) as expamt, max(s.expval) as expval,"
               " max(s.famt) as famt, max(s.fval) as fval, max(s.pbatch) as pbatch, max(s.tbatch) as tbatch,"
               " max(s.orphan) as orphan, max(s.contrabad) as contrabad"
               " from (") +
           judged + QStringLiteral(") s group by 1, 2, 3, 4, 5, 6");
}

}  // namespace

QString required_slots_sql() {
    return QStringLiteral(
        "iif(t.accid1 > 0 and t.\"type\" in ('C','F','P','R','Z'), 1, 0)"
        " + iif(t.accid2 > 0 and t.\"type\" in ('C','P','R'), 1, 0)"
        " + iif(t.accid4 > 0 and t.\"type\" in ('P','R'), 1, 0)");
}

bool slot_required(QChar type, int slot, int accid) {
    if (accid <= 0) return false;
    const char t = type.toLatin1();
    switch (slot) {
    case 1: return t == 'C' || t == 'F' || t == 'P' || t == 'R' || t == 'Z';
    case 2: return t == 'C' || t == 'P' || t == 'R';
    case 4: return t == 'P' || t == 'R';
    }
    return false;
}

PostingSurvey survey_postings(Core& core) {
    PostingSurvey s;
    QSqlQuery q = open_query(core, survey_sql());
    std::vector<PostedAccount> accounts;
    while (q.next()) {
        const qint64 n = q.value(QStringLiteral("n")).toLongLong();
        s.joined += n;
        s.required += q.value(QStringLiteral("req")).toLongLong();
        s.last_txnid = std::max(s.last_txnid, q.value(QStringLiteral("lasttxn")).toLongLong());
        s.last_pstgdate = std::max(s.last_pstgdate, q.value(QStringLiteral("lastd")).toInt());
        const int objid = q.value(QStringLiteral("objid")).toInt();
        const QString ccy = q.value(QStringLiteral("ccy")).toString();
        if (q.value(QStringLiteral("diary")).toInt() == 0) accounts.push_back({objid, ccy, n});
        if (q.value(QStringLiteral("fault")).toInt() != 1) continue;
        PostingFault f;
        f.txnid = q.value(QStringLiteral("ftxn")).toInt();
        f.objid = q.value(QStringLiteral("fobj")).toInt();
        f.ccy = ccy;
        f.amt = q.value(QStringLiteral("amt")).toLongLong();
        f.val = q.value(QStringLiteral("val")).toLongLong();
        f.amt_compared = !q.value(QStringLiteral("expamt")).isNull();
        f.val_compared = !q.value(QStringLiteral("expval")).isNull();
        f.exp_amt = q.value(QStringLiteral("expamt")).toLongLong();
        f.exp_val = q.value(QStringLiteral("expval")).toLongLong();
        f.wrong_amt = q.value(QStringLiteral("famt")).toInt() == 1;
        f.wrong_val = q.value(QStringLiteral("fval")).toInt() == 1;
        f.batchnum = q.value(QStringLiteral("pbatch")).toInt();
        f.txn_batchnum = q.value(QStringLiteral("tbatch")).toInt();
        f.orphaned = q.value(QStringLiteral("orphan")).toInt() == 1;
        f.contra_wrong = q.value(QStringLiteral("contrabad")).toInt() == 1;
        s.faults.push_back(f);
    }
    std::sort(s.faults.begin(), s.faults.end(), [](const PostingFault& a, const PostingFault& b) {
        return a.txnid != b.txnid ? a.txnid < b.txnid : a.objid < b.objid;
    });
    // one entry per account and currency
    std::sort(accounts.begin(), accounts.end(), [](const PostedAccount& a, const PostedAccount& b) {
        return a.objid != b.objid ? a.objid < b.objid : a.ccy < b.ccy;
    });
    for (const PostedAccount& a : accounts) {
        if (!s.accounts.empty() && s.accounts.back().objid == a.objid && s.accounts.back().ccy == a.ccy)
            s.accounts.back().count += a.count;
        else
            s.accounts.push_back(a);
    }
    s.done = true;
    return s;
}

}  // namespace mintor
