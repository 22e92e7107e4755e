// mintor-cli: the ledger core from the command line.
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

#include "cli/commands.h"
#include "cli/print.h"
#include "cli/session.h"
#include "core/db/ledgerfile.h"
#include "core/db/program_places.h"
#include "core/db/sql.h"
#include "core/db/transactions.h"
#include "qwellib/inifile.h"
#include "qwellib/text.h"

using namespace mintor_cli;

namespace {

// Printed on stderr for no command, an unknown command or wrong arguments to create-db or info.
const char* kUsage =
    "usage: mintor-cli COMMAND ...\n"
    "  create-db PATH [NAME]   create an empty ledger (initialised when first opened)\n"
    "  create-demo PATH [--today yyyy-mm-dd] [--seed N]\n"
    "                          create a demo ledger: a household's three years to today, rebalanced\n"
    "  info PATH [--yes]       open the ledger as the program does and show its state\n"
    "  upgrade PATH --yes      bring the ledger to the current version\n"
    "  rebalance PATH [--from yyyy-mm-dd] [--to yyyy-mm-dd] [--full] [--yes]\n"
    "                          rebuild the period figures and show the time of each step (--full:\n"
    "                          from every posting, without the kept brought-forward sums)\n"
    "  balances PATH [--type 1|4|6] [--values] [--csv]\n"
    "                          the period figures: b/fd, payments, receipts, transfers, c/fd\n"
    "  postings PATH ACCOUNT-ID [--running] [--when period|period+|all] [--rows N] [--tab] [--totals]\n"
    "                          an account's postings as the postings list shows them (--running:\n"
    "                          Statement mode with running balances); the time it took on stderr\n"
    "  analysis PATH [--date yyyy-mm-dd] [--mode mom|yom|yoy]\n"
    "                          rebuild the monthly analysis, show its top level and the build's time\n"
    "  check PATH [--repair]   the healthcheck; its log on standard output\n"
    "                          (exit 0 clean, 1 findings, 2 failure)\n"
    "  archive PATH --from yyyy-mm-dd --yes\n"
    "                          move the transactions before --from into a frozen archive copy\n"
    "  search PATH --amount A | --text T | --journal yyyy-mm-dd | --batch N | --id-range A [B] | ...\n"
    "                          the transaction search and the journal, as the results window lists them\n"
    "  accounts PATH [--type 1|3|4|6] [--filter favorites|recent|dormant|closed|unused|all] [--ccy CCY]\n"
    "           [--seek TEXT] [--rows N] [--find TEXT [--contains]] [--search TEXT]\n"
    "                          an account list as its window shows it (status, period figures), the\n"
    "                          name seek, the find-account search, the name/notes search; times on stderr\n"
    "  import PATH ACCOUNT-ID FILE [--format ofx|qif|csv] [--dates dmy|mdy|ymd] [--dry-run] ...\n"
    "                          a bank statement into an external account: the preview, then the import\n"
    "  home PATH [--today yyyy-mm-dd] [--times N]\n"
    "                          the main form's home view: balances today by group, net worth, what is\n"
    "                          due in the next 14 days; the time each read took on stderr\n"
    "options: --server HOST     open the ledger through the Firebird server on HOST (\"localhost\" for this\n"
    "                          computer's) instead of Firebird's embedded engine (else MINTOR_FB_SERVER,\n"
    "                          else FBSERVER in mintor.ini)\n"
    "         --user NAME --password PW   the server's credentials (else MINTOR_FB_USER / MINTOR_FB_PASSWORD,\n"
    "                          else mintor.ini); the embedded engine needs none\n";


// Returns 2 for a wrong argument count and 1 when the ledger file cannot be created or the ini
// file cannot be saved.
int create_db(const Options& o) {
    if (o.args.isEmpty() || o.args.size() > 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Made absolute, so the ini folder and the "created" message give the full path whatever the
    // current folder is.
    QString path = QFileInfo(o.args[0]).absoluteFilePath();
    QString error;
    // The schema folder is found relative to the executable's own folder.
    QString schema = mintor::find_program_places(QCoreApplication::applicationDirPath()).schema_folder;
    if (!mintor::create_ledger_file(schema, path, o.password, error, o.user, o.server)) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(error));
        return 1;
    }
    if (o.args.size() == 2) {
        // the name is taken into the ledger when it is first opened
        qwel::IniFile ini(QFileInfo(path).absolutePath() + QStringLiteral("/mintordb.ini"));
        // Any existing mintordb.ini is loaded first, so the save keeps its other keys alongside
        // DatabaseName.
        ini.load();
        ini.write_string(QStringLiteral("main"), QStringLiteral("DatabaseName"), o.args[1]);
        if (!ini.save()) {
            std::fprintf(stderr, "cannot write %s\n", qUtf8Printable(ini.path()));
            return 1;
        }
    }
    out(QStringLiteral("created ") + path);
    return 0;
}

// Serves both info and upgrade. With upgrade_only, only the version line is printed after the
// ledger is opened and committed.
int info(const Options& o, bool upgrade_only) {
    if (o.args.size() != 1) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    Session s = open_session(o, o.args[0]);
    if (!s.core) return s.exit_code;
    mintor::Core& core = *s.core;
    int rc = 0;
    try {
        // The work done while opening the session is committed before anything is read or printed.
        mintor::commit_work(core);
        out(QStringLiteral("version: ") + QString::number(core.params.dbvn));
        if (!upgrade_only) {
            // count builds "select count(*) from " plus the table name; only the three fixed names
            // below are passed to it.
            auto count = [&](const char* table) {
                return QString::number(
                    mintor::query_int64(core, QStringLiteral("select count(*) from ") + QString::fromLatin1(table)));
            };
            out(QStringLiteral("name: ") + core.params.name);
            out(QStringLiteral("start date: ") + core.view.dbstartlbl1);
            out(QStringLiteral("end date: ") + core.view.dbendlbl1);
            out(QStringLiteral("base currency: ") + core.run.base_ccy);
            out(QStringLiteral("accounts: ") + count("account"));
            out(QStringLiteral("transactions: ") + count("txn"));
            out(QStringLiteral("postings: ") + count("pstg"));
        }
    } catch (const mintor::DbError& e) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(e.report()));
        rc = 1;
    }
    close_session(s);
    return rc;
}

}  // namespace

// Exit codes are 2 for no command, an option error or an unknown command; otherwise the chosen
// command's own code is returned.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // installed, the user's mintor.ini is the one in the user's own folder, as for the program
    qwel::set_program_folder(mintor::find_program_places(QCoreApplication::applicationDirPath()).program_folder);
    // The program's own name is dropped.
    QStringList argv_list = app.arguments().mid(1);
    if (argv_list.isEmpty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // The first word is the command, and only the words after it go to parse_options, so options
    // must follow the command.
    QString cmd = argv_list.takeFirst();
    QString error;
    // An option error is reported before any command runs or any ledger is opened.
    Options o = parse_options(argv_list, error);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(error));
        return 2;
    }
    if (cmd == QLatin1String("create-db")) return create_db(o);
    if (cmd == QLatin1String("info")) return info(o, false);
    if (cmd == QLatin1String("rebalance")) return cmd_rebalance(o);
    if (cmd == QLatin1String("balances")) return cmd_balances(o);
    if (cmd == QLatin1String("postings")) return cmd_postings(o);
    if (cmd == QLatin1String("accounts")) return cmd_accounts(o);
    if (cmd == QLatin1String("create-demo")) return cmd_create_demo(o);
    if (cmd == QLatin1String("analysis")) return cmd_analysis(o);
    if (cmd == QLatin1String("check")) return cmd_check(o);
    if (cmd == QLatin1String("archive")) return cmd_archive(o);
    if (cmd == QLatin1String("search")) return cmd_search(o);
    if (cmd == QLatin1String("import")) return cmd_import(o);
    if (cmd == QLatin1String("home")) return cmd_home(o);
    // upgrade refuses to run without --yes, before the ledger is opened, and then runs info in
    // upgrade-only mode.
    if (cmd == QLatin1String("upgrade")) {
        if (!o.yes) {
            std::fputs("upgrade needs --yes (the conversion asks before it changes the ledger)\n", stderr);
            return 2;
        }
        return info(o, true);
    }
    // Any other command name gets the usage text and exit code 2.
    std::fputs(kUsage, stderr);
    return 2;
}
