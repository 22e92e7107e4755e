// mintor-bench-ops: times the everyday operations on a ledger (which they change: use a copy).
//   mintor-bench-ops LEDGER_PATH [--repeat N] [--instances N]
//   mintor-bench-ops LEDGER_PATH --edit-on yyyy-mm-dd
// --edit-on only gives one payment dated on or after the date a new amount (and commits), for
// timing the rebalance after one edit.
// The ledger is opened through the core as the program opens it (user MINTOR_FB_USER or
// SYSDBA, password MINTOR_FB_PASSWORD). Prints one line per operation: runs, the fastest,
// median and slowest elapsed time, the commit's share of it and this program's CPU time per
// run.

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <algorithm>
#include <cstdio>

#include "bench/everyday.h"
#include "core/db/connection.h"
#include "core/db/core.h"
#include "bench/bench_login.h"
#include "bench/quiet_host.h"
#include "qwellib/dates.h"
#include "qwellib/dialogs.h"

namespace {

const char* kUsage =
    "usage: mintor-bench-ops LEDGER_PATH [--repeat N] [--instances N] [--server HOST] | --edit-on yyyy-mm-dd\n";

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    mintor_bench::QuietHost host;
    qwel::install_dialog_host(&host);
    mintor::Core core;
    if (!mintor_bench::bench_login(core, args, "mintor-bench-ops")) return 2;
    QString path;
    mintor_bench::EverydayOptions opts;
    qwel::Date edit_on{};
    bool ok_args = true;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        bool ok = true;
        if ((a == QLatin1String("--repeat") || a == QLatin1String("--instances")) && i + 1 < args.size()) {
            const int v = args[++i].toInt(&ok);
            ok = ok && v > 0 && v <= 10000;
            (a == QLatin1String("--repeat") ? opts.repeat : opts.instances) = v;
        } else if (a == QLatin1String("--edit-on") && i + 1 < args.size()) {
            ok = qwel::parse_user_date(args[++i], edit_on);
        } else if (!a.startsWith(QLatin1String("--")) && path.isEmpty()) {
            path = a;
        } else {
            ok = false;
        }
        ok_args = ok_args && ok;
    }
    if (!ok_args || path.isEmpty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    QFileInfo fi(path);
    if (!fi.exists()) {
        std::fprintf(stderr, "mintor-bench-ops: %s not found\n", qUtf8Printable(path));
        return 2;
    }
    core.database_path = fi.absoluteFilePath();
    if (!mintor::open_database(core)) {
        for (const QString& m : host.messages) std::fprintf(stderr, "%s\n", qUtf8Printable(m));
        if (mintor::database_open(core)) mintor::close_database(core);
        return 1;
    }
    if (qwel::date_to_int(edit_on) != 0) {
        const int id = mintor_bench::edit_one_payment(core, edit_on);
        if (id) std::printf("payment #%d given a new amount\n", id);
        mintor::close_database(core);
        qwel::install_dialog_host(nullptr);
        return id ? 0 : 1;
    }
    const auto times = mintor_bench::run_everyday_operations(core, opts);
    mintor::close_database(core);
    qwel::install_dialog_host(nullptr);
    if (times.empty()) return 1;
    int failed = 0;
    std::printf("%-34s %5s %10s %10s %10s %14s %12s\n", "operation", "runs", "min ms", "median ms", "max ms",
                "commit ms/run", "CPU ms/run");
    for (const auto& t : times) {
        std::vector<double> ms = t.ms;
        std::sort(ms.begin(), ms.end());
        const double median = ms.empty() ? 0 : ms[ms.size() / 2];
        const double runs = ms.empty() ? 1 : double(ms.size());
        std::printf("%-34s %5zu %10.1f %10.1f %10.1f %14.1f %12.1f%s\n", qUtf8Printable(t.name), ms.size(),
                    ms.empty() ? 0 : ms.front(), median, ms.empty() ? 0 : ms.back(), t.commit_ms / runs,
                    t.cpu_ms / runs, t.failed ? "  (some runs failed)" : "");
        failed += t.failed;
    }
    return failed ? 1 : 0;
}
