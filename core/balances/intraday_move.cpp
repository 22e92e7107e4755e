/*
 * Swaps the order of two postings of one account on the same day, in one undoable unit. Both
 * postings are read, then the date and freeze checks run, and only then are their seq values
 * exchanged. The flag is set inside the lambda, so it stays false when any check returns early.
 */
#include "core/balances/intraday_move.h"

#include "core/db/dbstatus.h"
#include "core/db/sql.h"
#include "core/db/undo.h"
#include "core/store/postings.h"

namespace mintor {

namespace {

QString set_seq(int acc_id, int txnid, int seq) {
    return QStringLiteral("update pstg set seq=") + QString::number(seq) + QStringLiteral(" where objid=") +
           QString::number(acc_id) + QStringLiteral(" and txnid=") + QString::number(txnid);
}

}  // namespace

bool move_posting_intraday(Core& core, int acc_id, int txnid, int neighbour_txnid) {
    if (neighbour_txnid <= 0 || txnid == neighbour_txnid) return false;
    bool moved = false;
    run_undoable(core, [&] {
        TPstg cur, nb;
        if (!read_pstg(core, txnid, acc_id, cur) || !read_pstg(core, neighbour_txnid, acc_id, nb)) return;
        if (qwel::date_to_int(cur.pstgdate) != qwel::date_to_int(nb.pstgdate)) return;
        if (chk_frozen(core, QStringLiteral("move posting"))) return;
        // Both seq values were read before either update, so the second statement still writes the
        // posting's old seq.
        exec_sql(core, set_seq(acc_id, txnid, nb.seq));
        exec_sql(core, set_seq(acc_id, neighbour_txnid, cur.seq));
        moved = true;
    });
    return moved;
}

}  // namespace mintor
