/*
 * Deletes transactions together with their postings and reminders. safe_del_txnid is the guarded
 * entry: it refuses while the database is frozen, reads the record and asks chk_freeze inside one
 * abandonable unit, except for reconciled balances (type Z). A repeater instance then goes to
 * delete_instance with its Yes/No/Cancel question, and an FX gain/loss is refused when a later one
 * exists. Anything else is confirmed and removed with delete_txn, and a Z first resets the
 * account's reconciled date. Every path that completes marks the ledger for rebalancing, and any
 * refusal throws Abandon. delete_txn_pstgs is also used when cancelling.
 */
#include "core/maintenance/txn_delete.h"

#include <QSqlQuery>
#include <vector>

#include "core/db/abandon.h"
#include "core/store/accounts.h"
#include "core/db/dbstatus.h"
#include "core/maintenance/freeze_checks.h"
#include "core/repeaters/repeater_delete.h"
#include "core/repeaters/repeater_insts.h"
#include "core/repeaters/repeaters.h"
#include "core/store/repeaters_store.h"
#include "core/db/runstate.h"
#include "core/db/sql.h"
#include "core/store/txnrows.h"
#include "core/db/undo.h"
#include "qwellib/dialogs.h"

namespace mintor {

using namespace qwel;

namespace {

QString n(qint64 v) { return QString::number(v); }

// The empty side of chk_freeze for a deletion: the record the deleted transaction is replaced by.
TTxn empty_record(const Core& core) {
    TTxn t;
    init_txn(core, t);
    return t;
}

// The freeze and reconciled-balance check of deleting the master's instances after this one.
bool later_instances_may_go(Core& core, const TTxn& inst) {
    std::vector<int> ids;
    // The ids are gathered first, then each later instance is checked as if deleted. For example,
    // deleting instance 3 of a master with instances up to 5 checks 4 and 5, and the first refusal
    // stops the check.
    QSqlQuery q = open_query(core, QStringLiteral("select id from txn where masterid=") + n(inst.masterid) +
                                       QStringLiteral(" and instance > ") + n(inst.instance) +
                                       QStringLiteral(" order by instance"));
    while (q.next()) ids.push_back(q.value(0).toInt());
    const TTxn none = empty_record(core);
    for (const int id : ids) {
        TTxn later;
        if (read_txn(core, id, later) && !chk_freeze(core, later, none)) return false;
    }
    return true;
}

// Step 2 of the deletion: a repeater instance. Throws Abandon on a refusal.
void delete_instance(Core& core, const TTxn& t) {
    TRptr master;
    const bool has_master = read_rptr(core, t.masterid, master);
    // The answers are Y, N and C, and a closed dialog gives a space.
    const char answer = ask_ync(QStringLiteral(
        "Txn is a Repeater instance; also deactivate the Repeater and delete any later instances?"));
    switch (answer) {
    // On Yes, every later instance must pass the freeze check before anything is removed. An
    // active master is then deactivated and the instances from this one's number on are removed.
    case 'Y':
        if (!later_instances_may_go(core, t)) throw Abandon{};
        if (has_master && master.rptactive) deactivate_rptr(core, t.masterid);
        if (!del_insts_from(core, t.masterid, t.instance)) throw Abandon{};
        return;
    case 'N':
        // The last generated instance (gento) of an active repeater would be made again at the
        // next Rebal, so the user is warned, it is removed through del_insts_from, and it may be
        // regenerated at once.
        if (has_master && master.rptactive && t.instance == master.gento) {
            if (!ask_yes(QStringLiteral("Deleted instance will be regenerated at next Rebal (use Cancel instead to avoid "
                                        "this)") +
                         QStringLiteral(" - still ok to delete?")))
                throw Abandon{};
            if (!del_insts_from(core, t.masterid, t.instance)) throw Abandon{};
            if (ask_yes(QStringLiteral("Regenerate deleted instance now?"))) gen_master_insts(core, t.masterid);
        } else {
            // Any earlier instance, or an instance of an inactive repeater, is deleted on its own.
            if (!ask_yes(QStringLiteral("Deleted instance will not be regenerated at next Rebal") +
                         QStringLiteral(" - still ok to delete?")))
                throw Abandon{};
            delete_txn(core, t.id);
        }
        return;
    case 'C':
    case ' ':  // the question was closed: as Cancel
        throw Abandon{};
    default:
        show_msg(QStringLiteral("safe_del_txnid invalid yesnocancel \"") + QChar::fromLatin1(answer) + QStringLiteral("\""));
        throw Abandon{};
    }
}

// True when any FX gain/loss posting (txntype F) is dated after this transaction's date; the +1
// means a posting on the same day does not count.
bool later_fx_gain_loss(Core& core, const TTxn& t) {
    QSqlQuery q = open_query(core, QStringLiteral("select p.txnid, p.objid, p.pstgdate from pstg p where (p.txntype='F') "
                                                  "and (p.pstgdate >= ") +
                                       n(date_to_int(t.txndate) + 1) + QStringLiteral(")"));
    return q.next();
}

// The account's reconciled date after its reconciled balance t is deleted: the newest other
// reconciled balance of the account that is not cancelled, when t was the one the date names.
void reconciled_date_after_delete(Core& core, const TTxn& t) {
    Tacc acc;
    if (!read_acc(core, t.accid1, acc)) return;
    // For example, with balances reconciled on two dates, deleting the newer one sets the date to
    // the older one, while deleting the older one leaves the date unchanged. When no other balance
    // remains, the query gives 0 and both fields are cleared.
    if (acc.reconciled_date != t.txndate) return;  // an older reconciled balance: the date stays
    const int newest = int(query_int64(core,
                                       QStringLiteral("select max(txndate) from txn where (\"type\"='Z') and (accid1=") +
                                           n(t.accid1) + QStringLiteral(") and (id<>") + n(t.id) +
                                           QStringLiteral(") and (cancelled=0)"),
                                       0));
    acc.reconciled = newest > 0 ? format_date(int_to_date(newest)) : QString();
    acc.reconciled_date = newest > 0 ? int_to_date(newest) : Date{};
    if (!save_acc(core, acc)) throw Abandon{};
}

}  // namespace

bool delete_txn_pstgs(Core& core, int txnid) {
    if (txnid < 1) return true;  // txnid 0 holds the brought-forward postings of every account
    return run_undoable(core, [&] {
        exec_sql(core, QStringLiteral("delete from pstg where txnid=") + QString::number(txnid));
        set_rebalance_needed(core, true);
    });
}

bool delete_txn(Core& core, int txnid) {
    if (txnid < 1) return true;  // reminders with txnid 0 are free reminders, not a transaction's
    return run_undoable(core, [&] {
        const QString id = QString::number(txnid);
        // Postings are deleted first, then reminders, then the transaction row, so no posting or
        // reminder is left naming a removed transaction.
        delete_txn_pstgs(core, txnid);
        exec_sql(core, QStringLiteral("delete from remdr where txnid=") + id);
        exec_sql(core, QStringLiteral("delete from txn where id=") + id);
    });
}

bool safe_del_txnid(Core& core, int txnid) {
    if (chk_frozen(core, QStringLiteral("delete txn"))) return false;
    TTxn t;
    if (!read_txn_or_report(core, txnid, t)) return false;
    // Reconciled balances (Z) skip the freeze question. Deleting one is asked as "Unreconcile
    // balance?" and also resets the account's reconciled date.
    const bool z = t.type == QLatin1Char('Z');
    const UnitResult r = run_abandonable(core, [&] {
        if (!z && !chk_freeze(core, t, empty_record(core))) throw Abandon{};
        if (t.instance > 0) {
            delete_instance(core, t);
        } else {
            // Only an FX gain/loss that is not a repeater instance reaches this check.
            if (t.type == QLatin1Char('F') && later_fx_gain_loss(core, t)) {
                show_msg(QStringLiteral("Cannot delete FX gain/loss - more recent found"));
                throw Abandon{};
            }
            if (!ask_yes(z ? QStringLiteral("Unreconcile balance?")
                           : QStringLiteral("Delete txn #") + n(txnid) + QStringLiteral(" ?")))
                throw Abandon{};
            if (z) reconciled_date_after_delete(core, t);
            delete_txn(core, txnid);
        }
        // Reached by each path that did not abandon, including both instance answers.
        set_rebalance_needed(core, true);
    });
    return r == UnitResult::Done;
}

}  // namespace mintor
