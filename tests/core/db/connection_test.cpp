// Opening and closing a ledger by the embedded engine: connect failures, the run state, freezing and
// the base currency.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <sys/stat.h>

#include "core/db/config.h"
#include "core/db/connection.h"
#include "core/db/dbstatus.h"
#include "core/db/params.h"
#include "core/db/runstate.h"
#include "core/db/sql.h"
#include "core/db/transactions.h"
#include "qwellib/dialogs.h"
#include "support/ledger_fixture.h"

using namespace mintor;
using testing_support::Cancel;
using testing_support::LedgerTest;

namespace {

class ConnectionTest : public LedgerTest {
protected:
    // Writes the ini that sits beside ledger A in the data folder, which the next open of ledger A
    // reads.
    void write_db_ini(const QByteArray& text) { write_file(folder + "data/mintordb.ini", text); }
    // The ASSERT_TRUE here ends only this helper when the file cannot be opened, and the calling
    // test goes on to its own checks.
    static void write_file(const QString& path, const QByteArray& text) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // Returns "(missing)" for a file that cannot be opened, so a comparison with the expected ini
    // text fails and shows why, instead of comparing against empty bytes.
    static QByteArray read_file(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }

    // A second ledger in a folder of its own (with its own ini): a copy of the template of
    // the given version, changed by the statements. Its path.
    QString other_ledger(const QString& name, int version, const QStringList& statements = {},
                         const QByteArray& ini = "[main]\n") {
        // Each ledger gets its own folder under the fixture's folder, so each has its own
        // mintordb.ini and never shares ledger A's.
        const QString dir = folder + name + "/";
        QDir().mkpath(dir);
        // Gives every user read, write and search rights on the new folder.
        chmod(QFile::encodeName(dir).constData(), 0777);
        const QString path = dir + "mintor.fdb";
        // The template of the given version is copied in first, and the statements then change
        // only this copy.
        testing_support::copy_template(version, path);
        write_file(dir + "mintordb.ini", ini);
        // With no statements, no setup connection is made, and the copy is left as the template.
        if (!statements.isEmpty()) {
            // A connection name of its own per ledger, so the setup connection never replaces the
            // connection the core is using.
            const QString conn = "setup-" + name;
            {
                // The inner scope ends d before removeDatabase runs, because Qt warns when a
                // connection is removed while a QSqlDatabase still refers to it.
                QSqlDatabase d = QSqlDatabase::addDatabase("QIBASE", conn);
                d.setDatabaseName(path);
                d.setUserName("SYSDBA");
                d.setPassword(testing_support::fb_password());
                EXPECT_TRUE(d.open()) << d.lastError().text().toStdString();
                // All the statements run in one transaction, which is committed once after the
                // loop.
                d.transaction();
                for (const QString& st : statements) {
                    QSqlQuery q(d);
                    // EXPECT rather than ASSERT, so every statement is tried, and each failure
                    // names the statement and the server's error text.
                    EXPECT_TRUE(q.exec(st)) << st.toStdString() << ": " << q.lastError().text().toStdString();
                }
                d.commit();
                d.close();
            }
            QSqlDatabase::removeDatabase(conn);
        }
        return path;
    }

    // Opens ledger A (ledger_path) as a ledger with all its param rows and the given ini.
    void open_first(const QByteArray& ini = "[main]\n") {
        // Opens ledger A and fills its param rows: pmid 2 takes 20200101 and pmid 5 takes 42,
        // which the second open reads back as params.lastaccid.
        open_ledger();
        sql("update param set pmint = 20200101 where pmid = 2");
        sql("update param set pmint = 42 where pmid = 5");
        write_db_name(core(), "Alpha books");
        // A fresh core is opened again with the given ini, so the values below come from the rows
        // and that ini, not from the first open's memory.
        restart_core();
        write_db_ini(ini);
        open_ledger();
        ASSERT_EQ(core().params.lastaccid, 42);
        ASSERT_EQ(core().params.name, "Alpha books");
        // Clears the host's record, so a test's said() and messages() checks see only what the
        // switch that follows produces.
        host.clear();
    }
    bool switch_to(const QString& path) {
        // switch_database opens whatever database_path names, so the path is set just before the
        // call.
        core().database_path = path;
        return switch_database(core());
    }
};

// A freshly opened template ledger has no start date, so the label shows "0000-00-00", and the
// ledger becomes entry 0 of the recent list.
TEST_F(ConnectionTest, OpenShowsTheLedgerOnTheMainForm) {
    open_ledger();
    EXPECT_EQ(core().current_path, ledger_path);
    EXPECT_EQ(core().view.dblbl, ledger_path);
    EXPECT_EQ(core().program.which_db, 0);
    EXPECT_EQ(core().program.recent[0], ledger_path);
    EXPECT_EQ(core().view.dbstartlbl1, "0000-00-00");
    EXPECT_EQ(core().view.dbstartlbl2, "No earlier archives");
    EXPECT_EQ(core().view.dbendlbl2, "This database is current");
    EXPECT_TRUE(host.said("Use main menu \"Currencies\" to enter a Base Currency"));
    EXPECT_TRUE(transaction_active(core()));
}

// With user name and password cleared, the open must still succeed and must not put any question
// to the host.
TEST_F(ConnectionTest, TheEmbeddedEngineOpensTheFileItselfWithoutAnyPassword) {
    // no user name, no password and no server: nothing is asked
    core().program.fb_username.clear();
    core().program.fb_password.clear();
    open_ledger();
    EXPECT_TRUE(host.questions().isEmpty()) << host.questions().join(" | ").toStdString();
    EXPECT_TRUE(core().ledger_server.isEmpty());
    EXPECT_EQ(core().db().databaseName(), ledger_path);
    EXPECT_TRUE(core().program.fb_password.isEmpty());
}

// Thirteen bytes of text replace the ledger file, so the server refuses it at connect time.
TEST_F(ConnectionTest, ConnectFailureGivesThreeMessagesAndStops) {
    // a file the server cannot read as a ledger: only the server's words can say what is wrong
    QFile junk(ledger_path);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly | QIODevice::Truncate));
    junk.write("not a ledger\n");
    junk.close();
    EXPECT_FALSE(open_database(core()));
    const QStringList m = host.messages();
    ASSERT_EQ(m.size(), 3) << m.join(" | ").toStdString();
    // The first message begins with the error class name and a CRLF, followed by the server's own
    // text.
    EXPECT_TRUE(m[0].startsWith("EDatabaseError\r\n"));
    EXPECT_EQ(m[1], "database open failed - mintor will terminate safely");
    EXPECT_EQ(m[2], "Mintor requires data filename mintor.fdb to be lowercase");
    EXPECT_EQ(host.stop_requests, 1);
    // No ini path is kept after the failure, so nothing writes an ini for a ledger that never
    // opened.
    EXPECT_TRUE(core().db_ini_path.isEmpty());
}

// With no path at all, open_at_start reports "No database found" and asks the host to stop once.
TEST_F(ConnectionTest, OpenAtStartWithoutADatabase) {
    core().database_path.clear();
    EXPECT_FALSE(open_at_start(core()));
    EXPECT_TRUE(host.said("No database found"));
    EXPECT_EQ(host.stop_requests, 1);
}

TEST_F(ConnectionTest, OpenAtStartOnANewDayNeedsARebalance) {
    // GenTo names a day long past, so the open counts as a new day, and rebal_needed ends up true
    // even though RebalNeeded=0.
    write_db_ini("[main]\nGenTo=20000101\nRebalNeeded=0\n");
    EXPECT_TRUE(open_at_start(core()));
    EXPECT_TRUE(core().run.rebal_needed);
    EXPECT_EQ(core().view.panel3_caption, " Rebalance needed");
    EXPECT_EQ(core().view.panel3_colour, kColourYellow);
}

TEST_F(ConnectionTest, IniDatesOverrideTheParamRowsAndAreWrittenBack) {
    // The ini's DBStartDate wins over the param row and is then written to pmid 2. The label below
    // shows the day before it, 2020-01-01 minus one day giving 2019-12-31.
    write_db_ini("[main]\nDBStartDate=20200101\nDBEndDate=-1\n");
    open_ledger();
    EXPECT_EQ(qwel::date_to_int(core().params.start_date), 20200101);
    EXPECT_EQ(sql_int("select pmint from param where pmid = 2"), 20200101);
    EXPECT_EQ(core().view.dbstartlbl1, "2020-01-01");
    EXPECT_EQ(core().view.dbstartlbl2,
              "Earlier records (ie to 2019-12-31) have been archived\r(or are outside Mintor)");
}

TEST_F(ConnectionTest, ArchiveOpensFrozenAndUnfreezingAsksTwice) {
    // A DBEndDate in the ini marks the ledger as an archive, so it opens frozen and chk_frozen
    // refuses changes with a message.
    write_db_ini("[main]\nDBEndDate=20231231\n");
    open_ledger();
    EXPECT_TRUE(host.said("This database is an archive, you must not make changes to it"));
    EXPECT_TRUE(host.said("freezing"));
    EXPECT_TRUE(core().settings.db_frozen);
    EXPECT_TRUE(chk_frozen(core(), "delete txn"));
    EXPECT_TRUE(host.said("Cannot delete txn, database is frozen"));

    // Answers are queued in the order the questions come: yes to the first, no to the second.
    host.answer(true);
    host.answer(false);  // not really really sure
    EXPECT_TRUE(set_db_frozen(core(), false));
    EXPECT_EQ(host.questions().mid(host.questions().size() - 2),
              QStringList({"Allow changes to this archived database - are you sure ?", "... really really sure ?"}));
    host.answer_yes(2);
    EXPECT_FALSE(set_db_frozen(core(), false));
    EXPECT_FALSE(chk_frozen(core(), "delete txn"));
}

// Zero, one and two rows with base = 1 are checked in turn. Only exactly one passes and sets
// run.base_ccy.
TEST_F(ConnectionTest, BaseCurrencyChecks) {
    open_ledger();
    sql("insert into ccy (id, \"NAME\", base) values ('EUR', 'Euro', 0)");
    host.clear();
    EXPECT_FALSE(check_base_ccy(core()));
    EXPECT_TRUE(host.said("Program error : Currency list does not include a Base Currency"));

    sql("update ccy set base = 1 where id = 'EUR'");
    EXPECT_TRUE(check_base_ccy(core()));
    EXPECT_EQ(core().run.base_ccy, "EUR");

    sql("insert into ccy (id, \"NAME\", base) values ('GBP', 'Pound', 1)");
    host.clear();
    EXPECT_FALSE(check_base_ccy(core()));
    EXPECT_TRUE(host.said("Program error : >1 base ccy"));
}

// EUR is committed as ledger A's base. The copied template has no base row until USD is inserted,
// so the check can only pass by reading the new ledger rather than the old value.
TEST_F(ConnectionTest, SwitchingLedgersForgetsTheOldBaseCurrency) {
    open_ledger();
    sql("insert into ccy (id, \"NAME\", base) values ('EUR', 'Euro', 1)");
    commit_work(core());
    ASSERT_TRUE(check_base_ccy(core()));

    QString other = folder + "data/other.fdb";
    testing_support::copy_template(37, other);
    core().database_path = other;
    ASSERT_TRUE(switch_database(core()));
    sql("insert into ccy (id, \"NAME\", base) values ('USD', 'Dollar', 1)");
    host.clear();
    EXPECT_TRUE(check_base_ccy(core()));
    EXPECT_EQ(core().run.base_ccy, "USD");
    // The switched-to ledger goes into recent slot 1 and becomes the selected one.
    EXPECT_EQ(core().program.recent[1], other);
    EXPECT_EQ(core().program.which_db, 1);
}

// The base currency and period must survive a close and a fresh core, so close_database must
// commit the insert and write the period to the ini.
TEST_F(ConnectionTest, CloseSavesTheLedgerIniAndCommits) {
    open_ledger();
    sql("insert into ccy (id, \"NAME\", base) values ('EUR', 'Euro', 1)");
    set_period(core(), {2024, 1, 1}, {2024, 12, 31});
    close_database(core());
    EXPECT_FALSE(database_open(core()));
    EXPECT_TRUE(core().view.dblbl.isEmpty());
    restart_core();
    open_ledger();
    EXPECT_EQ(core().run.base_ccy, "EUR");
    EXPECT_EQ(core().run.from_int, 20240101);
    EXPECT_EQ(core().run.to_int, 20241231);
}

TEST_F(ConnectionTest, DatabaseNameEditIsStoredAndCommitted) {
    open_ledger();
    // The name holds a quote, an ampersand, "--", a semicolon and a non-ASCII letter, and must
    // round-trip unchanged through the param row.
    write_db_name(core(), "O'Neill & Sons -- books; 2024 é");
    restart_core();
    open_ledger();
    EXPECT_EQ(core().params.name, "O'Neill & Sons -- books; 2024 é");
    EXPECT_EQ(core().view.dbnamebx, core().params.name);
}

TEST_F(ConnectionTest, StartAndEndDateLabelsAskAndStore) {
    open_ledger();
    // The queued date answers the start-date prompt, and it is stored as 20210406 in pmid 2.
    // Cancel on the end-date prompt leaves pmid 3 at 0.
    host.answer(qwel::Date{2021, 4, 6});
    EXPECT_TRUE(edit_db_start_date(core()));
    EXPECT_EQ(host.events().back().caption, " Enter database start date ...");
    EXPECT_EQ(sql_int("select pmint from param where pmid = 2"), 20210406);
    EXPECT_EQ(core().view.dbstartlbl1, "2021-04-06");
    host.answer(Cancel{});
    EXPECT_FALSE(edit_db_end_date(core()));
    EXPECT_EQ(sql_int("select pmint from param where pmid = 3"), 0);
}

// The to-date equals today, so its label gets " (today)".
TEST_F(ConnectionTest, RunStateTexts) {
    open_ledger();
    qwel::Date t = qwel::today();
    set_period(core(), {2024, 2, 1}, t);
    set_rebalance_needed(core(), false);
    EXPECT_EQ(core().view.from_lbl, "2024-02-01");
    EXPECT_EQ(core().view.to_lbl, qwel::format_date(t) + " (today)");
    EXPECT_EQ(core().view.panel3_caption, "");
    EXPECT_EQ(core().view.panel3_colour, kColourSilver);

    // set_rebalance_needed(true) is ignored while rebal_in_progress is set. set_reset_paths then
    // sets both reset_paths and rebal_needed.
    core().run.rebal_in_progress = true;
    set_rebalance_needed(core(), true);
    EXPECT_FALSE(core().run.rebal_needed) << "ignored while a rebalance runs";
    core().run.rebal_in_progress = false;
    set_reset_paths(core());
    EXPECT_TRUE(core().settings.reset_paths);
    EXPECT_TRUE(core().run.rebal_needed);

    // Status text is padded with a space on each side, and show_status_more adds its text before
    // the closing space. Empty text gives " " on silver.
    show_status(core(), "Working");
    EXPECT_EQ(core().view.panel3_caption, " Working ");
    EXPECT_EQ(core().view.panel3_colour, kColourPaleCyan);
    show_status_more(core(), "12");
    EXPECT_EQ(core().view.panel3_caption, " Working 12 ");
    show_status(core(), "");
    EXPECT_EQ(core().view.panel3_caption, " ");
    EXPECT_EQ(core().view.panel3_colour, kColourSilver);

    // With dormant_after = 10, the dormant date is ten days before today, as an int date.
    core().settings.dormant_after = 10;
    calc_dormant_date(core());
    EXPECT_EQ(core().run.dormant_date, qwel::date_to_int(qwel::days_before(t, 10)));
}

// What one ledger read (param rows, ini values, the ini's path) never passes to the next.
TEST_F(ConnectionTest, TheNextLedgerKeepsNothingOfTheParamRowsOfTheLast) {
    // Ledger A leaves its start date, name "Alpha books" and lastaccid 42 in the core. The bare
    // ledger, with only its version row, must show none of them.
    open_first();
    // a ledger with a version row only
    const QString bare = other_ledger("bare", 37, {"delete from param where pmid <> 1"});
    ASSERT_TRUE(switch_to(bare));
    EXPECT_EQ(core().params.dbvn, 37);
    EXPECT_TRUE(qwel::is_null_date(core().params.start_date));
    EXPECT_TRUE(qwel::is_null_date(core().params.end_date));
    EXPECT_EQ(core().params.name, "");
    EXPECT_EQ(core().view.dbnamebx, "");
    EXPECT_EQ(core().params.lastaccid, 0);
    EXPECT_EQ(core().view.dbstartlbl1, "0000-00-00");

    // a ledger without a version row does not open under the version of the last one
    const QString unversioned = other_ledger("unversioned", 37, {"delete from param where pmid = 1"});
    // Without pmid 1 the switch fails, dbvn drops to 0, and no database is left open.
    EXPECT_FALSE(switch_to(unversioned));
    EXPECT_TRUE(host.said("dbvn not found on PARAMS table"));
    EXPECT_EQ(core().params.dbvn, 0);
    EXPECT_FALSE(database_open(core()));
}

TEST_F(ConnectionTest, TheIniNameOfOneOldLedgerIsNotTheNameOfTheNext) {
    // ledger A's ini still names it the old way; B is an old ledger whose ini does not
    open_first("[main]\nDatabaseName=Alpha from the ini\n");
    EXPECT_EQ(core().params.name, "Alpha books") << "the param row wins";
    // A version-34 template marked as version 35 in pmid 1. The two yes answers accept the
    // conversion to 37.
    const QString old = other_ledger("old", 34, {"update param set pmint = 35 where pmid = 1"});
    host.answer_yes(2);
    ASSERT_TRUE(switch_to(old));
    EXPECT_EQ(core().params.dbvn, 37);
    EXPECT_EQ(core().params.name, "");
    // After the conversion exactly one pmid 4 row exists, and its text is empty, not A's name.
    EXPECT_EQ(sql_int("select count(*) from param where pmid = 4 and pmstr = ''"), 1);

    // and the same after a conversion that took its name from the ini
    const QString named = other_ledger("named", 34, {"update param set pmint = 35 where pmid = 1"},
                                       "[main]\nDatabaseName=Beta\n");
    const QString unnamed = other_ledger("unnamed", 34, {"update param set pmint = 35 where pmid = 1"});
    host.answer_yes(2);
    ASSERT_TRUE(switch_to(named));
    EXPECT_EQ(core().params.name, "Beta");
    host.answer_yes(2);
    ASSERT_TRUE(switch_to(unnamed));
    EXPECT_EQ(core().params.name, "");
    EXPECT_EQ(sql_int("select count(*) from param where pmid = 4 and pmstr = ''"), 1);
}

// An open that fails once connected leaves the ledger's ini as it was: the close that
// follows (the program stopping) does not write it, so its next open still sees a new day.
struct FailedOpen {
    const char* name;
    int template_version;
    const char* setup;  // run on the ledger before the open
    // Also the default answer for every question the host is asked during the switch.
    bool answer;        // to the conversion question, when asked
};

class FailedOpenTest : public ConnectionTest, public ::testing::WithParamInterface<FailedOpen> {};

TEST_P(FailedOpenTest, LeavesTheLedgersIniAlone) {
    const FailedOpen& c = GetParam();
    open_first();
    // GenTo is in the past and BalFrom is set, so a later good open can show that the new-day
    // handling still happens.
    const QByteArray ini = "[main]\nGenTo=20000101\nRebalNeeded=0\nBalFrom=20230101\nBalAt=20231231\n";
    const QString path = other_ledger("failing", c.template_version, {QString::fromLatin1(c.setup)}, ini);
    host.set_default_answer(c.answer);
    EXPECT_FALSE(switch_to(path));
    EXPECT_TRUE(core().db_ini_path.isEmpty());
    EXPECT_TRUE(core().current_path.isEmpty());
    EXPECT_FALSE(database_open(core()));
    // The close that follows a failed switch must not write the failing ledger's ini, which must
    // stay byte for byte as written.
    close_database(core());
    EXPECT_EQ(read_file(folder + "failing/mintordb.ini"), ini);

    // mended, the ledger opens on a new day as it would have
    other_ledger("failing", 37, {}, read_file(folder + "failing/mintordb.ini"));
    restart_core();
    core().database_path = path;
    host.clear();
    ASSERT_TRUE(open_at_start(core())) << host.messages().join(" | ").toStdString();
    EXPECT_TRUE(core().run.rebal_needed);
    // rebal_needed comes from the past GenTo, and from_int comes from BalFrom=20230101.
    EXPECT_EQ(core().run.from_int, 20230101);
}

// A newer version (38 on a 37 template), a declined conversion, and an accepted conversion on a
// ledger with an extra pmid 4 row. Each case's name field becomes its test name.
INSTANTIATE_TEST_SUITE_P(
    Opens, FailedOpenTest,
    ::testing::Values(FailedOpen{"NewerVersion", 37, "update param set pmint = 38 where pmid = 1", true},
                      FailedOpen{"ConversionDeclined", 34, "update param set pmint = 33 where pmid = 1", false},
                      FailedOpen{"ConversionFailed", 34, "insert into param (pmid, pmstr, pmint) values (4, 'x', 0)",
                                 true}),
    [](const ::testing::TestParamInfo<FailedOpen>& i) { return std::string(i.param.name); });

}  // namespace
