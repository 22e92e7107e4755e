/*
 * Moves transactions into and out of batches and keeps each posting's batch number equal to its
 * transaction's. add_to_batch and remove_from_batch check the freeze and read the transaction.
 * They then write inside run_abandonable, where throwing Abandon stops the unit. Every record
 * written here goes through write_txn followed by update_pstg_batchnums. chk_batch may turn the
 * named transaction into a head and is called inside add_to_batch's unit.
 */
#include "core/maintenance/batches.h"

#include <QSqlQuery>
#include <vector>

#include "core/store/postings.h"
#include "core/db/sql.h"
#include "core/posting/txn_write.h"
#include "core/store/txnrows.h"
#include "core/db/abandon.h"
#include "core/db/dbstatus.h"
#include "qwellib/dialogs.h"

namespace mintor {

namespace {

void already_in_batch(int id, int batchnum) {
    qwel::show_msg(QStringLiteral("Transaction #") + QString::number(id) + QStringLiteral(" is already in a batch (#") +
                   QString::number(batchnum) + QStringLiteral(")"));
}

// Whether other transactions carry the batch number.
bool has_members(Core& core, int b) {
    // The head itself is excluded, so a head alone in its batch has no members.
    return query_int64(core, QStringLiteral("select count(*) from txn where batchnum=") + QString::number(b) +
                                 QStringLiteral(" and id<>") + QString::number(b)) > 0;
}

// Stores the record with its new batch number and makes its postings follow.
void store_batchnum(Core& core, TTxn& txn) {
    // A failed write throws Abandon, stopping the enclosing unit before any posting is touched.
    if (!write_txn(core, txn)) throw Abandon{};
    update_pstg_batchnums(core, txn);
}

}  // namespace

void update_pstg_batchnums(Core& core, const TTxn& txn) {
    if (txn.id < 1) return;  // txnid 0 holds the brought-forward postings
    // every posting of the transaction: also the diary entry's, which has no account
    std::vector<int> objids;
    // Only postings whose batch number differs are read; all objids are collected before the first
    // update_pstg call.
    QSqlQuery q = open_query(core, QStringLiteral("select objid from pstg where txnid=") + QString::number(txn.id) +
                                       QStringLiteral(" and batchnum<>") + QString::number(txn.batchnum));
    while (q.next()) objids.push_back(q.value(0).toInt());
    for (const int objid : objids) {
        TPstg p;
        if (!read_pstg(core, txn.id, objid, p)) continue;
        p.batchnum = txn.batchnum;
        update_pstg(core, p);
    }
}

bool chk_batch(Core& core, int b) {
    TTxn head;
    if (!read_txn_or_report(core, b, head)) return false;
    // Already the head of batch b: nothing to write.
    if (head.batchnum == b) return true;
    if (head.batchnum > 0) {
        already_in_batch(b, head.batchnum);
        return false;
    }
    head.batchnum = b;
    return run_abandonable(core, [&] {
               if (!write_txn(core, head)) throw Abandon{};
               update_pstg_batchnums(core, head);
           }) == UnitResult::Done;
}

bool add_to_batch(Core& core, int txnid) {
    if (chk_frozen(core, QStringLiteral("add txn to batch"))) return false;
    TTxn txn;
    if (!read_txn_or_report(core, txnid, txn)) return false;
    // Moving a head with members would leave them numbered by a transaction outside their batch,
    // so it is refused before any number is asked.
    if (txn.batchnum == txnid && has_members(core, txnid)) {
        qwel::show_msg(QStringLiteral("Transaction #") + QString::number(txnid) + QStringLiteral(" heads batch #") +
                       QString::number(txnid) +
                       QStringLiteral(" with other transactions in it - it cannot move to another batch"));
        return false;
    }
    int b = 0;
    if (!qwel::ask_int(QStringLiteral("Batch number"), b)) return false;
    // A positive number equal to the current one returns without writing.
    if (b > 0 && b == txn.batchnum) return true;  // already there
    return run_abandonable(core, [&] {
               // naming itself, it heads a batch of its own
               if (b != txnid && !chk_batch(core, b)) throw Abandon{};
               txn.batchnum = b;
               store_batchnum(core, txn);
           }) == UnitResult::Done;
}

bool remove_from_batch(Core& core, int txnid) {
    if (chk_frozen(core, QStringLiteral("remove txn from batch"))) return false;
    TTxn txn;
    if (!read_txn_or_report(core, txnid, txn)) return false;
    if (txn.batchnum == 0) return true;
    txn.batchnum = 0;
    return run_abandonable(core, [&] { store_batchnum(core, txn); }) == UnitResult::Done;
}

}  // namespace mintor
