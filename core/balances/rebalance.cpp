/*
 * Runs the rebalance as timed steps inside one undoable unit: repeater instances are generated,
 * straddles are checked at both ends of the period, and the period figures are rebuilt. The needed
 * flag is then cleared and the work committed. Timings live in file-scope state: each step closes
 * the previous clock and starts its own, and the list stays readable until the next run clears it.
 * core.run carries the in-progress, needed and last-result flags between the entry points.
 */
#include "core/balances/rebalance.h"

#include <QSqlQuery>

#include "core/db/dbstatus.h"
#include "core/balances/figures.h"
#include "core/balances/hierarchy.h"
#include "core/balances/kept_sums.h"
#include "core/balances/kept_tables.h"
#include "core/repeaters/repeaters.h"
#include "core/store/repeaters_store.h"
#include "core/db/runstate.h"
#include "core/db/sql.h"
#include "core/balances/straddle.h"
#include "core/db/transactions.h"
#include "core/db/undo.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor {

using namespace qwel;

namespace {

QList<QPair<QString, qint64>> timings;
QElapsedTimer step_clock;

// After invalidate, isValid is false, so a second call cannot overwrite a recorded time.
void close_timing() {
    if (!timings.isEmpty() && step_clock.isValid()) timings.last().second = step_clock.elapsed();
    step_clock.invalidate();
}

// A step outside the numbered ones, timed like them.
void extra_step(const QString& name) {
    close_timing();
    timings.append({name, 0});
    step_clock.start();
}

}  // namespace

const QList<QPair<QString, qint64>>& last_rebalance_timings() { return timings; }

// The counter in core.run numbers both the timing entry and the status text; an empty name still
// takes a number.
void rebal_step(Core& core, const QString& name) {
    close_timing();
    ++core.run.rebal_steps;
    timings.append({QString::number(core.run.rebal_steps) + QStringLiteral(" : ") + name, 0});
    step_clock.start();
    show_status(core, QStringLiteral("Rebalancing ") + QString::number(core.run.rebal_steps) + QStringLiteral(" : ") + name);
}

// Sums movtf amounts per (accid, ccy, amtval), keeping the earliest first posting date and the
// latest last one.
void movtg_from_movtf(Core& core) {
    exec_sql(core, QStringLiteral("INSERT INTO movtg (accid, ccy, amtval, bfd, prepdnet, pdpayts, pdrcpts, pdtfrs, "
                                  "firstpstgdate, lastpstgdate) SELECT f.accid , f.ccy, f.amtval, sum(f.bfd), "
                                  "sum(f.prepdnet), sum(f.pdpayts), sum(f.pdrcpts), sum(f.pdtfrs), min(f.firstpstgdate), "
                                  "max(f.lastpstgdate) FROM movtf f GROUP BY f.accid, f.ccy, f.amtval "));
}

void gen_repeaters_to_horizon(Core& core) {
    if (chk_frozen(core, QStringLiteral("generate repeater instances"))) return;
    Date horizon = core.run.to;
    const Date t = today();
    Date one_year = next_year(t);
    // 29 February stepped a year is no date: it becomes 1 March
    one_year = normalise_month_end(one_year);
    // The user is asked only when To lies beyond one year from today. Choice 1 keeps To unless the
    // confirmation is declined, choice 2 takes one year ahead, and anything else takes today.
    if (compare_date(one_year, core.run.to) < 0) {
        show_msg(QStringLiteral("g_balat = ") + format_date(core.run.to) + QStringLiteral("; one year ahead = ") +
                 format_date(one_year));
        int c = ask_choice(QStringLiteral("Balance date ") + format_date(core.run.to) +
                               QStringLiteral(" is distant! Generate repeaters to ..."),
                           QStringLiteral("Bal date anyway"), QStringLiteral("Just 1 yr ahead"));
        if (c == 1) {
            if (!ask_yes(QStringLiteral("Generate repeaters all the way to ") + format_date(core.run.to) +
                         QStringLiteral(" - are you sure?")))
                horizon = one_year;
        } else if (c == 2) {
            horizon = one_year;
        } else {
            horizon = t;
        }
    }
    const int last = core.settings.last_gen_to;
    if (last != 0) {
        qint64 gap = day_number(horizon) - day_number(int_to_date(last));
        // More than 60 days since the last generated-to date asks first; declining returns before
        // anything is recorded or generated.
        if (gap > 60 && !ask_sure(QStringLiteral("Many instances may be generated, ") + QString::number(gap) +
                                  QStringLiteral(" days worth")))
            return;
    }
    // last_gen_to only moves forward.
    if (date_to_int(horizon) > last) core.settings.last_gen_to = date_to_int(horizon);
    core.run.horizon = horizon;
    QList<int> masters;
    QSqlQuery q = open_query(core, QStringLiteral("select * from RPTR order by id"));
    while (q.next())
        if (field_int(q, QStringLiteral("rptactive")) == 1) masters.append(field_int(q, QStringLiteral("id")));
    // Active ids are collected and the read finished before any instance is generated.
    q.finish();
    for (int id : masters) {
        TRptr master;
        if (read_rptr(core, id, master)) gen_rptr_insts(core, master);
    }
}

// The rebalance proper; rebalance() times it.
static bool rebuild_figures(Core& core, RebalanceSource source) {
    timings.clear();
    step_clock.invalidate();
    core.run.rebal_steps = 0;
    // Washing categories needs a default pot, and the base currency check must pass, before the
    // run is flagged in progress.
    if (core.run.wash_ctgies && core.settings.default_pot_id < 1) {
        program_error(QStringLiteral("no dftpot"));
        return false;
    }
    if (!check_base_ccy(core)) return false;
    core.run.rebal_in_progress = true;
    calc_dormant_date(core);
    const bool reset_paths = core.settings.reset_paths;
    // the kept sums, made on first use; a ledger whose structure this user may not change is
    // rebalanced from all its postings
    bool kept = false;
    if (source == RebalanceSource::KeptSums) {
        extra_step(QStringLiteral("kept : tables"));
        // kept stays false for AllPostings or when ensure_kept_tables returns false;
        // build_period_figures then gets an empty per_object.
        kept = ensure_kept_tables(core);
        close_timing();
    }
    bool straddled = false;
    bool ok = run_undoable(core, [&] {
        if (reset_paths) {
            // not a numbered step, but timed like one
            extra_step(QStringLiteral("paths : group paths and memberships"));
            rebuild_group_paths(core);
            close_timing();
        }
        rebal_step(core, QStringLiteral("Generate repeater instances"));
        rebal_step(core, QString());
        gen_repeaters_to_horizon(core);
        rebal_step(core, QStringLiteral("Check straddles"));
        // A straddle at either end stops the unit through straddled, which is then handled like a
        // failure.
        if (!chk_straddle(core, core.run.to, StraddleSide::Later) ||
            !chk_straddle(core, core.run.from, StraddleSide::Prior)) {
            straddled = true;
            return;
        }
        BusyCursor busy;
        QString per_object;
        if (kept) {
            extra_step(QStringLiteral("kept : brought-forward sums brought up to date"));
            show_status(core, QStringLiteral("Rebalancing : brought-forward sums"));
            bring_kept_sums_up_to_date(core);
            per_object = kept_per_object_sql(core, core.run.from_int, core.run.to_int);
        }
        build_period_figures(core, per_object);
    });
    close_timing();
    core.run.rebal_in_progress = false;
    // reset_paths is left set, so the path rebuild runs on the next rebalance.
    if (!ok || straddled) {
        // a failed or refused rebalance leaves the figures flagged, and a pending path rebuild pending
        set_rebalance_needed(core, true);
        show_status(core, QString());
        return false;
    }
    if (reset_paths) core.settings.reset_paths = false;
    set_rebalance_needed(core, false);
    commit_work(core);
    show_status(core, QString());
    flash_notice(QStringLiteral("Rebalanced OK"));
    return true;
}

bool rebalance(Core& core, RebalanceSource source) {
    QElapsedTimer whole;
    whole.start();
    const bool ok = rebuild_figures(core, source);
    core.run.last_rebal_ms = whole.elapsed();
    core.run.last_rebal_ok = ok;
    return ok;
}

bool rebalance(Core& core) { return rebalance(core, RebalanceSource::KeptSums); }

void rebalance_if_needed(Core& core) {
    if (core.run.rebal_needed) rebalance(core);
}

bool ask_rebalance_now(Core& core) {
    // Declining returns false without rebalancing.
    if (!core.run.rebal_needed) return true;
    if (!ask_yes(QStringLiteral("Rebalance now ?"))) return false;
    return rebalance(core);
}

void rebalance_now_clicked(Core& core) {
    if (core.run.rebal_in_progress) {
        show_msg(QStringLiteral("Rebalance already in progress"));
        return;
    }
    // A rebalance that is not needed can still run if the user continues.
    if (!core.run.rebal_needed && !ask_continue(QStringLiteral("Rebalance not needed"))) return;
    rebalance(core);
}

void rebuild_and_rebalance(Core& core) {
    if (!ask_ok(QStringLiteral("Rebuild account paths + Rebalance"))) return;
    core.settings.reset_paths = true;
    rebalance(core);
}

}  // namespace mintor
