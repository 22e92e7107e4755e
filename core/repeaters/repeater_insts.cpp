/*
 * Keeps a master's existing instances consistent with regeneration. instances_from lists the
 * instances from a given number upward with a prepared query. chk_insts reads each of those
 * instances and compares it field by field with what the master would write now. del_insts_from
 * uses that comparison to decide whether deletion needs an inactive master or the user's
 * confirmation. It then deletes, in one abandonable unit, every instance from the given number and
 * lowers the master's gento so that generation starts again there.
 */
#include "core/repeaters/repeater_insts.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <vector>

#include "core/db/abandon.h"
#include "core/store/repeaters_store.h"
#include "core/db/runners.h"
#include "core/db/sql.h"
#include "core/db/transactions.h"
#include "core/maintenance/txn_delete.h"
#include "core/store/txnrows.h"
#include "qwellib/dialogs.h"

namespace mintor {

using namespace qwel;

namespace {

QString n(qint64 v) { return QString::number(v); }

struct InstRow {
    int id = 0;
    int instance = 0;
};

// The instance query: the master's instances numbered from_inst upward, in instance order.
std::vector<InstRow> instances_from(Core& core, int master_id, int from_inst) {
    const QString sql = sql_lines({QStringLiteral("select *"), QStringLiteral("from txn"),
                                   QStringLiteral("where (masterid = :masterid) and (instance >= :frominst)"),
                                   QStringLiteral("order by instance")});
    // The query runs only after ensure_transaction. Prepare and exec failures go to throw_db_error
    // together with the SQL text.
    ensure_transaction(core);
    QSqlQuery q(core.db());
    if (!q.prepare(sql)) throw_db_error(sql, q.lastError());
    q.bindValue(QStringLiteral(":masterid"), master_id);
    q.bindValue(QStringLiteral(":frominst"), from_inst);
    if (!q.exec()) throw_db_error(sql, q.lastError());
    std::vector<InstRow> rows;
    while (q.next()) rows.push_back({field_int(q, QStringLiteral("id")), field_int(q, QStringLiteral("instance"))});
    return rows;
}

// The names of the fields of the instance that regeneration would not write as they are.
QStringList differences(const TRptr& m, const TTxn& t) {
    QStringList d;
    // The expected date is instance_date of the same instance number.
    if (t.txndate != instance_date(m, t.instance)) d << QStringLiteral("txndate");
    // A null date2, or one equal to actualtxndate, means there is no separate posting date, so it
    // is no difference.
    if (!is_null_date(t.date2) && t.date2 != t.actualtxndate) d << QStringLiteral("pstgdate");
    if (t.ccy.trimmed() != m.ccy.trimmed()) d << QStringLiteral("ccy");
    if (t.amt != m.amt) d << QStringLiteral("amt");
    if (t.accid1 != m.accid1) d << QStringLiteral("accid1");
    if (t.accid2 != m.accid2) d << QStringLiteral("accid2");
    if (t.accid4 != m.accid4) d << QStringLiteral("accid4");
    if (t.type != m.type) d << QStringLiteral("txntype");
    if (t.chnum != m.chnum) d << QStringLiteral("channel");
    return d;
}

}  // namespace

bool chk_insts(Core& core, int master_id, int from_inst) {
    TRptr master;
    if (!read_rptr(core, master_id, master)) {
        show_msg(QStringLiteral("Master not found"));
        // With no master there is nothing to compare against, so the check passes. del_insts_from
        // then deletes without asking and leaves gento alone.
        return true;
    }
    for (const InstRow& row : instances_from(core, master_id, from_inst)) {
        TTxn t;
        // A listed row that cannot be read ends the check with false, which del_insts_from treats
        // like a differing instance.
        if (!read_txn(core, row.id, t)) {
            program_error(QStringLiteral("chk_insts ") + QStringLiteral("Instance #") + n(row.instance) +
                          QStringLiteral("missing "));
            return false;
        }
        const QStringList d = differences(master, t);
        if (!d.isEmpty()) {
            show_msg(QStringLiteral("Instance #") + n(row.instance) + QStringLiteral(" already differs from Master : ") +
                     d.join(QStringLiteral(", ")) + QStringLiteral("\r") +
                     QStringLiteral("Regeneration of this instance would lose this detail"));
            return false;
        }
    }
    return true;
}

bool del_insts_from(Core& core, int master_id, int from_inst) {
    TRptr master;
    const bool has_master = read_rptr(core, master_id, master);
    if (!chk_insts(core, master_id, from_inst)) {
        // Differing instances are kept while the master is active, because deleting them would let
        // regeneration overwrite the detail. Once it is inactive, they may go after a yes.
        if (has_master && master.rptactive) {
            show_msg(QStringLiteral("You must deactivate the repeater to delete these instances"));
            return false;
        }
        if (!ask_yes(QStringLiteral("Repeater is already inactive, do you want to delete these instances ?")))
            return false;
    }
    const UnitResult r = run_abandonable(core, [&] {
        // The instances are listed again inside the unit rather than reusing the list from the
        // check.
        for (const InstRow& row : instances_from(core, master_id, from_inst)) {
            flash_progress(QStringLiteral("deleting instance #") + n(master_id) + QStringLiteral("-") + n(row.instance) +
                           QStringLiteral(" ..."));
            delete_txn(core, row.id);
        }
        flash_progress(QString());
        // gento only moves down. With gento 5 and from_inst 3 it becomes 2; with gento 1 and
        // from_inst 3 it stays 1.
        if (has_master && master.gento > from_inst - 1) {
            master.gento = from_inst - 1;
            if (!write_rptr(core, master)) throw Abandon{};
        }
    });
    // After a failure the clearing at the end of the loop was not reached, so the progress text is
    // cleared here.
    if (r != UnitResult::Done) flash_progress(QString());
    return r == UnitResult::Done;
}

}  // namespace mintor
