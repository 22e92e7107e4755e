/*
 * Builds the healthcheck's log lines. Each finding gets the prefix of its class and raises both
 * the scan's and the run's counters; information lines are not counted. Every line goes through
 * add, which enforces the limit on lines.
 */
#include "core/upkeep/healthlog.h"

#include "qwellib/dialogs.h"

namespace mintor {

void HealthLog::reset(bool repairing) {
    repairing_ = repairing;
    closing_ = false;
    lines_.clear();
    scan_ = ScanCounts{};
    run_ = ScanCounts{};
    aborted_ = false;
    full_ = false;
}

QString HealthLog::label() const {
    return repairing_ ? QStringLiteral("(repaired) : ") : QStringLiteral("(for auto-repair) : ");
}

// In closing mode the line always goes in and on_line's answer is ignored. Otherwise the first
// line that does not fit, by count or because on_line rejects it, sets full_ and aborted_ and
// shows the message. After that, lines are refused silently.
bool HealthLog::add(const QString& line) {
    if (closing_) {
        lines_ << line;
        if (on_line) on_line(line);
        return true;
    }
    if (full_) return false;
    // on_line is called only while the count still fits, and a line it rejects is not stored.
    const bool fits = lines_.size() < max_lines && (!on_line || on_line(line));
    if (!fits) {
        full_ = true;
        aborted_ = true;
        qwel::show_msg(QStringLiteral("Scan abandoned - error limit reached "));
        return false;
    }
    lines_ << line;
    return true;
}

bool HealthLog::plain(const QString& text) { return add(text); }

bool HealthLog::finding(FindingClass cls, const QString& text) {
    switch (cls) {
    case FindingClass::AutoRepair:
        ++scan_.auto_errors;
        ++run_.auto_errors;
        return add(QStringLiteral("Error ") + label() + text);
    case FindingClass::ManualRepair:
        ++scan_.manual_errors;
        ++run_.manual_errors;
        return add(QStringLiteral("Error (for manual repair) : ") + text);
    case FindingClass::Housekeeping:
        ++scan_.housekeeping;
        ++run_.housekeeping;
        return add(QStringLiteral("Housekeeping ") + label() + text);
    case FindingClass::Information:
        return add(QStringLiteral("Info : ") + text);
    }
    // Reached only by a value outside the four classes.
    return false;
}

void HealthLog::totals(const ScanCounts& c) {
    // The s is left off only for exactly one: 1 error, 2 errors. A count of zero writes no line at
    // all.
    auto s = [](int n) { return n == 1 ? QString() : QStringLiteral("s"); };
    if (c.housekeeping != 0)
        plain(QString::number(c.housekeeping) + QStringLiteral(" ") + QStringLiteral("housekeeping update") +
              s(c.housekeeping) + (repairing_ ? QStringLiteral(" made") : QStringLiteral(" found")));
    if (c.auto_errors != 0)
        plain(QString::number(c.auto_errors) + QStringLiteral(" ") + QStringLiteral("error") + s(c.auto_errors) +
              (repairing_ ? QStringLiteral(" auto-repaired") : QStringLiteral(" found for auto-repair")));
    if (c.manual_errors != 0)
        plain(QString::number(c.manual_errors) + QStringLiteral(" ") + QStringLiteral("error") + s(c.manual_errors) +
              QStringLiteral(" found for manual repair"));
    // The blank line is written even when every count is zero.
    plain(QString());
}

}  // namespace mintor
