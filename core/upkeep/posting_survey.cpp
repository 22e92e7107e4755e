/*
 * Checks every posting against its transaction in one pass on the server. It returns the faulty
 * postings, the totals of that pass and the number of postings for each account and currency. The
 * execute block streams one row per faulty posting, then one summary row with txnid -1.
 * survey_postings separates these rows, turns each fault row into a PostingFault and sorts the
 * faults by transaction, then by account. It then runs a separate grouped count. slot_required
 * states in C++ the same rule the block uses for req about which slot needs a posting.
 */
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
// counts. Each rule's figures are select expressions, worked out once per posting; a
// transfer's amount and value come without their sign (they are compared so).
const char* kSurveyBlock = R"(execute block returns (
  txnid integer, objid integer, ccy char(3), amt bigint, val bigint, expamt bigint, expval bigint,
  pbatch integer, tbatch integer, slot smallint, contrabad smallint, ttype char(1),
  n bigint, req bigint, lastd integer, lasttxn integer)
as
declare ptype char(1); declare pdate integer; declare r smallint;
begin
  n = 0; req = 0; lastd = 0; lasttxn = 0;
  for select p.txnid, p.objid, p.ccy, coalesce(p.pstgdate, 0), coalesce(p.txntype, ' '), t."type",
        iif(t."type" = 'C', abs(p.amt), p.amt), iif(t."type" = 'C', abs(p.val), p.val),
        coalesce(p.batchnum, 0), coalesce(t.batchnum, 0),
        case when t.cancelled = 1 or t."type" = 'Z' then 0 when t."type" = 'F' then t.amt when t."type" = 'C' then abs(t.amt)
          when t."type" = 'P' then case p.objid when t.accid1 then -t.amt when t.accid2 then t.amt when t.accid4 then -t.val end
          when t."type" = 'R' then case p.objid when t.accid1 then t.amt when t.accid2 then -t.amt when t.accid4 then t.val end end,
        case when t.cancelled = 1 or t."type" = 'Z' then 0 when t."type" = 'F' then t.amt when t."type" = 'C' then abs(t.val)
          when t."type" = 'P' then case p.objid when t.accid1 then -t.val when t.accid2 then t.val when t.accid4 then -t.val end
          when t."type" = 'R' then case p.objid when t.accid1 then t.val when t.accid2 then -t.val when t.accid4 then t.val end end,
        case p.objid when t.accid1 then 1 when t.accid2 then 2 when t.accid4 then 4 else 0 end,
        iif((p.objid = t.accid1 and t.accid1 > 0 and t."type" in ('C','F','P','R','Z'))
            or (p.objid = t.accid2 and t.accid2 > 0 and t."type" in ('C','P','R'))
            or (p.objid = t.accid4 and t.accid4 > 0 and t."type" in ('P','R')), 1, 0),
        iif(t."type" in ('C','P','R') and (coalesce(p.contra, 0) = 0 or p.contra not in (t.accid1, t.accid2, t.accid4)), 1, 0)
      from pstg p join txn t on t.id + 0 = p.txnid + 0
      where p.txnid + 0 > 0
      into :txnid, :objid, :ccy, :pdate, :ptype, :ttype, :amt, :val, :pbatch, :tbatch, :expamt, :expval, :slot, :r, :contrabad
  do begin
    n = n + 1;
    req = req + r;
    if (pdate > lastd) then lastd = pdate;
    if (txnid > lasttxn) then lasttxn = txnid;
    if (ptype <> 'D' and ((expamt is not null and amt is distinct from expamt) or (expval is not null and val is distinct from expval)
        or pbatch <> tbatch or slot = 0 or contrabad = 1)) then suspend;
  end
  txnid = -1; objid = 0; ccy = null; amt = null; val = null; expamt = null; expval = null; slot = 0; ttype = null;
  suspend;
end)";

// The accounts and currencies posted to (diary entries' postings have no account).
const char* kAccountsPosted =
    "select p.objid, p.ccy, count(*) from pstg p where p.txnid + 0 > 0 and coalesce(p.txntype, ' ') <> 'D'"
    " group by 1, 2";

}  // namespace

// Slot 1 needs a posting for types C, F, P, R and Z, slot 2 for C, P and R, and slot 4 for P and
// R, but only when that slot's account id is positive. Type F with slot 2 gives false; type P with
// slot 4 and accid 7 gives true.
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
            // The summary row is recognised by txnid -1. The block selects only postings with
            // txnid above 0, so no posting row can carry that value.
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
            // ccy is char(3) and comes back padded with spaces.
            f.ccy = q.value(2).toString().trimmed();
            f.amt = q.value(3).toLongLong();
            f.val = q.value(4).toLongLong();
            // A null expectation means the rule sets no figure for this posting, for example a P
            // posting whose account is in no slot, so that figure is not compared.
            f.amt_compared = !q.value(5).isNull();
            f.val_compared = !q.value(6).isNull();
            f.exp_amt = q.value(5).toLongLong();
            f.exp_val = q.value(6).toLongLong();
            // A null stored figure against a set expectation counts as wrong, as in the block's is
            // distinct from. For a P transaction with amt 500, the posting in slot 1 is expected
            // to hold -500, so a stored 500 is wrong.
            f.wrong_amt = f.amt_compared && (q.value(3).isNull() || f.amt != f.exp_amt);
            f.wrong_val = f.val_compared && (q.value(4).isNull() || f.val != f.exp_val);
            f.batchnum = q.value(7).toInt();
            f.txn_batchnum = q.value(8).toInt();
            f.slot = q.value(9).toInt();
            // Slot 0 means the posting's account is in none of the transaction's three slots.
            f.orphaned = f.slot == 0;
            f.contra_wrong = q.value(10).toInt() == 1;
            const QString type = q.value(11).toString().trimmed();
            // An empty or null type is kept as a space.
            f.txn_type = type.isEmpty() ? QLatin1Char(' ') : type.at(0);
            s.faults.push_back(f);
        }
    }
    // The block returns rows in the order the table is read; this sort orders them by transaction,
    // then by account.
    std::sort(s.faults.begin(), s.faults.end(), [](const PostingFault& a, const PostingFault& b) {
        return a.txnid != b.txnid ? a.txnid < b.txnid : a.objid < b.objid;
    });
    // The first query's scope has ended before this one opens. It counts postings per account and
    // currency and leaves out diary postings.
    QSqlQuery q = open_query(core, QString::fromLatin1(kAccountsPosted));
    while (q.next()) s.accounts.push_back({q.value(0).toInt(), q.value(1).toString().trimmed(), q.value(2).toLongLong()});
    // done is set only after both queries have been read to the end.
    s.done = true;
    return s;
}

}  // namespace mintor
