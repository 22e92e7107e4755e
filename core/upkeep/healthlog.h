#pragma once
// The healthcheck's log: every finding is one line, classed and counted per scan and for the
// whole run. A check run labels the errors it would repair "(for auto-repair) : ", a repair
// run "(repaired) : ".
//
//   auto-repair error    "Error " + label + finding
//   manual-repair error  "Error (for manual repair) : " + finding
//   housekeeping         "Housekeeping " + label + finding
//   information          "Info : " + finding
//   plain                the text unchanged
//
// The log holds at most max_lines lines; a line that does not fit stops the run ("Scan
// abandoned - error limit reached ", once).

#include <QString>
#include <QStringList>
#include <functional>

namespace mintor {

enum class FindingClass { AutoRepair, ManualRepair, Housekeeping, Information };

struct ScanCounts {
    int auto_errors = 0;
    int manual_errors = 0;
    int housekeeping = 0;
    bool empty() const { return auto_errors == 0 && manual_errors == 0 && housekeeping == 0; }
};

class HealthLog {
public:
    static constexpr int kDefaultMaxLines = 1000000;

    // Starts a new run: no lines, no counts, no abort.
    void reset(bool repairing);
    bool repairing() const { return repairing_; }
    QString label() const;

    // Adds one line; false (and the run aborted) when the log is full.
    bool plain(const QString& text);
    // Adds a finding of the class with its prefix and counts it.
    bool finding(FindingClass cls, const QString& text);

    // The counts of the scan under way (begin_scan clears them) and of the run.
    void begin_scan() { scan_ = ScanCounts{}; }
    const ScanCounts& scan_counts() const { return scan_; }
    const ScanCounts& run_counts() const { return run_; }
    // The totals lines of a scan or of the run, then an empty line.
    void totals(const ScanCounts& counts);

    // The abort flag: set by the user's Cancel, by a full log, or by a Cancel at a question.
    bool aborted() const { return aborted_; }
    void abort() { aborted_ = true; }

    // The closing lines of a run go in even when the log is full: they say how it ended.
    void set_closing(bool on) { closing_ = on; }

    const QStringList& lines() const { return lines_; }
    int max_lines = kDefaultMaxLines;
    // Each line as it is added (the window's memo); returning false means it did not fit.
    std::function<bool(const QString&)> on_line;

private:
    bool add(const QString& line);
    QStringList lines_;
    ScanCounts scan_, run_;
    bool repairing_ = false;
    bool aborted_ = false;
    bool full_ = false;
    bool closing_ = false;
};

}  // namespace mintor
