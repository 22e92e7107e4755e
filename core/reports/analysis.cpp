#include "core/reports/analysis.h"

#include <QElapsedTimer>

#include "core/db/sql.h"
#include "core/db/transactions.h"
#include "core/db/undo.h"
#include "qwellib/dialogs.h"

namespace mintor {

using namespace qwel;

const char* const kAnalysisStageMonths = "Aggregating account-postings by Month ...";
const char* const kAnalysisStageYears = "Aggregating account-months by rolling Year ...";
const char* const kAnalysisStageYearsHint = "( each month is in 12 rolling years )";
const char* const kAnalysisStageGroups = "Aggregating account-months by Group ...";

namespace {

QList<AnalysisStageTime> timings;

// The month totals of the categories and pots. The join starts from the few internal
// accounts and reads their postings through the (objid, pstgdate) index, rather than probing
// the account of every posting of the ledger.
const char* const kMonthRows =
    "insert into mthly (accid, mth, mory, mtot) select p.objid, p.pstgdate / 100 as mth, 'M', sum(p.amt) as ptot "
    "from account o join pstg p on p.objid = o.id where ((o.type2 = 3) or (o.type2 = 6)) group by p.objid, mth";

// The rolling years, summed straight from the month rows: the keys of each month that occurs,
// stepped eleven times by the month rule, joined to the month rows and grouped by account and
// year. A month without a date counts as month 0, a total without amounts as 0. (The same
// totals as writing each month's twelve years to miny and grouping those, without writing
// twelve rows per month row.)
const char* const kYearRows =
    "insert into mthly (accid, mth, mory, mtot) "
    "with recursive k (mth, yr, n) as ("
    "select distinct coalesce(m.mth, 0), coalesce(m.mth, 0), 0 from mthly m where m.mory = 'M' "
    "union all "
    "select k.mth, iif(mod(k.yr + 1, 100) > 12, (k.yr / 100) * 100 + 101, k.yr + 1), k.n + 1 from k where k.n < 11) "
    "select m.accid, k.yr, 'Y', sum(coalesce(m.mtot, 0)) from mthly m join k on k.mth = coalesce(m.mth, 0) "
    "where m.mory = 'M' group by m.accid, k.yr";

// Every group's rows summed from the rows of the internal accounts below it (accingrp pairs
// each account with each group above it and never lists a group as a member), without
// writing each pair to mthlyf first.
const char* const kGroupRows =
    "INSERT INTO mthly ( accid, mth, mory, mtot ) SELECT a.grpid, m.mth, m.mory, sum(m.mtot) FROM accingrp a "
    "INNER JOIN mthly m ON m.accid=a.accid GROUP BY a.grpid, m.mth, m.mory";

class StageClock {
public:
    explicit StageClock(const char* name) : name_(QLatin1String(name)) { clock_.start(); }
    ~StageClock() { timings.append({name_, clock_.elapsed()}); }
    StageClock(const StageClock&) = delete;
    StageClock& operator=(const StageClock&) = delete;

private:
    QString name_;
    QElapsedTimer clock_;
};

}  // namespace

int month_key(Date d) { return int(d.year) * 100 + int(d.month); }

int next_month_key(int key) {
    const int next = key + 1;
    if (next % 100 > 12) return (key / 100) * 100 + 101;
    return next;
}

int step_month_key(int key, int n) {
    const int months = (key / 100) * 12 + (key % 100 - 1) + n;
    const int year = months >= 0 ? months / 12 : (months - 11) / 12;  // rounded down
    return year * 100 + (months - year * 12) + 1;
}

Date month_key_first_day(int key) { return Date{quint16(key / 100), quint16(key % 100), 1}; }

const QList<AnalysisStageTime>& last_analysis_timings() { return timings; }

AnalysisBuild build_analysis(Core& core, const AnalysisBuildWatch& watch) {
    timings.clear();
    auto stage = [&](const char* text, const char* hint = "") {
        if (watch.stage) watch.stage(QLatin1String(text), QLatin1String(hint));
        process_events();
    };
    auto count = [&](const QString& text) {
        if (watch.count) watch.count(text);
    };
    bool aborted = false;
    const bool ok = run_undoable(core, [&] {
        stage(kAnalysisStageMonths);
        count(QString());
        {
            StageClock clock("months");
            exec_sql(core, QStringLiteral("DELETE FROM mthly"));
            exec_sql(core, QStringLiteral("DELETE FROM mthlyf"));
            exec_sql(core, QLatin1String(kMonthRows));
        }
        stage("");

        stage(kAnalysisStageYears, kAnalysisStageYearsHint);
        {
            StageClock clock("rolling years");
            exec_sql(core, QStringLiteral("DELETE FROM miny"));
            aborted = watch.abort_requested && watch.abort_requested();
            if (!aborted) {
                count(QString::number(query_int64(core, QStringLiteral("select count(*) as ct from mthly"))));
                process_events();
                aborted = watch.abort_requested && watch.abort_requested();
            }
            if (!aborted) {
                exec_sql(core, QLatin1String(kYearRows));
                count(QString());
            }
        }
        stage("");

        stage(kAnalysisStageGroups);
        {
            StageClock clock("groups");
            exec_sql(core, QLatin1String(kGroupRows));
        }
        stage("");
    });
    count(QString());
    if (!ok) {
        stage("");
        return AnalysisBuild::Failed;
    }
    {
        StageClock clock("commit");
        commit_work(core);
    }
    return aborted ? AnalysisBuild::Aborted : AnalysisBuild::Done;
}

}  // namespace mintor
