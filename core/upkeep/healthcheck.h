#pragma once
// The healthcheck: scans the whole ledger table by table (ACCS, TXN, PSTGS, RPTRS,
// CPTYCTGY), writes every finding to its log (the window's memo and, at the end, HCHK.TXT in
// a folder of its own beside the ledger), and in repair mode repairs what can be repaired
// mechanically. A check run writes nothing but the counterparty-category link stamps
// (cptyctgy.rprts); a repair run writes only the repairs its findings name. Both end with
// commit_work.
//
// The scans work by set statements over whole tables: the program receives the rows that
// break a rule and counts, not a query per row. Cancel is looked at between the steps of a
// scan and between the rows the program handles.

#include <QString>
#include <functional>
#include <utility>
#include <vector>

#include "core/db/core.h"
#include "core/upkeep/healthlog.h"
#include "core/upkeep/posting_survey.h"

namespace mintor {

// What the healthcheck window does while a run goes on; without a window (mintor-cli) the
// run only logs. Every entry may be empty.
struct HealthView {
    std::function<void(const QString&)> caption;      // the window's caption
    std::function<void()> clear;                       // the memo emptied
    std::function<void()> show;                        // the window shown (not modal)
    std::function<void()> close;                       // the window closed
    std::function<void(unsigned rgb)> panel_colour;    // Panel1's colour
    std::function<void(const QString&)> panel_text;    // Panel1's text: what is left to do
    std::function<void(bool running)> running;         // the Close item reads "Cancel" while running
};

enum class HealthMode { Check, Repair };

enum class HealthResult {
    Clean,      // ran to the end: no error and no housekeeping found
    Findings,   // ran to the end with findings (in repair mode: repaired or left for manual repair)
    Aborted,    // cancelled, or the log was full
    Abandoned,  // nothing scanned: the first question was cancelled or the repair refused
    Failed,     // a database error stopped it
};

// One healthcheck window's run state.
struct HealthRun {
    HealthMode mode = HealthMode::Check;
    bool choose = false;          // ask before each scan
    // The repair was asked for already (it follows an archive; mintor-cli check --repair):
    // repair_db asks nothing first.
    bool confirmed = false;
    // The full scan was chosen already (mintor-cli): the scope question is not asked.
    bool full_scan = false;
    bool running = false;
    qwel::Stamp start;            // the run's start time: the link stamps of this run
    QString log_folder;           // ends with "/"
    HealthLog log;
    HealthView view;

    // What one scan leaves for the later ones.
    bool txn_scanned = false;     // the TXN scan ran: links it did not stamp are unused
    PostingSurvey survey;         // the postings with their transactions, once surveyed
    bool postings_changed = false;  // a repair wrote postings after the survey

    // How long each scan of the last run took, in milliseconds (for mintor-cli).
    std::vector<std::pair<QString, qint64>> timings;

    bool repairing() const { return mode == HealthMode::Repair; }
    // Shows text in Panel1 and lets the window repaint (and Cancel be pressed).
    void progress(const QString& text);
    // The user's Cancel: the remaining scans do nothing.
    void cancel() { log.abort(); }
};

// Check mode ("(for auto-repair) : "), then run_healthcheck.
HealthResult healthcheck(Core& core, HealthRun& run);
// Repair mode; asks "OK to Repair now?" first unless confirmed (no: Abandoned). Refused
// while the database is frozen ("Cannot repair database, database is frozen").
HealthResult repair_db(Core& core, HealthRun& run);
// The run in the mode set.
HealthResult run_healthcheck(Core& core, HealthRun& run);
// The statistics lines: accounts of each type, transactions, the most recent one.
void db_statistics(Core& core, HealthRun& run);

// The folder beside the ledger that holds the healthchecks' logs ("Healthchecks/").
QString healthchecks_folder(const Core& core);

}  // namespace mintor
