// Ledgers reached through a Firebird server instead of the embedded engine: books shared
// between machines. Run against the real local server that scripts/test starts (skipped when
// no server password is given): connecting as "localhost" and as another name of this machine,
// the credentials prompts and the refusal of a wrong password, a ledger made and opened
// through the server by mintor-cli, a ledger the user cannot open directly, and the archive.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <sys/stat.h>
#include <unistd.h>

#include "core/balances/rebalance.h"
#include "core/db/connection.h"
#include "core/db/dbstatus.h"
#include "core/db/runstate.h"
#include "core/db/sql.h"
#include "core/db/transactions.h"
#include "core/posting/txn_write.h"
#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "core/store/txnrows.h"
#include "core/upkeep/archive.h"
#include "support/ledger_fixture.h"

namespace {

using testing_support::Cancel;

// Result of one run of the command-line program: its exit code and its standard output and error,
// decoded as UTF-8.
struct CliRun {
    int code;
    QString out, err;
};

// Runs mintor-cli from the test binaries folder with this process's environment plus env_extra,
// and as as_user when that is given. Each entry of env_extra is "NAME=value" split at the first
// '=', so a value may itself contain '='.
CliRun cli(const QStringList& args, const QStringList& env_extra = {}, const QString& as_user = QString()) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // insert replaces an inherited variable, so "MINTOR_FB_PASSWORD=" gives the child an empty
    // password even when the tests run with one.
    for (const QString& kv : env_extra) env.insert(kv.section('=', 0, 0), kv.section('=', 1));
    p.setProcessEnvironment(env);
    const QString exe = QStringLiteral(MINTOR_TEST_BIN_DIR) + "/mintor-cli";
    if (as_user.isEmpty()) {
        p.setProgram(exe);
        p.setArguments(args);
    } else {
        // another user of this computer, with a lock folder of its own
        p.setProgram("runuser");
        // runuser needs root, so the only test that passes a user skips itself when not run as
        // root; env -u removes both variables before mintor-cli starts.
        p.setArguments(QStringList{"-u", as_user, "--", "env", "-u", "FIREBIRD_LOCK", "-u", "FIREBIRD", exe} + args);
    }
    // With standard input at end of file, any question the program asks gets no answer and cannot
    // hold the run up waiting for typing.
    p.setStandardInputFile(QProcess::nullDevice());
    p.start();
    // Waits at most 120000 ms, two minutes, for the run to end.
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// A LedgerTest whose ledger is opened through the server, and skipped whole when there is no
// server password.
class ServerLedger : public testing_support::LedgerTest {
protected:
    // LedgerTest keeps the name, and restart_core puts it into program.fb_server, so every open in
    // the test goes through that server.
    explicit ServerLedger(const QString& server = QStringLiteral("localhost")) : LedgerTest(server) {}
    void SetUp() override {
        // The skip comes before LedgerTest::SetUp, so no folder or template copy is made for a
        // test that does not run.
        if (!testing_support::server_available())
            GTEST_SKIP() << "no Firebird server password (MINTOR_FB_PASSWORD): scripts/test starts the server";
        LedgerTest::SetUp();
    }
};

// The same fixture, but the connection names the server by the loopback address instead.
class ServerByAnotherName : public ServerLedger {
protected:
    ServerByAnotherName() : ServerLedger(QStringLiteral("127.0.0.1")) {}
};

// restart_core has already set SYSDBA and the password from the environment, so opening must ask
// nothing.
TEST_F(ServerLedger, OpensThroughTheServerWithItsCredentials) {
    open_ledger();
    EXPECT_EQ(core().ledger_server, "localhost");
    // Firebird's remote form "server:path" names the file on that server, and only the server
    // opens the file.
    EXPECT_EQ(core().db().databaseName(), "localhost:" + ledger_path);
    EXPECT_TRUE(host.questions().isEmpty());
    // the server's own view of the connection: over the network, not the embedded engine
    EXPECT_EQ(sql_int("select count(*) from mon$attachments where mon$attachment_id = current_connection "
                      "and mon$remote_protocol is not null"),
              1);
}

// A change written through one name must be read back after the core is restarted, which shows
// that both connections reach the same ledger file.
TEST_F(ServerByAnotherName, AnotherHostNameOnLoopbackReachesTheSameServer) {
    open_ledger();
    EXPECT_EQ(core().db().databaseName(), "127.0.0.1:" + ledger_path);
    sql("update param set pmstr = 'Shared books' where pmid = 4");
    mintor::commit_work(core());
    mintor::close_database(core());
    // and the program ini's FBSERVER is what the next start uses
    restart_core();
    core().program.fb_server = "127.0.0.1";
    open_ledger();
    EXPECT_EQ(core().params.name, "Shared books");
}

// Both credentials cleared, so both are asked for; the two queued answers are taken in the order
// asked, username first.
TEST_F(ServerLedger, MissingCredentialsAreAskedThePasswordHiddenAndNeverPrefilled) {
    core().program.fb_username.clear();
    core().program.fb_password.clear();
    host.answer(QString("SYSDBA"));
    host.answer(testing_support::fb_password());
    open_ledger();
    // At least two events, so that indexing the first two below is valid.
    ASSERT_GE(host.events().size(), 2u);
    const auto& user = host.events()[0];
    const auto& password = host.events()[1];
    EXPECT_EQ(user.kind, "text");
    EXPECT_EQ(user.text, "Firebird username");
    // The username prompt offers SYSDBA although the setting was cleared.
    EXPECT_EQ(user.prefill, "SYSDBA");
    EXPECT_EQ(password.kind, "password");
    EXPECT_EQ(password.text, "Firebird password");
    EXPECT_EQ(password.prefill, "") << "no default password is ever shown";
    // The password typed is kept in the program settings for later opens.
    EXPECT_EQ(core().program.fb_password, testing_support::fb_password());
}

// Only the password is cleared, so the only question is the password and Cancel answers it.
// Cancelling must not count as a failure: no message and no request to stop.
TEST_F(ServerLedger, CancelledPasswordPromptFailsQuietly) {
    core().program.fb_password.clear();
    host.answer(Cancel{});
    EXPECT_FALSE(mintor::open_database(core()));
    EXPECT_TRUE(host.messages().filter("open failed").isEmpty());
    EXPECT_EQ(host.stop_requests, 0);
    EXPECT_FALSE(mintor::database_open(core()));
}

// Unlike the cancel case, a refused password gives exactly one message, with the server's reason
// and the way to read the password, and one stop request.
TEST_F(ServerLedger, RefusedPasswordIsExplainedInOneMessageAndStops) {
    core().program.fb_password = "wrong-password";
    EXPECT_FALSE(mintor::open_database(core()));
    const QStringList m = host.messages();
    ASSERT_EQ(m.size(), 1) << m.join(" | ").toStdString();
    EXPECT_TRUE(m[0].contains("refused the user name SYSDBA")) << m[0].toStdString();
    EXPECT_TRUE(m[0].contains("sudo cat /etc/firebird/3.0/SYSDBA.password"));
    EXPECT_TRUE(m[0].contains("The server said: Your user name and password are not defined"));
    EXPECT_TRUE(m[0].endsWith("database open failed - mintor will terminate safely"));
    EXPECT_EQ(host.stop_requests, 1);
    EXPECT_FALSE(mintor::database_open(core()));
}

TEST_F(ServerLedger, TheCommandLineMakesAndOpensALedgerThroughTheServer) {
    const QString path = folder + "shared/books.fdb";
    QDir().mkpath(folder + "shared");
    // The server runs as its own user and must create the file in this folder, as the fixture's
    // own folders are opened for it.
    chmod(QFile::encodeName(folder + "shared").constData(), 0777);
    const QStringList env = {"MINTOR_FB_PASSWORD=" + testing_support::fb_password()};
    CliRun made = cli({"create-db", path, "Shared", "--server", "localhost"}, env);
    ASSERT_EQ(made.code, 0) << made.err.toStdString();
    // Checked only as root, where the server's user is known; the file belongs to the server that
    // created it and not to the user running the tests.
    if (geteuid() == 0) EXPECT_EQ(QFileInfo(path).owner(), "firebird") << "the server's own file";

    CliRun info = cli({"info", path, "--server", "localhost"}, env);
    ASSERT_EQ(info.code, 0) << info.err.toStdString();
    EXPECT_TRUE(info.out.contains("name: Shared\n")) << info.out.toStdString();
    // MINTOR_FB_SERVER does the same as --server
    CliRun by_env = cli({"info", path}, env + QStringList{"MINTOR_FB_SERVER=127.0.0.1"});
    EXPECT_EQ(by_env.code, 0) << by_env.err.toStdString();

    // The wrong password is given on the command line, and the refusal must reach standard error
    // with the user name.
    CliRun wrong = cli({"info", path, "--server", "localhost", "--password", "not-the-password"});
    EXPECT_NE(wrong.code, 0);
    EXPECT_TRUE(wrong.err.contains("refused the user name SYSDBA")) << wrong.err.toStdString();
    // An empty password in the environment and none on the command line must end with exit code 2,
    // before any connection is tried.
    CliRun no_password = cli({"info", path, "--server", "localhost"}, {"MINTOR_FB_PASSWORD="});
    EXPECT_EQ(no_password.code, 2);
    EXPECT_TRUE(no_password.err.contains("no Firebird password")) << no_password.err.toStdString();
}

TEST_F(ServerLedger, ALedgerTheUserCannotOpenTakesTheServerPathWithItsReason) {
    // Root is needed both for cli to run as another user and for the server to own a file that the
    // other user may not open.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to hand the ledger to the server's user and run as another user";
    // a ledger the server made and owns (0660 firebird), opened by a user who may not read it
    const QString shared = folder + "shared/";
    QDir().mkpath(shared);
    chmod(QFile::encodeName(shared).constData(), 0777);
    const QString path = shared + "books.fdb";
    const QStringList env = {"MINTOR_FB_PASSWORD=" + testing_support::fb_password()};
    ASSERT_EQ(cli({"create-db", path, "Old books", "--server", "localhost"}, env).code, 0);
    // create-db leaves a ledger ini next to the file; nobody must be able to read and write that
    // ini.
    chmod(QFile::encodeName(shared + "mintordb.ini").constData(), 0666);
    chmod(QFile::encodeName(folder).constData(), 0777);

    // without an answer the offer is declined: nothing opened
    CliRun declined = cli({"info", path}, env, "nobody");
    EXPECT_NE(declined.code, 0);
    EXPECT_TRUE(declined.err.contains("You may not read and write the ledger " + path + " yourself: it belongs to the "
                                      "user firebird"))
        << declined.err.toStdString();
    // with --yes the program takes the server path
    CliRun agreed = cli({"info", path, "--yes"}, env, "nobody");
    EXPECT_EQ(agreed.code, 0) << agreed.err.toStdString();
    EXPECT_TRUE(agreed.out.contains("name: Old books\n")) << agreed.out.toStdString();
}

TEST_F(ServerLedger, TheArchiveCopyIsOpenedThroughTheServerToo) {
    open_ledger();
    // A GBP currency with base set to 1; the payments below are in GBP.
    sql("insert into ccy (id, \"NAME\", base) values ('GBP', 'Pound', 1)");
    mintor::check_base_ccy(core());
    // Makes an account of type2 with the defaults init_acc gives it, names it and saves it; gives
    // the id insert_acc assigned, and a failed insert fails the test under the account's name.
    auto add_acc = [&](int type2, const QString& name) {
        mintor::Tacc a;
        a.type2 = type2;
        mintor::init_acc(core(), a);
        a.name = name;
        EXPECT_TRUE(mintor::insert_acc(core(), a)) << name.toStdString();
        return a.id;
    };
    const int bank = add_acc(mintor::kTypeExternal, "Bank");
    const int shop = add_acc(mintor::kTypeCounterparty, "Shop");
    const int food = add_acc(mintor::kTypeCategory, "Food");
    core().settings.default_pot_id = add_acc(mintor::kTypePot, "Default pot");
    // one payment in each year, saved as the program saves them
    for (const qwel::Date d : {qwel::Date{2023, 3, 10}, qwel::Date{2024, 3, 10}}) {
        mintor::TTxn t;
        mintor::init_txn(core(), t);
        t.type = QChar('P');
        t.accid1 = bank;
        t.accid2 = shop;
        t.accid4 = food;
        // 1250 in both amount and value, so the payments are in the base currency.
        t.amt = t.val = 1250;
        t.ccy = "GBP";
        t.txndate = t.actualtxndate = d;
        ASSERT_TRUE(mintor::save_txn(core(), t)) << host.messages().join(" | ").toStdString();
    }
    mintor::commit_work(core());
    // The period is 2024, so the 2023 payment lies before it and goes into the archive.
    mintor::set_period(core(), {2024, 1, 1}, {2024, 12, 31});
    ASSERT_TRUE(mintor::rebalance(core())) << host.messages().join(" | ").toStdString();

    mintor::ArchiveOptions options;
    // archive is given the path of an executable, so a small file is written at that path first.
    options.executable = folder + "mintor";
    QFile exe(options.executable);
    ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
    exe.write("the program");
    exe.close();
    // Every yes/no question archive asks is answered yes.
    host.set_default_answer(true);
    ASSERT_TRUE(mintor::archive(core(), options)) << host.messages().join(" | ").toStdString();
    EXPECT_EQ(core().ledger_server, "localhost");
    // After archiving, the live ledger keeps only the 2024 payment.
    EXPECT_EQ(sql_int("select count(*) from txn where txndate < 20240101"), 0);

    // The archive folder is named after the last day of the archived year.
    const QString copy_path = folder + "archive/2023-12-31/data/mintor.fdb";
    ASSERT_TRUE(QFile::exists(copy_path));
    // A second core over the archive folder, with the program settings, and so the server and
    // credentials, of the live one.
    mintor::Core copy(folder + "archive/2023-12-31/");
    copy.program = core().program;
    copy.database_path = copy_path;
    host.clear();
    ASSERT_TRUE(mintor::open_database(copy)) << host.messages().join(" | ").toStdString();
    EXPECT_EQ(copy.ledger_server, "localhost");
    // The copy must be frozen, end on 2023-12-31 and still hold both payments.
    EXPECT_TRUE(copy.settings.db_frozen);
    EXPECT_EQ(qwel::date_to_int(copy.params.end_date), 20231231);
    EXPECT_EQ(mintor::query_int64(copy, "select count(*) from txn"), 2);
    mintor::close_database(copy);
}

}  // namespace
