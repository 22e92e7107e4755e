// mintor-bench-import: times a statement import on a ledger (which it changes: use a copy).
//   mintor-bench-import LEDGER_PATH [--lines N] [--payees N] [--file OUT.csv]
// Writes a CSV statement of N lines (default 5,000) for the external account with the most
// postings: half of them the account's latest existing postings (date and amount: found by
// the duplicate detection and matched), half new lines after them, paid to the ledger's
// counterparties and to payees it does not know (40, or --payees N: each of them a new
// counterparty the import makes). Then imports it as mintor-cli does
// (no one to ask; the questions answered as --yes does) and imports it a second time (every line a duplicate), printing for each
// step the elapsed time and this program's CPU time.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTextStream>
#include <cstdio>
#include <sys/resource.h>

#include "core/db/connection.h"
#include "core/db/core.h"
#include "core/db/sql.h"
#include "core/import/import_run.h"
#include "core/import/statement_file.h"
#include "bench/bench_login.h"
#include "bench/quiet_host.h"
#include "qwellib/dialogs.h"

namespace {

const char* kUsage = "usage: mintor-bench-import LEDGER_PATH [--lines N] [--payees N] [--file OUT.csv] [--server HOST]\n";

double cpu_ms() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

struct Step {
    QElapsedTimer clock;
    double cpu0 = 0;
    Step() {
        clock.start();
        cpu0 = cpu_ms();
    }
    void report(const char* name) const {
        std::printf("%-36s %10lld ms elapsed %10.0f ms CPU\n", name, clock.elapsed(), cpu_ms() - cpu0);
        std::fflush(stdout);
    }
};

// The statement file: existing postings of the account, then new lines.
bool write_statement(mintor::Core& core, int accid, int lines, int payees, const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    QTextStream out(&f);
    out << "Date,Description,Amount,Reference\n";
    const int old_lines = lines / 2;
    QList<QPair<int, qint64>> old;
    {
        QSqlQuery q = mintor::open_query(core, QStringLiteral("select first %1 pstgdate, amt from pstg where objid=%2 and "
                                                              "txntype in ('P', 'R', 'C') and amt <> 0 "
                                                              "order by pstgdate desc, seq desc")
                                                   .arg(old_lines)
                                                   .arg(accid));
        while (q.next()) old.prepend({q.value(0).toInt(), q.value(1).toLongLong()});
    }
    QStringList cptys;
    {
        QSqlQuery q = mintor::open_query(core, QStringLiteral("select first 200 name from account where type2 = 4"));
        while (q.next()) cptys << q.value(0).toString().trimmed();
    }
    const int known = int(cptys.size());
    for (int i = 0; i < payees; ++i) cptys << QStringLiteral("UNKNOWN PAYEE %1").arg(i);
    int last = 20200101;
    for (const auto& o : old) {
        out << qwel::format_date(qwel::int_to_date(o.first)) << ",BANK TEXT," << QString::number(o.second / 100.0, 'f', 2) << ",\n";
        last = o.first;
    }
    QRandomGenerator rng(7);
    qwel::Date d = qwel::int_to_date(last);
    for (int i = old.size(); i < lines; ++i) {
        if (i % 8 == 0) d = qwel::next_day(d);
        const qint64 amt = -qint64(rng.bounded(100, 50000));
        // every new payee named at least once, then any payee
        const int k = i - int(old.size());
        const int who = k < payees ? known + k : int(rng.bounded(int(cptys.size())));
        out << qwel::format_date(d) << ',' << cptys.at(who) << ',' << QString::number(amt / 100.0, 'f', 2) << ",R" << i
            << '\n';
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    mintor_bench::QuietHost host;
    host.yes = true;  // the transaction form's questions answered as mintor-cli's --yes does
    qwel::install_dialog_host(&host);
    mintor::Core core;
    if (!mintor_bench::bench_login(core, args, "mintor-bench-import")) return 2;
    QString path, file;
    int lines = 5000;
    int payees = 40;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--lines") && i + 1 < args.size()) lines = args[++i].toInt();
        else if (args[i] == QLatin1String("--payees") && i + 1 < args.size()) payees = args[++i].toInt();
        else if (args[i] == QLatin1String("--file") && i + 1 < args.size()) file = args[++i];
        else if (!args[i].startsWith(QLatin1String("--")) && path.isEmpty()) path = args[i];
        else lines = 0;
    }
    if (path.isEmpty() || lines <= 0) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    QFileInfo fi(path);
    if (file.isEmpty()) file = fi.absolutePath() + QStringLiteral("/import-bench.csv");
    core.database_path = fi.absoluteFilePath();
    if (!mintor::open_database(core)) {
        for (const QString& m : host.messages) std::fprintf(stderr, "%s\n", qUtf8Printable(m));
        return 1;
    }
    int rc = 0;
    try {
        const int accid = int(mintor::query_int64(
            core, QStringLiteral("select first 1 p.objid from pstg p join account a on a.id = p.objid where a.type2 = 1 "
                                 "and a.ccy = (select id from ccy where base = 1) group by p.objid order by count(*) desc")));
        std::printf("ledger %s: %lld transactions; account %d; statement of %d lines in %s\n", qUtf8Printable(path),
                    mintor::query_int64(core, QStringLiteral("select count(*) from txn")), accid, lines,
                    qUtf8Printable(file));
        if (!write_statement(core, accid, lines, payees, file)) {
            std::fprintf(stderr, "cannot write %s\n", qUtf8Printable(file));
            return 1;
        }
        for (int run = 1; run <= 2 && rc == 0; ++run) {
            std::printf("-- import %d%s\n", run, run == 2 ? " (the same file again)" : "");
            Step total;
            Step s1;
            mintor::StatementReadOptions opts;
            mintor::Statement st;
            mintor::ReadError err;
            if (!mintor::read_statement_file(file, opts, st, err)) {
                std::fprintf(stderr, "%s\n", qUtf8Printable(err.text()));
                return 1;
            }
            s1.report("read the file");
            Step s2;
            mintor::ImportPreview pv;
            QString error;
            if (!mintor::prepare_import(core, accid, st, pv, error)) {
                std::fprintf(stderr, "%s\n", qUtf8Printable(error));
                return 1;
            }
            mintor::apply_unattended_defaults(core, pv);
            int counts[3] = {0, 0, 0};
            for (const auto& l : pv.lines) ++counts[int(l.match.status)];
            s2.report("preview (matching, proposals)");
            std::printf("    %d new, %d duplicate, %d matched\n", counts[0], counts[1], counts[2]);
            Step s3;
            mintor::ImportOutcome out;
            QElapsedTimer shown;
            shown.start();
            pv.progress = [&shown](int done, int total) {
                if (shown.elapsed() < 3000 || done >= total) return;
                shown.restart();
                std::printf("    (%d of %d lines written)\n", done, total);
                std::fflush(stdout);
            };
            const mintor::ImportResult r = mintor::commit_import(core, pv, out);
            s3.report("import (write and commit)");
            if (r != mintor::ImportResult::Done) {
                std::fprintf(stderr, "import stopped: %s\n", qUtf8Printable(host.messages.join(QStringLiteral("; "))));
                rc = 1;
            }
            std::printf("    %d created, %d matched, %d skipped\n", out.created, out.matched, out.skipped);
            total.report("total");
        }
    } catch (const mintor::DbError& e) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(e.report()));
        rc = 1;
    }
    mintor::close_database(core);
    qwel::install_dialog_host(nullptr);
    return rc;
}
