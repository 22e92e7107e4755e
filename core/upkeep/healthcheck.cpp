/*
 * Drives one healthcheck run. It sets the mode, makes a log folder named by the start time under
 * Healthchecks, asks about scope, then runs the table scans in a fixed order through maybe_scan,
 * which honours Cancel and the Choose prompt and records each scan's time. Later scans rely on
 * state that earlier ones leave in HealthRun (txn_scanned, survey, postings_changed), and that
 * state is cleared before the scans begin. Afterwards it writes the closing lines even into a full
 * log, saves HCHK.TXT, restores the window and commits. The result is decided by the failure flag,
 * then the abort flag, then the run's counts.
 */
#include "core/upkeep/healthcheck.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include "core/db/dbstatus.h"
#include "core/db/runstate.h"
#include "core/db/sql.h"
#include "core/db/transactions.h"
#include "core/balances/kept_tables.h"
#include "core/import/import_tables.h"
#include "core/upkeep/scans.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor {

using namespace qwel;

namespace {

// The stamps of two runs must differ, or a link stamped by the first would count as used by
// the second: a run that starts within the same second as the last one takes the next second.
Stamp run_start_time() {
    // The last start time lasts only for this process. Three runs started within one second get
    // that second, then the next second, then the one after it.
    static QDateTime last;
    QDateTime now = stamp_to_qt(now_stamp());
    if (last.isValid() && now <= last) now = last.addSecs(1);
    last = now;
    return stamp_from_qt(now);
}

QString log_name(const Stamp& s) {
    // An 8-digit date followed by a 6-digit time, so the folder names sort by start time.
    return pad_int(date_to_int(s.date), 8) + pad_int(time_to_int(s.time), 6);
}

bool save_log(const HealthRun& run) {
    QFile f(run.log_folder + QStringLiteral("HCHK.TXT"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return false;
    // Each line is written as UTF-8 followed by a newline; the result reports any write error the
    // file recorded.
    for (const QString& line : run.log.lines()) {
        f.write(line.toUtf8());
        f.write("\n");
    }
    return f.error() == QFileDevice::NoError;
}

void set_running(HealthRun& run, bool on) {
    run.running = on;
    if (run.view.running) run.view.running(on);
}

// One scan, or nothing when the run is aborted or (with "Choose") the user skips it.
void maybe_scan(Core& core, HealthRun& run, const QString& name, void (*scan)(Core&, HealthRun&)) {
    // Once the run is aborted (by Cancel, a full log or a Cancel at an earlier prompt), every
    // later scan returns at once.
    if (run.log.aborted()) return;
    if (run.choose) {
        const char a = ask_ync(QStringLiteral("Skip ") + name + QStringLiteral(" scan?"));
        // Yes skips only this scan. Any answer other than Yes or No aborts the rest of the run.
        if (a == 'Y') return;
        if (a != 'N') {
            run.log.abort();
            return;
        }
    }
    run.progress(name);
    QElapsedTimer clock;
    clock.start();
    scan(core, run);
    // The recorded time covers only the scan itself, not the prompt that came before it.
    run.timings.emplace_back(name, clock.elapsed());
}

}  // namespace

void HealthRun::progress(const QString& text) {
    if (view.panel_text) view.panel_text(text);
    process_events();
}

QString healthchecks_folder(const Core& core) {
    return QFileInfo(core.current_path).absolutePath() + QStringLiteral("/Healthchecks/");
}

HealthResult healthcheck(Core& core, HealthRun& run) {
    run.mode = HealthMode::Check;
    return run_healthcheck(core, run);
}

HealthResult repair_db(Core& core, HealthRun& run) {
    run.mode = HealthMode::Repair;
    // The frozen check comes before the question, so a frozen database is refused without asking.
    if (chk_frozen(core, QStringLiteral("repair database"))) return HealthResult::Abandoned;
    // confirmed is used up by this call, so the next repair on the same HealthRun asks again.
    const bool confirmed = run.confirmed;
    run.confirmed = false;
    if (!confirmed && !ask_yes(QStringLiteral("OK to Repair now?"))) return HealthResult::Abandoned;
    return run_healthcheck(core, run);
}

HealthResult run_healthcheck(Core& core, HealthRun& run) {
    // The log is reset with the mode, so its labels read "(repaired)" or "(for auto-repair)".
    run.log.reset(run.repairing());
    run.start = run_start_time();
    run.log_folder = healthchecks_folder(core) + QStringLiteral("HCHK") + log_name(run.start) + QStringLiteral("/");
    // mkpath also creates the Healthchecks folder when it is missing.
    QDir().mkpath(run.log_folder);
    if (run.view.caption)
        run.view.caption(QStringLiteral("Database Healthcheck - ") +
                         (run.repairing() ? QStringLiteral("repairing") : QStringLiteral("checking")));
    if (run.view.clear) run.view.clear();

    run.choose = false;
    // Only a check run that was not told to do a full scan asks about scope. Answer 0 (Cancel)
    // abandons the run, 2 means Choose, and any other answer runs the full scan.
    if (!run.repairing() && !run.full_scan) {
        const int c = ask_choice(QStringLiteral("Full scan, or choose to skip some components?"), QStringLiteral("Full"),
                                 QStringLiteral("Choose"));
        if (c == 0) {
            show_msg(QStringLiteral("Healthcheck abandoned"));
            if (run.view.close) run.view.close();
            return HealthResult::Abandoned;
        }
        run.choose = c == 2;
    }

    if (run.view.show) run.view.show();
    if (run.view.panel_colour) run.view.panel_colour(kColourPaleCyan);
    set_running(run, true);
    run.timings.clear();
    // State handed from scan to scan is cleared, so nothing from an earlier run on this window
    // reaches this one.
    run.txn_scanned = false;
    run.survey = PostingSurvey{};
    run.postings_changed = false;

    HealthLog& log = run.log;
    log.plain(QStringLiteral("Database ") + core.current_path);
    log.plain(QStringLiteral("Healthcheck (") + (run.repairing() ? QStringLiteral("and") : QStringLiteral("no")) +
              QStringLiteral(" repair) at ") + stamp_text(run.start));
    log.plain(QStringLiteral("This log (HCHK.TXT) ") + QStringLiteral(" saved to"));
    log.plain(QStringLiteral("   ") + run.log_folder);
    log.plain(QStringLiteral("Database version = ") + QString::number(core.params.dbvn));
    log.plain(QString());

    // The core's repairing flag is set for the scans and restored afterwards, also after a
    // DbError, so code called from the scans sees this run's mode.
    const bool was_repairing = core.run.healthcheck_repairing;
    core.run.healthcheck_repairing = run.repairing();
    bool failed = false;
    try {
        maybe_scan(core, run, QStringLiteral("ACCS"), scan_accs);
        maybe_scan(core, run, QStringLiteral("TXN"), scan_txn);
        maybe_scan(core, run, QStringLiteral("PSTGS"), scan_pstgs);
        maybe_scan(core, run, QStringLiteral("RPTRS"), scan_rptrs);
        maybe_scan(core, run, QStringLiteral("CPTYCTGY"), scan_cptyctgy);
        if (import_tables_exist(core)) maybe_scan(core, run, QStringLiteral("IMPORT"), scan_import);
        if (kept_tables_present(core)) maybe_scan(core, run, QStringLiteral("KEPT"), scan_kept);
    } catch (const DbError& e) {
        failed = true;
        show_msg(e.report());
        log.abort();
    }
    core.run.healthcheck_repairing = was_repairing;

    const bool aborted = log.aborted();
    // Closing lines bypass the line limit, so the log always says how the run ended.
    log.set_closing(true);
    if (aborted) {
        log.plain(QString());
        log.plain(QStringLiteral("Scan aborted") + QStringLiteral(" at ") + format_time_hms(now_stamp().time));
    } else {
        log.plain(QStringLiteral("Scan completed") + QStringLiteral(" at ") + format_time_hms(now_stamp().time));
    }
    log.totals(log.run_counts());
    log.set_closing(false);

    if (!save_log(run)) show_msg(QStringLiteral("Cannot save ") + dquote(run.log_folder + QStringLiteral("HCHK.TXT")));
    if (run.view.panel_colour) run.view.panel_colour(kColourSilver);
    if (run.view.panel_text) run.view.panel_text(QString());
    set_running(run, false);
    run.survey = PostingSurvey{};
    // The commit runs whatever the outcome, so stamps or repairs written before a stop are kept.
    try {
        commit_work(core);
    } catch (const DbError& e) {
        show_msg(e.report());
        failed = true;
    }
    // Failed outranks Aborted, and Aborted outranks the run's counts.
    if (failed) return HealthResult::Failed;
    if (aborted) return HealthResult::Aborted;
    return log.run_counts().empty() ? HealthResult::Clean : HealthResult::Findings;
}

void begin_scan(HealthRun& run, const QString& name, qint64 count) {
    run.log.begin_scan();
    run.log.plain(name + QStringLiteral(" : ") + num(count) + QStringLiteral(" record(s)"));
}

void end_scan(HealthRun& run, const QString& name, qint64 to_go, bool show_counts) {
    // to_go is how many of the counted records were still expected when the rows ran out: negative
    // means more rows than counted, positive means fewer. Either way a manual-repair finding is
    // logged.
    if (show_counts && to_go < 0) show_msg(QStringLiteral("more than expected"));
    if (show_counts && to_go > 0) show_msg(QStringLiteral("fewer than expected"));
    if (to_go != 0)
        run.log.finding(FindingClass::ManualRepair, QStringLiteral("Record count error, eof with ") + num(to_go) +
                                                        QStringLiteral(" record(s) to go"));
    run.log.plain(name + QStringLiteral(" scan complete"));
    run.log.totals(run.log.scan_counts());
}

}  // namespace mintor
