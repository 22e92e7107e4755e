/*
 * Generates repeater instances. gen_rptr_insts raises a master's gento one step at a time, writing
 * the master before each gen_inst. It stops at the master's end date or count (deactivating the
 * master), at the first instance past the run's horizon, or when an instance cannot be made.
 * gen_inst builds a transaction from the master, checks its accounts, value and freeze, then
 * inserts and posts it and adds its reminder. gen_master_insts and gen_more_insts are entry points
 * that read the master by id. Both loops run inside run_record_write and run_bulk.
 */
#include "core/repeaters/repeaters.h"

#include <QSqlRecord>

#include "core/db/bulk.h"
#include "core/db/dbstatus.h"
#include "core/db/not_found.h"
#include "core/posting/posting.h"
#include "core/posting/txn_slots.h"
#include "core/store/record_write.h"
#include "core/store/repeaters_store.h"
#include "core/store/rptr_record.h"
#include "core/db/runstate.h"
#include "core/db/sql.h"
#include "core/maintenance/txn_checks.h"
#include "core/posting/txn_value.h"
#include "core/store/txnrows.h"
#include "core/db/undo.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor {

using namespace qwel;

namespace {

QString n(qint64 v) { return QString::number(v); }

bool acc_exists(Core& core, int id) {
    QSqlRecord row;
    return read_first_row(core, QStringLiteral("select id from account where id=") + n(id), row);
}

// The last of accid1, accid2 and (for P and R) accid4 that names no account, or 0.
int missing_account(Core& core, const TRptr& m) {
    int missing = 0;
    // Each later check overwrites the earlier one, so when several accounts are missing, the last
    // of them is reported.
    if (m.accid1 > 0 && !acc_exists(core, m.accid1)) missing = m.accid1;
    if (m.accid2 > 0 && !acc_exists(core, m.accid2)) missing = m.accid2;
    const bool pr = m.type == QLatin1Char('P') || m.type == QLatin1Char('R');
    if (pr && m.accid4 > 0 && !acc_exists(core, m.accid4)) missing = m.accid4;
    return missing;
}

bool after(Date a, Date b) { return compare_date(a, b) > 0; }

}  // namespace

bool add_reminder(Core& core, const TTxn& inst) {
    // rmdays 0 means no reminder and counts as success. A negative rmdays gives a reminder on the
    // target date itself, as reminder_date does.
    if (inst.rmdays == 0) return true;
    return run_undoable(core, [&] {
        const Date tgdate = inst.txndate;
        const Date rmdate = inst.rmdays > 0 ? days_before(tgdate, inst.rmdays) : tgdate;
        const qint64 id = query_int64(core, QStringLiteral("select max(id) as mx from remdr")) + 1;
        exec_sql(core, QStringLiteral("insert into remdr (id, txnid, text, rmdate, tgdate) values (") + n(id) +
                           QStringLiteral(", ") + n(inst.id) + QStringLiteral(", ") + sql_quote(QString()) +
                           QStringLiteral(", ") + n(date_to_int(rmdate)) + QStringLiteral(", ") +
                           n(date_to_int(tgdate)) + QStringLiteral(")"));
    });
}

int gen_inst(Core& core, int inst_no, TRptr& master) {
    const Date d = instance_date(master, inst_no);
    // An instance dated before the ledger's start date is not written and gives 0, which also ends
    // the gen_rptr_insts loop.
    if (!is_null_date(core.params.start_date) && compare_date(d, core.params.start_date) < 0) return 0;
    // Callers must have raised gento to at least inst_no first.
    if (master.gento < inst_no) {
        program_error(QStringLiteral("gen_inst") + n(inst_no) + QStringLiteral(" > ") + n(master.gento));
        return 0;
    }
    int new_id = 0;
    run_undoable(core, [&] {
        TTxn inst = txn_from_rptr(core, master);
        // Each refusal below shows its message or check and returns from the unit, leaving new_id
        // at 0.
        if (const int missing = missing_account(core, master)) {
            show_msg(QStringLiteral("Account #") + n(missing) + QStringLiteral(" not found, cannot generate Repeater #") +
                     n(master.id) + QStringLiteral(" instance"));
            return;
        }
        // the slots it posts must take their accounts (a transfer's accid4 is left alone)
        if (!chk_txn_accounts(core, inst, true)) return;
        // The id is cleared before insertion; the id insert_txn_row leaves in inst is what is
        // returned.
        inst.id = 0;
        inst.kind = TxnKind::Instance;
        inst.instance = inst_no;
        inst.txndate = d;
        // The value is calculated with txndate already set to the instance date.
        if (!calc_txn_val(core, inst)) return;
        inst.actualtxndate = d;
        inst.date2 = d;  // stored with all three dates equal: read back without a posting date
        TTxn empty;
        init_txn(core, empty);
        if (!chk_freeze(core, empty, inst)) return;
        if (!insert_txn_row(core, inst)) return;
        post_txn(core, inst);
        add_reminder(core, inst);
        new_id = inst.id;
    });
    return new_id;
}

int gen_rptr_insts(Core& core, TRptr& master) {
    // A non-repeating frequency or an increment below 1 generates nothing.
    if (!is_repeating_freq(master.freq) || master.rptinc < 1) return 0;
    if (chk_frozen(core, QStringLiteral("generate repeater instances"))) return 0;
    // The horizon is taken from the run's to date on first use and stored for later calls.
    if (is_null_date(core.run.horizon)) core.run.horizon = core.run.to;
    const Date horizon = core.run.horizon;
    int i = master.gento;
    // When the last generated instance already lies past the horizon, there is nothing to do. For
    // example, a master with gento 4 whose instance 4 falls after the horizon returns 0.
    if (i > 0 && after(instance_date(master, i), horizon)) return 0;

    // the status line as it was, shown again once the progress text is done with
    const QString caption = core.view.panel3_caption;
    const unsigned colour = core.view.panel3_colour;
    const bool rebal_needed = core.run.rebal_needed;
    int last = 0;
    // one bulk unit: an instance that cannot be made is written not at all and ends the run
    const bool ok = run_record_write(core, master, [&] { run_bulk(core, [&] {
        for (;;) {
            ++i;
            const Date d = instance_date(master, i);
            // The end date is exclusive of later days and rptct counts instances. With rptct 12,
            // step 13 deactivates the master and leaves gento at 12.
            if ((!is_null_date(master.enddate) && after(d, master.enddate)) || (master.rptct > 0 && i > master.rptct)) {
                master.rptactive = false;
                write_rptr(core, master);
                break;
            }
            show_status_more(core, QStringLiteral("Generating repeater instance #") + n(master.id) + QStringLiteral("-") +
                                       n(i) + QStringLiteral(" ..."));
            // gento is written before gen_inst because gen_inst refuses numbers above gento.
            master.gento = i;
            if (!write_rptr(core, master)) break;  // the row has gone: its message has been shown
            const int id = gen_inst(core, i, master);
            if (id > 0) last = id;
            // The instance dated past the horizon is written before the loop stops, so the first
            // instance beyond the horizon always exists.
            if (id == 0 || after(d, horizon)) break;
        }
    }); });
    // gento_date is worked out from the final gento even when the unit failed.
    master.gento_date = instance_date(master, master.gento);
    core.view.panel3_caption = caption;
    core.view.panel3_colour = colour;
    // A change in rebal_needed during generation redraws the rebalance state; otherwise the view
    // is just refreshed.
    if (core.run.rebal_needed != rebal_needed) show_rebal_state(core);
    else core.view_changed();
    return ok ? last : 0;
}

int gen_master_insts(Core& core, int master_id) {
    if (master_id == 0) {
        program_error(QStringLiteral("Trying to gen insts for zero master"));
        return 0;
    }
    TRptr master;
    if (!read_rptr(core, master_id, master)) {
        report_not_found(QStringLiteral("Repeater master"), master_id);
        return 0;
    }
    return gen_rptr_insts(core, master);
}

bool gen_more_insts(Core& core, int master_id) {
    TRptr master;
    if (!read_rptr(core, master_id, master)) {
        report_not_found(QStringLiteral("Repeater master"), master_id);
        return false;
    }
    if (chk_frozen(core, QStringLiteral("generate repeater instances"))) return false;
    int count = 0;
    if (!ask_int(QStringLiteral("How many additional instances to generate (max 12) ?"), count)) return false;
    // A count outside 1 to 12 returns false without a message.
    if (count < 1 || count > 12) return false;
    bool all = true;
    const bool ok = run_record_write(core, master, [&] { run_bulk(core, [&] {
        for (int k = 0; k < count && all; ++k) {
            ++master.gento;
            // Unlike gen_rptr_insts, there is no end date, count or horizon check here: exactly
            // count instances are attempted. The loop stops at the first failure.
            all = write_rptr(core, master) && gen_inst(core, master.gento, master) > 0;
        }
    }); });
    if (!ok || !all) return false;
    show_msg(QStringLiteral("Additional instances generated ok"));
    return true;
}

}  // namespace mintor
