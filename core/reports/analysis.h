#pragma once
// The monthly analysis table mthly, rebuilt from the postings inside the database: one 'M'
// row per internal account (category or pot) and month with postings, holding the month's
// total; one 'Y' row per internal account and month that ends a rolling year holding any of
// its months, holding the twelve months' total; and the same rows for every group above an
// internal account, summed over all internal accounts below it at any depth (accingrp).
//
// Month keys are yyyymm. Stepping a key one month adds 1, and a key whose month part then
// exceeds 12 becomes January of the next year: the rolling years of 202312 are keyed
// 202312, 202401 ... 202411.

#include <QString>
#include <functional>

#include "core/db/core.h"
#include "qwellib/dates.h"

namespace mintor {

// yyyymm of a date.
int month_key(qwel::Date d);
// The key one month later (the stepping rule above, for any key).
int next_month_key(int key);
// The key n months earlier or later, for keys of real months (month part 1 to 12).
int step_month_key(int key, int n);
// "yyyy-mm-01" of a month key: the first day of that month.
qwel::Date month_key_first_day(int key);

// What a build shows while it runs, and how it is asked to stop. Every member may be empty.
struct AnalysisBuildWatch {
    // The stage's text ("Aggregating account-postings by Month ...", cleared with an empty
    // text) and its hint (shown during the rolling-year stage only).
    std::function<void(const QString& text, const QString& hint)> stage;
    // The count beside the stage (the account-months being rolled into years; cleared with "").
    std::function<void(const QString& text)> count;
    // Asked before the rolling-year stage: true skips it (the build is being closed).
    std::function<bool()> abort_requested;
};

enum class AnalysisBuild { Done, Aborted, Failed };

// Rebuilds mthly (and empties its work tables mthlyf and miny): the months, then the rolling
// years (skipped when an abort is requested before them), then the groups. Window events run
// between the stages. A database error undoes the build's statements and is reported. The
// build is committed when it ends (also when aborted). mintor-cli and the benchmark take the
// time of each stage from last_analysis_timings.
AnalysisBuild build_analysis(Core& core, const AnalysisBuildWatch& watch = {});

struct AnalysisStageTime {
    QString stage;
    qint64 ms = 0;
};
const QList<AnalysisStageTime>& last_analysis_timings();

// The stage texts the window shows.
extern const char* const kAnalysisStageMonths;   // "Aggregating account-postings by Month ..."
extern const char* const kAnalysisStageYears;    // "Aggregating account-months by rolling Year ..."
extern const char* const kAnalysisStageYearsHint;  // "( each month is in 12 rolling years )"
extern const char* const kAnalysisStageGroups;   // "Aggregating account-months by Group ..."

}  // namespace mintor
