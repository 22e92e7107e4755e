#pragma once
// One pass over every posting with its transaction (a hash join inside the database),
// grouped so that the program receives only what it needs: a row per posting that breaks a
// rule of the posting check, and otherwise one row per account and currency with counts.
// The transaction check takes from it how many of the postings the transactions require
// exist; the posting check takes its findings and the accounts and currencies posted to.
//
// What the posting check compares, with a the transaction's amount and v its value (the
// figures post_txn writes, posting.h):
//   cancelled transaction, or type Z    amount 0, value 0
//   F                                   amount a, value a
//   C                                   |amount| = |a|, |value| = |v|
//   P  accid1 -a, -v;  accid2 a, v;  accid4 -v, -v
//   R  accid1 a, v;    accid2 -a, -v; accid4 v, v
// and, for every posting but a diary entry's: the batch number is the transaction's, the
// account is one of accid1, accid2, accid4, and (C, P, R) the contra is one of them too.
// A posting whose transaction is missing is not in the join: the count of postings tells.

#include <QString>
#include <QtGlobal>
#include <vector>

#include "core/db/core.h"

namespace mintor {

// One posting that breaks a rule, with what the check needs to say so.
struct PostingFault {
    int txnid = 0, objid = 0;
    QString ccy;
    qint64 amt = 0, val = 0;
    bool amt_compared = false, val_compared = false;
    qint64 exp_amt = 0, exp_val = 0;
    bool wrong_amt = false, wrong_val = false;
    int batchnum = 0, txn_batchnum = 0;
    bool orphaned = false;
    bool contra_wrong = false;
    QChar txn_type;
    int slot = 0;  // 1, 2 or 4: the transaction's account slot the posting is to; 0 none
};

// Postings to one account in one currency (the account check of each posting is the same).
struct PostedAccount {
    int objid = 0;
    QString ccy;
    qint64 count = 0;  // postings of transactions that are not diary entries
};

struct PostingSurvey {
    bool done = false;
    qint64 joined = 0;     // postings (txnid > 0) whose transaction exists
    qint64 required = 0;   // of those, postings to an account slot the transaction requires
    qint64 last_txnid = 0;
    int last_pstgdate = 0;
    std::vector<PostingFault> faults;   // in (txnid, objid) order
    std::vector<PostedAccount> accounts;
};

// Runs the pass. Throws DbError when the server refuses it.
PostingSurvey survey_postings(Core& core);

// Whether a transaction of the type requires a posting to the account of the slot (1, 2, 4
// for accid1, accid2, accid4): accid1 for C, F, P, R, Z; accid2 for C, P, R; accid4 for P,
// R; each only when the id is above 0.
bool slot_required(QChar type, int slot, int accid);

}  // namespace mintor
