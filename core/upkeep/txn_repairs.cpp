/*
 * Repairs a transaction's postings, each inside its own undoable unit, and marks a rebalance as
 * needed before the unit ends. repost_txn stores the record and replaces all of its postings, then
 * gives each new posting the reconcode and seq of the old posting with the same objid.
 * recreate_missing_postings inserts only those ruled postings of the chosen slots that are not
 * already stored. change_postings runs one raw statement. Each returns run_undoable's result.
 */
#include "core/upkeep/txn_repairs.h"

#include <QHash>
#include <QSqlQuery>

#include "core/db/runstate.h"
#include "core/db/sql.h"
#include "core/db/undo.h"
#include "core/maintenance/txn_delete.h"
#include "core/posting/posting.h"
#include "core/posting/txn_write.h"
#include "core/store/postings.h"

namespace mintor {

namespace {

// The user's marks on one posting, saved across a repost and keyed by the posting's objid.
struct Marks {
    int reconcode = 0;
    int seq = 0;
};

// Translates a slot into the 1, 2, 4 numbering that callers use in slot lists. Diary gives 0, so a
// diary posting is recreated only when 0 is in the list.
int slot_number(PostingSlot s) {
    switch (s) {
    case PostingSlot::Accid1: return 1;
    case PostingSlot::Accid2: return 2;
    case PostingSlot::Accid4: return 4;
    case PostingSlot::Diary: break;
    }
    return 0;
}

}  // namespace

bool repost_txn(Core& core, TTxn& rec) {
    return run_undoable(core, [&] {
        QHash<int, Marks> kept;
        {
            QSqlQuery q = open_query(core, QStringLiteral("select objid, reconcode, seq from pstg where txnid=") +
                                               QString::number(rec.id));
            while (q.next()) kept.insert(q.value(0).toInt(), {q.value(1).toInt(), q.value(2).toInt()});
        }
        // The && chain stops at the first failure, so postings are not deleted when write_txn
        // fails. The throw ends the unit, and run_undoable reports false.
        if (!write_txn(core, rec) || !delete_txn_pstgs(core, rec.id) || !post_txn(core, rec))
            throw DbError(QString(), QString(), QStringLiteral("Txn #") + QString::number(rec.id) +
                                                    QStringLiteral(" not posted again"));
        for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
            // This matches by txnid and objid, so marks whose account no longer appears update no
            // row. For example, if accid2 changed from 12 to 15, the marks saved for 12 are lost
            // and the new posting for 15 keeps its defaults.
            exec_sql(core, QStringLiteral("update pstg set reconcode=") + QString::number(it->reconcode) +
                               QStringLiteral(", seq=") + QString::number(it->seq) + QStringLiteral(" where txnid=") +
                               QString::number(rec.id) + QStringLiteral(" and objid=") + QString::number(it.key()));
        }
        set_rebalance_needed(core, true);
    });
}

bool recreate_missing_postings(Core& core, const TTxn& rec, const QList<int>& slot_numbers) {
    return run_undoable(core, [&] {
        // Builds every posting that the rules make for the record in the base currency, then keeps
        // only the requested slots.
        for (const RuledPosting& p : ruled_postings(rec, core.run.base_ccy)) {
            if (!slot_numbers.contains(slot_number(p.slot))) continue;
            TPstg existing;
            // Skips a posting that is already stored, so running this twice inserts nothing twice.
            if (read_pstg(core, p.row.txnid, p.row.objid, existing)) continue;  // there after all
            insert_pstg(core, p.row);
        }
        set_rebalance_needed(core, true);
    });
}

bool change_postings(Core& core, const QString& sql) {
    return run_undoable(core, [&] {
        exec_sql(core, sql);
        set_rebalance_needed(core, true);
    });
}

}  // namespace mintor
