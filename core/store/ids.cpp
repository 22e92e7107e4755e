/*
 * Gives out new ids for transactions, repeater masters and accounts, based on the current highest
 * ids in the tables. next_txn_id and given_txn_id work as a pair inside a bulk unit: once
 * given_txn_id has recorded an id, next_txn_id counts on from it without querying. Account ids
 * also keep a high-water mark in the params, so ids are not reused after accounts are deleted.
 */
#include "core/store/ids.h"

#include "core/db/params.h"
#include "core/db/sql.h"
#include "qwellib/dialogs.h"

namespace mintor {

int next_txn_id(Core& core) {
    // last_txn_id is above 0 only after given_txn_id, so the first call in a bulk unit still runs
    // the check.
    if (core.bulk.active && core.bulk.last_txn_id > 0) return core.bulk.last_txn_id + 1;
    qint64 maxid1 = query_int64(core, QStringLiteral("select max(t.id) as maxid1 from txn t"));
    qint64 maxid2 = query_int64(core, QStringLiteral("select max(p.txnid) as maxid2 from pstg p"));
    // If both highest ids are 41, the new id is 42. If txn's highest is 41 and pstg's is 40, the
    // message is shown and -1 is returned.
    if (maxid1 != maxid2) {
        qwel::show_msg(QStringLiteral("Txn id mismatch on last rows on TXN / PSTG tables : ") + QString::number(maxid1) +
                       QStringLiteral(" / ") + QString::number(maxid2) + QStringLiteral(" - run DB check"));
        return -1;
    }
    return int(maxid1 + 1);
}

void given_txn_id(Core& core, int id) {
    // Only a larger id is kept, so ids recorded out of order never lower the mark.
    if (core.bulk.active && id > core.bulk.last_txn_id) core.bulk.last_txn_id = id;
}

int next_rptr_id(Core& core) {
    const qint64 c = query_int64(core, QStringLiteral("select max(r.id) as maxid from rptr r"));
    const qint64 d = query_int64(core, QStringLiteral("select max(t.masterid) as maxid from txn t"));
    // If the highest rptr id is 7 and the highest masterid is 5, the message is shown and 8 is
    // returned. With a masterid of 9, 10 is returned.
    if (d < c) {
        qwel::show_msg(QStringLiteral("Repeater #") + QString::number(c) + QStringLiteral(" has no instances"));
        return int(c + 1);
    }
    return int(d + 1);
}

int allocate_acc_id(Core& core) {
    int id = int(query_int64(core, QStringLiteral("select max(o.id) as maxid from account o")) + 1);
    // If the highest account id is 12, the candidate is 13. With lastaccid at 20 it becomes 21.
    if (core.params.lastaccid >= id) id = core.params.lastaccid + 1;
    if (core.params.lastaccid < id) {
        // The new id is stored both in the param row and in the cached params, so the next call
        // starts above it.
        write_param(core, kParamLastAccId, QStringLiteral("lastaccid"), id);
        core.params.lastaccid = id;
    }
    return id;
}

}  // namespace mintor
