// mintor-cli analysis: the monthly analysis rebuilt and its top level printed, with the time
// of the build and of each of its stages.
#include <QElapsedTimer>
#include <cstdio>
#include <ctime>

#include "cli/commands.h"
#include "cli/print.h"
#include "core/db/sql.h"
#include "core/db/transactions.h"
#include "core/reports/analysis.h"
#include "core/reports/analysis_view.h"
#include "qwellib/dates.h"

namespace mintor_cli {

using namespace mintor;

namespace {

// Processor time of this process from std::clock, so build_cpu does not count time spent waiting
// or in other processes.
double cpu_seconds() { return double(std::clock()) / CLOCKS_PER_SEC; }

const char* kAnalysisUsage = "usage: mintor-cli analysis PATH [--date yyyy-mm-dd] [--mode mom|yom|yoy]";

// The grid as text: the name column left-aligned, the others right-aligned, blank columns left out.
void print_grid(const AnalysisGrid& g) {
    // One list of cells per printed line: the headings, each row, then the totals, all measured
    // together.
    std::vector<QStringList> lines;
    lines.push_back(g.headings());
    for (const AnalysisRow& r : g.rows) lines.push_back(r.cells);
    lines.push_back(g.totals);
    // The column count comes from g.columns; a line with fewer cells reads the missing ones as
    // empty through value(i).
    const int n = g.columns.count();
    QList<int> width(n, 0);
    for (const QStringList& l : lines)
        for (int i = 0; i < n; ++i) width[i] = std::max(width[i], int(l.value(i).trimmed().size()));
    for (const QStringList& l : lines) {
        // The name column is always printed, left-justified; the others follow two spaces apart,
        // right-justified.
        QString line = l.value(0).trimmed().leftJustified(width[0]);
        for (int i = 1; i < n; ++i)
            if (width[i] > 0) line += QStringLiteral("  ") + l.value(i).trimmed().rightJustified(width[i]);
        // A line with nothing but spaces is printed as an empty line.
        out(line.trimmed().isEmpty() ? QString() : line);
    }
}

}  // namespace

// Exit codes: 2 for bad arguments, the session's code when the ledger does not open, 1 when the
// build is not done or a database error occurs, 0 otherwise.
int cmd_analysis(const Options& o) {
    if (o.args.size() != 1) {
        err(QLatin1String(kAnalysisUsage));
        return 2;
    }
    // No --mode, or "mom", means month-on-month.
    AnalysisMode mode = AnalysisMode::MonthOnMonth;
    const QString m = o.value(QStringLiteral("mode"));
    if (m == QLatin1String("yom")) mode = AnalysisMode::YearOnMonth;
    else if (m == QLatin1String("yoy")) mode = AnalysisMode::YearOnYear;
    else if (!m.isEmpty() && m != QLatin1String("mom")) {
        err(QStringLiteral("--mode must be mom (Month-on-Month), yom (Year-on-Month) or yoy (Year-on-Year)"));
        return 2;
    }
    qwel::Date end;
    const bool dated = o.flag(QStringLiteral("date"));
    if (dated && !qwel::parse_user_date(o.value(QStringLiteral("date")), end)) {
        err(QStringLiteral("--date: not a date (yyyy-mm-dd): ") + o.value(QStringLiteral("date")));
        return 2;
    }
    Session s = open_session(o, o.args[0]);
    if (!s.core) return s.exit_code;
    Core& core = *s.core;
    // Without --date the end is the ledger's current period end, known only once the session is
    // open.
    if (!dated) end = core.run.to;
    int rc = 0;
    try {
        commit_work(core);  // what the open wrote is not the build's
        // Both clocks start just before the build, so the stage list and the total cover
        // build_analysis alone.
        const double cpu0 = cpu_seconds();
        QElapsedTimer clock;
        clock.start();
        const AnalysisBuild built = build_analysis(core);
        const qint64 build_ms = clock.elapsed();
        const double build_cpu = cpu_seconds() - cpu0;
        for (const AnalysisStageTime& t : last_analysis_timings())
            out(QStringLiteral("%1 ms  %2").arg(t.ms, 7).arg(t.stage));
        out(QStringLiteral("%1 ms  build_analysis: %2 (mintor-cli CPU %3 s)")
                .arg(build_ms, 7)
                .arg(built == AnalysisBuild::Done ? QStringLiteral("done") : QStringLiteral("not done"))
                .arg(build_cpu, 0, 'f', 2));
        // When the build is not done, exit code 1 follows and no grid is shown.
        if (built != AnalysisBuild::Done) {
            rc = 1;
        } else {
            out(QStringLiteral("rows: ") +
                QString::number(query_int64(core, QStringLiteral("select count(*) from mthly"))));
            AnalysisView view(core);
            // The view is started at the end date before the mode is set, and only refresh() is
            // timed as the top level read.
            view.start(end);
            view.mode = mode;
            clock.restart();
            const AnalysisGrid& g = view.refresh();
            const qint64 show_ms = clock.elapsed();
            out(QString());
            out(QStringLiteral("Internal Account Analysis to ") + qwel::format_date(end));
            out(analysis_note(mode));
            print_grid(g);
            out(QString());
            out(QStringLiteral("%1 ms  top level read").arg(show_ms, 7));
        }
    } catch (const DbError& e) {
        err(e.report());
        rc = 1;
    }
    close_session(s);
    return rc;
}

}  // namespace mintor_cli
