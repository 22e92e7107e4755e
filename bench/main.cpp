// mintor-bench-gen: fills a freshly created ledger with the benchmark's synthetic ledger.
//   mintor-bench-gen LEDGER_PATH --txns N [--seed S] [--journal FILE] [--quiet]
// The ledger is opened through the core as the program opens it: by the embedded engine, or
// through the server given by --server HOST (see bench_login.h). MINTOR_BENCH_SQL=1 prints every statement it runs on
// standard error.

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStringList>

#include <cstdio>

#include "bench/generator.h"
#include "core/db/connection.h"
#include "core/db/core.h"
#include "core/db/sql.h"
#include "bench/bench_login.h"
#include "bench/quiet_host.h"
#include "qwellib/dialogs.h"

namespace {

const char* kUsage = "usage: mintor-bench-gen LEDGER_PATH --txns N [--seed S] [--journal FILE] [--quiet] [--server HOST]\n";

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    mintor_bench::QuietHost host;
    qwel::install_dialog_host(&host);
    mintor::Core core;
    if (!mintor_bench::bench_login(core, args, "mintor-bench-gen")) return 2;
    QString path;
    mintor_bench::GeneratorOptions opts;
    bool ok_args = true;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        auto value = [&]() -> QString {
            if (i + 1 >= args.size()) {
                ok_args = false;
                return QString();
            }
            return args[++i];
        };
        bool ok = true;
        if (a == QLatin1String("--txns")) opts.txns = value().toLongLong(&ok);
        else if (a == QLatin1String("--seed")) opts.seed = value().toUInt(&ok);
        else if (a == QLatin1String("--journal")) opts.journal_path = value();
        else if (a == QLatin1String("--quiet")) opts.verbose = false;
        else if (!a.startsWith(QLatin1String("--")) && path.isEmpty()) path = a;
        else ok = false;
        if (!ok) ok_args = false;
    }
    if (!ok_args || path.isEmpty() || opts.txns < 1 || opts.txns > 100000000) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    QFileInfo fi(path);
    if (!fi.exists()) {
        std::fprintf(stderr, "mintor-bench-gen: %s not found (create it with mintor-cli create-db)\n", qUtf8Printable(path));
        return 2;
    }
    core.database_path = fi.absoluteFilePath();
    auto open = [&]() {
        if (mintor::open_database(core)) return true;
        for (const QString& m : host.messages) std::fprintf(stderr, "%s\n", qUtf8Printable(m));
        if (mintor::database_open(core)) mintor::close_database(core);
        return false;
    };
    if (!open()) return 1;
    bool sync = false;
    try {
        sync = mintor_bench::forced_writes(core);
    } catch (const mintor::DbError& e) {
        std::fprintf(stderr, "mintor-bench-gen: %s\n", qUtf8Printable(e.message()));
        return 1;
    }
    if (sync) {
        // loaded with asynchronous writes; the ledger gets its synchronous writes back at the end
        mintor::close_database(core);
        sync = mintor_bench::set_forced_writes(core, false);
        if (!open()) return 1;
    }
    host.messages.clear();
    if (opts.verbose)
        std::printf("generating %lld transactions (seed %u) into %s\n", static_cast<long long>(opts.txns), opts.seed,
                    qUtf8Printable(core.database_path));
    bool ok = mintor_bench::generate_ledger(core, opts);
    if (ok && !opts.journal_path.isEmpty()) ok = mintor_bench::write_journal(core, opts.journal_path, opts);
    mintor::close_database(core);
    for (const QString& m : host.messages) std::fprintf(stderr, "%s\n", qUtf8Printable(m));
    qwel::install_dialog_host(nullptr);
    if (sync && !mintor_bench::set_forced_writes(core, true))
        ok = false;
    return ok ? 0 : 1;
}
