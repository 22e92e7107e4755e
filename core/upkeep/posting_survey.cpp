#include "core/upkeep/posting_survey.h"

#include <QSqlQuery>
#include <algorithm>

#include "core/db/sql.h"

namespace mintor {

namespace {

// One pass over every posting with its transaction inside the database. The join compares
// computed keys so that the server hashes the transactions and reads the postings in their
// natural order (an index over nearly all postings is slower than reading them all). The
// block returns the postings that break a rule and, last, one row (txnid -1) with the
// counts.
const char* kSurveyBlock = R"(execute block returns (
  txnid integer, objid integer, ccy char(3), amt bigint, val bigint, expamt bigint, expval bigint,
  famt smallint, fval smallint, pbatch integer, tbatch integer, orphan smallint, contrabad smallint,
  ttype char(1), slot smallint, n bigint, req bigint, lastd integer, lasttxn integer)
as
declare ptype char(1); declare tamt bigint; declare tval bigint; declare a1 integer; declare a2 integer;
declare a4 integer; declare contra integer; declare cancelled smallint; declare pdate integer;
declare camt bigint; declare cval bigint;
begin
  n = 0; req = 0; lastd = 0; lasttxn = 0;
  for select p.txnid, p.objid, p.ccy, coalesce(p.txntype, ' '), coalesce(p.amt, 0), coalesce(p.val, 0),
             coalesce(p.batchnum, 0), coalesce(p.contra, 0), coalesce(p.pstgdate, 0),
             coalesce(t."type", ' '), coalesce(t.amt, 0), coalesce(t.val, 0), coalesce(t.accid1, 0),
             coalesce(t.accid2, 0), coalesce(t.accid4, 0), coalesce(t.batchnum, 0), coalesce(t.cancelled, 0)
      from pstg p join txn t on t.id + 0 = p.txnid + 0
      where p.txnid + 0 > 0
      into :txnid, :objid, :ccy, :ptype, :amt, :val, :pbatch, :contra, :pdate,
           :ttype, :tamt, :tval, :a1, :a2, :a4, :tbatch, :cancelled
  do begin
    n = n + 1;
    if (pdate > lastd) then lastd = pdate;
    if (txnid > lasttxn) then lasttxn = txnid;
    slot = 0;
    if (objid = a1) then slot = 1; else if (objid = a2) then slot = 2; else if (objid = a4) then slot = 4;
    if ((slot = 1 and a1 > 0 and ttype in ('C','F','P','R','Z')) or (slot = 2 and a2 > 0 and ttype in ('C','P','R'))
        or (slot = 4 and a4 > 0 and ttype in ('P','R'))) then req = req + 1;
    if (ptype <> 'D') then begin
      expamt = null; expval = null; camt = amt; cval = val;
      if (cancelled = 1 or ttype = 'Z') then begin expamt = 0; expval = 0; end
      else if (ttype = 'F') then begin expamt = tamt; expval = tamt; end
      else if (ttype = 'C') then begin expamt = abs(tamt); expval = abs(tval); camt = abs(amt); cval = abs(val); end
      else if (ttype = 'P') then begin
        if (slot = 1) then begin expamt = -tamt; expval = -tval; end
        else if (slot = 2) then begin expamt = tamt; expval = tval; end
        else if (slot = 4) then begin expamt = -tval; expval = -tval; end
      end
      else if (ttype = 'R') then begin
        if (slot = 1) then begin expamt = tamt; expval = tval; end
        else if (slot = 2) then begin expamt = -tamt; expval = -tval; end
        else if (slot = 4) then begin expamt = tval; expval = tval; end
      end
      famt = iif(expamt is not null and camt <> expamt, 1, 0);
      fval = iif(expval is not null and cval <> expval, 1, 0);
      orphan = iif(slot = 0, 1, 0);
      contrabad = iif(ttype in ('C','P','R') and (contra = 0 or contra not in (a1, a2, a4)), 1, 0);
      if (famt = 1 or fval = 1 or pbatch <> tbatch or orphan = 1 or contrabad = 1) then suspend;
    end
  end
  txnid = -1; objid = 0; ccy = null; slot = 0; ttype = null;
  suspend;
end)";

// The accounts and currencies posted to (diary entries' postings have no account).
const char* kAccountsPosted =
    "select p.objid, p.ccy, count(*) from pstg p where p.txnid + 0 > 0 and coalesce(p.txntype, ' ') <> 'D'"
    " group by 1, 2";

}  // namespace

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
    {
        QSqlQuery q = open_query(core, QString::fromLatin1(kSurveyBlock));
        while (q.next()) {
            if (q.value(0).toInt() == -1) {
                s.joined = q.value(QStringLiteral("n")).toLongLong();
                s.required = q.value(QStringLiteral("req")).toLongLong();
                s.last_pstgdate = q.value(QStringLiteral("lastd")).toInt();
                s.last_txnid = q.value(QStringLiteral("lasttxn")).toLongLong();
                continue;
            }
            PostingFault f;
            f.txnid = q.value(0).toInt();
            f.objid = q.value(1).toInt();
            f.ccy = q.value(2).toString().trimmed();
            f.amt = q.value(3).toLongLong();
            f.val = q.value(4).toLongLong();
            f.amt_compared = !q.value(5).isNull();
            f.val_compared = !q.value(6).isNull();
            f.exp_amt = q.value(5).toLongLong();
            f.exp_val = q.value(6).toLongLong();
            f.wrong_amt = q.value(7).toInt() == 1;
            f.wrong_val = q.value(8).toInt() == 1;
            f.batchnum = q.value(9).toInt();
            f.txn_batchnum = q.value(10).toInt();
            f.orphaned = q.value(11).toInt() == 1;
            f.contra_wrong = q.value(12).toInt() == 1;
            const QString type = q.value(13).toString().trimmed();
            f.txn_type = type.isEmpty() ? QLatin1Char(' ') : type.at(0);
            f.slot = q.value(14).toInt();
            s.faults.push_back(f);
        }
    }
    std::sort(s.faults.begin(), s.faults.end(), [](const PostingFault& a, const PostingFault& b) {
        return a.txnid != b.txnid ? a.txnid < b.txnid : a.objid < b.objid;
    });
    QSqlQuery q = open_query(core, QString::fromLatin1(kAccountsPosted));
    while (q.next()) s.accounts.push_back({q.value(0).toInt(), q.value(1).toString().trimmed(), q.value(2).toLongLong()});
    s.done = true;
    return s;
}

}  // namespace mintor
