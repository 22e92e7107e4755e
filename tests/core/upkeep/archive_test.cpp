// The archive on a random ledger of three years: the period's figures are the same before
// and after, nothing is brought forward by postings any more, a foreign account carries its
// balance and its value, and the archive copy opens frozen. Then each refusal, and a copy
// that fails, leaving the working ledger as it was.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSqlQuery>
#include <functional>

#include "core/balances/rebalance.h"
#include "core/balances/straddle.h"
#include "core/db/connection.h"
#include "core/db/runstate.h"
#include "core/db/sql.h"
#include "core/maintenance/txn_delete.h"
#include "core/posting/txn_write.h"
#include "core/db/config.h"
#include "qwellib/text.h"
#include "core/store/txnrows.h"
#include "core/upkeep/archive.h"
#include "support/random_ledger.h"
#include "core/db/dbstatus.h"
#include "core/store/accounts.h"
#include "core/db/transactions.h"
#include "support/ledger_fixture.h"

namespace {

using qwel::Date;

// The three movtg figures kept for one key, read by figures() from the columns of the same names.
struct Figures {
    qint64 pdbfd = 0, prepdnet = 0, pdcfd = 0;
};
using FigureMap = QMap<QString, Figures>;  // "accid ccy amtval"

// Fixture: an opened ledger with GBP as base currency, a default pot account and category washing
// on, since archive refuses without the pot or the washing (see the NoDefaultPot and WashOff
// cases). It also writes a file at options.executable and npad.txt into the folder, which the
// first test expects to find copied into the archive folder.
class Archive : public testing_support::LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        open_ledger();
        sql("insert into ccy (id, \"NAME\", base) values ('GBP', 'Pound', 1)");
        mintor::check_base_ccy(core());
        pot = add_acc(6, "Default pot");
        core().settings.default_pot_id = pot;
        core().run.wash_ctgies = true;
        options.executable = folder + "mintor";
        QFile exe(options.executable);
        ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
        exe.write("the program");
        exe.close();
        QFile npad(folder + "npad.txt");
        ASSERT_TRUE(npad.open(QIODevice::WriteOnly));
        npad.write("notes");
        npad.close();
    }

    // A random ledger from 2022 to 2024, with no transaction on both sides of 2023-12-31.
    void random_years() {
        // Seed 5 makes the ledger the same on every run; 3 * 365 days from 2022-01-01 spans the
        // three years.
        testing_support::RandomLedger gen(core(), host, 5);
        gen.set_days(20220101, 3 * 365);
        gen.setup();
        gen.run(400);
        // Archive refuses while a transaction straddles the cut-off (see CancelledStraddler).
        // While find_straddle returns an id above 0, that transaction is read, its posting date is
        // cleared, its postings are deleted and it is saved again. The loop ends when no straddler
        // is left.
        for (int id; (id = mintor::find_straddle(core(), {2023, 12, 31}, mintor::StraddleSide::Later, true)) > 0;) {
            mintor::TTxn t;
            ASSERT_TRUE(mintor::read_txn(core(), id, t));
            t.date2 = Date{};
            ASSERT_TRUE(mintor::delete_txn_pstgs(core(), id));
            ASSERT_TRUE(mintor::save_txn(core(), t));
        }
        // Gives the first USD account of type2 1 a nonzero opening balance and value, so the
        // carry-forward of a foreign account is checked on real figures. A type2 3 account gets an
        // opening balance so the later "categories start at 0" check can fail.
        sql("update account set bfdbal = 250000, bfdval = 200000 where id = (select min(id) from account where ccy = 'USD' and type2 = 1)");
        sql("update account set bfdbal = 1000 where id = (select min(id) from account where type2 = 3)");
        // Commits the generated ledger and these updates before the archive runs.
        mintor::commit_work(core());
    }
    // Sets the period and rebalances so that movtg holds figures for it; a failed rebalance stops
    // the test with the host's messages.
    void period(Date from, Date to) {
        mintor::set_period(core(), from, to);
        ASSERT_TRUE(mintor::rebalance(core())) << host.messages().join(" | ").toStdString();
    }
    // Keys look like "12 USD A": account id, trimmed currency and the amtval letter. Amount and
    // value rows of one account stay apart.
    FigureMap figures() {
        FigureMap m;
        QSqlQuery q = mintor::open_query(core(), "select accid, ccy, amtval, pdbfd, prepdnet, pdcfd from movtg");
        while (q.next())
            m.insert(q.value(0).toString() + " " + q.value(1).toString().trimmed() + " " + q.value(2).toString(),
                     {q.value(3).toLongLong(), q.value(4).toLongLong(), q.value(5).toLongLong()});
        return m;
    }
    // Clears the host first so that said() and messages() see only this run.
    bool run_archive() {
        host.clear();
        return mintor::archive(core(), options);
    }
    // The archive folder is named after the day before From: From 2024-01-01 gives 2023-12-31.
    QString archive_dir() { return folder + "archive/2023-12-31/"; }

    int add_acc(int type2, const QString& name) {
        mintor::Tacc a;
        a.type2 = type2;
        mintor::init_acc(core(), a);
        a.name = name;
        EXPECT_TRUE(mintor::insert_acc(core(), a));
        return a.id;
    }

    int pot = 0;
    mintor::ArchiveOptions options;
};

// Archives up to 2023-12-31 and checks both ledgers. The working one keeps each carried-forward
// figure and no longer has anything before the period. The copy opens frozen, ends on the cut-off
// and holds every transaction counted before the run.
TEST_F(Archive, CarriesTheBalancesForwardAndMakesAFrozenCopy) {
    random_years();
    period({2024, 1, 1}, {2024, 12, 31});
    const FigureMap before = figures();
    const qint64 txns = sql_int("select count(*) from txn");
    const int usd = int(sql_int("select min(id) from account where ccy = 'USD' and type2 = 1"));
    // Amount and value of the USD account are taken before archiving; they become its opening
    // balance and value afterwards.
    const Figures usd_a = before.value(QString::number(usd) + " USD A"), usd_v = before.value(QString::number(usd) + " USD V");
    // Both must be nonzero, or the comparisons below would pass on empty figures.
    ASSERT_NE(usd_a.pdbfd, 0);
    ASSERT_NE(usd_v.pdbfd, 0);

    // Answers yes to every question, the purge included.
    host.set_default_answer(true);
    ASSERT_TRUE(run_archive()) << host.messages().join(" | ").toStdString();
    EXPECT_TRUE(host.said("Archive complete - now running Database Repair for some final housekeeping"));
    EXPECT_TRUE(host.questions().contains("Archive - Have you run Database Healthcheck ?"));
    EXPECT_TRUE(host.questions().contains("Archive - all transactions before period start date 2024-01-01 will be archived (last chance) - ok ?"));

    // the working ledger: starts on From, nothing dated before it, the same figures
    EXPECT_EQ(qwel::date_to_int(core().params.start_date), 20240101);
    EXPECT_EQ(qwel::date_to_int(core().params.end_date), 0);
    EXPECT_FALSE(core().settings.db_frozen);
    EXPECT_EQ(sql_int("select count(*) from txn where txndate < 20240101"), 0);
    EXPECT_EQ(sql_int("select count(*) from pstg where pstgdate < 20240101"), 0);
    EXPECT_LT(sql_int("select count(*) from txn"), txns);
    EXPECT_TRUE(core().view.dbstartlbl2.startsWith("Earlier records (ie to 2023-12-31) have been archived"));
    const FigureMap after = figures();
    // Every carried-forward figure is unchanged. A key whose figure was 0 may have no movtg row
    // afterwards, and is skipped.
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (it.value().pdcfd == 0 && !after.contains(it.key())) continue;
        EXPECT_EQ(after.value(it.key()).pdcfd, it.value().pdcfd) << it.key().toStdString();
    }
    // Nothing dated before the period is left, so no key has a pre-period net.
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        EXPECT_EQ(it.value().prepdnet, 0) << it.key().toStdString();
    EXPECT_EQ(sql_int("select bfdbal from account where id = " + QString::number(usd)), usd_a.pdbfd);
    EXPECT_EQ(sql_int("select bfdval from account where id = " + QString::number(usd)), usd_v.pdbfd);
    EXPECT_EQ(sql_int("select count(*) from account where type2 = 3 and bfdbal <> 0"), 0) << "categories start at 0";

    // the archive: the installation, its ledger ending on the cut-off and frozen
    for (const char* f : {"mintor", "npad.txt", "data/mintor.fdb", "data/mintordb.ini"})
        EXPECT_TRUE(QFile::exists(archive_dir() + f)) << f;
    EXPECT_GE(mintor::find_recent(core(), archive_dir() + "data/mintor.fdb"), 0);
    // Opens the copy as a separate Core rooted at the archive folder. Its end date, frozen flag,
    // label and transaction count are read from the copy itself, not from the working ledger.
    mintor::Core copy(archive_dir());
    copy.program = core().program;
    copy.database_path = archive_dir() + "data/mintor.fdb";
    host.clear();
    ASSERT_TRUE(mintor::open_database(copy)) << host.messages().join(" | ").toStdString();
    EXPECT_TRUE(copy.settings.db_frozen);
    EXPECT_EQ(qwel::date_to_int(copy.params.end_date), 20231231);
    EXPECT_EQ(copy.view.dbendlbl2, "This database is an archive");
    EXPECT_TRUE(host.said("This database is an archive, you must not make changes to it"));
    EXPECT_EQ(mintor::query_int64(copy, "select count(*) from txn"), txns);
    mintor::close_database(copy);

    // the same From again: the folder is there
    host.clear();
    // A second run with the same From is refused because its folder already exists.
    EXPECT_FALSE(run_archive());
    EXPECT_TRUE(host.said("Cannot archive - folder already exists " + archive_dir()));
}

// The first two questions get yes and the third, the purge, gets no. The copy is made and the
// start date moves to From, but every transaction stays in the working ledger.
TEST_F(Archive, DeclinedPurgeKeepsEverythingButMovesTheStart) {
    random_years();
    period({2024, 1, 1}, {2024, 12, 31});
    const qint64 txns = sql_int("select count(*) from txn");
    host.answer_yes(2);
    host.answer_no();  // no purge
    ASSERT_TRUE(run_archive());
    EXPECT_EQ(sql_int("select count(*) from txn"), txns);
    EXPECT_EQ(qwel::date_to_int(core().params.start_date), 20240101);
    EXPECT_TRUE(QFile::exists(archive_dir() + "data/mintor.fdb"));
}

// The copy hook fails for the .fdb file and uses copy_to_archive for every other file. The run
// must end with the database open again. The transaction count, both dates, param pmid 3 and the
// frozen flag must be as before, and the archive folder must be gone. With options.copy cleared
// the same archive then succeeds.
TEST_F(Archive, AFailedCopyLeavesTheWorkingLedgerAsItWas) {
    random_years();
    period({2024, 1, 1}, {2024, 12, 31});
    const qint64 txns = sql_int("select count(*) from txn");
    options.copy = [](const QString& file, const QString& folder) {
        if (file.endsWith(".fdb")) {
            qwel::show_msg("File " + qwel::dquote(file) + "\r" + "... failed to archive");
            return false;
        }
        return mintor::copy_to_archive(file, folder);
    };
    host.answer_yes(2);
    EXPECT_FALSE(run_archive());
    EXPECT_TRUE(host.said_containing("... failed to archive"));
    ASSERT_TRUE(mintor::database_open(core())) << "reopened";
    EXPECT_EQ(sql_int("select count(*) from txn"), txns);
    EXPECT_EQ(qwel::date_to_int(core().params.start_date), 0);
    EXPECT_EQ(qwel::date_to_int(core().params.end_date), 0);
    EXPECT_EQ(sql_int("select pmint from param where pmid = 3"), 0);
    EXPECT_FALSE(core().settings.db_frozen);
    EXPECT_FALSE(QDir(archive_dir()).exists()) << "no half archive left behind";
    // and it can be archived after all
    options.copy = nullptr;
    host.set_default_answer(true);
    EXPECT_TRUE(run_archive());
}

// Forward declaration, so that Refusal's set_up can take the fixture by reference.
class ArchiveRefusal;

// One refusal case: its test name, a step that creates the cause on the fixture, and the words the
// host must be told.
struct Refusal {
    const char* name;
    std::function<void(ArchiveRefusal&)> set_up;
    const char* words;
};

// Makes core() and sql() public so the lambdas in kRefusals, which are outside the class, can call
// them.
class ArchiveRefusal : public Archive, public ::testing::WithParamInterface<Refusal> {
public:
    using Archive::core;
    using Archive::sql;
    // Saves a transfer dated 2023-12-30 with posting date 2024-01-02, so it straddles the cut-off;
    // cancelled selects whether it is cancelled.
    void add_straddler(bool cancelled) {
        mintor::TTxn t;
        mintor::init_txn(core(), t);
        t.type = 'C';
        t.accid1 = add_acc(1, "A");
        t.accid2 = add_acc(1, "B");
        t.amt = 100;
        t.txndate = {2023, 12, 30};
        t.actualtxndate = t.txndate;
        t.date2 = {2024, 1, 2};
        t.cancelled = cancelled;
        ASSERT_TRUE(mintor::save_txn(core(), t));
    }
};

// The period is set and the rebalance flag cleared first, so only the case's own set_up can cause
// the refusal. Every case must then leave the database open with the same transaction count and no
// archive folder.
TEST_P(ArchiveRefusal, SaysWhyAndChangesNothing) {
    mintor::set_period(core(), {2024, 1, 1}, {2024, 12, 31});
    mintor::set_rebalance_needed(core(), false);
    GetParam().set_up(*this);
    const qint64 txns = sql_int("select count(*) from txn");
    host.set_default_answer(true);
    EXPECT_FALSE(run_archive());
    EXPECT_TRUE(host.said(GetParam().words)) << host.messages().join(" | ").toStdString();
    EXPECT_TRUE(mintor::database_open(core()));
    EXPECT_EQ(sql_int("select count(*) from txn"), txns);
    EXPECT_FALSE(QDir(archive_dir()).exists());
}

// A cancelled straddler still blocks the archive. A From equal to the database start date is
// refused, as is a database whose end date is set. Both a missing pot (id -1) and washing off give
// the same words.
const Refusal kRefusals[] = {
    {"Frozen", [](ArchiveRefusal& t) { t.core().settings.db_frozen = true; }, "Cannot archive, database is frozen"},
    {"AnArchive", [](ArchiveRefusal& t) { t.core().params.end_date = {2023, 12, 31}; }, "Cannot archive - this database is an archive"},
    {"NoFrom", [](ArchiveRefusal& t) { mintor::set_period(t.core(), {}, {2024, 12, 31}); mintor::set_rebalance_needed(t.core(), false); },
     "Cannot archive - the period has no start date (From)"},
    {"FromNotAfterStart", [](ArchiveRefusal& t) { t.core().params.start_date = {2024, 1, 1}; },
     "Cannot archive - period start 2024-01-01 is not after the database start date 2024-01-01"},
    {"RebalanceNeeded", [](ArchiveRefusal& t) { mintor::set_rebalance_needed(t.core(), true); }, "Rebalance needed"},
    {"CancelledStraddler", [](ArchiveRefusal& t) { t.add_straddler(true); mintor::set_rebalance_needed(t.core(), false); },
     "Transaction #1 (displayed) straddles 2023-12-31 and a later date\r(use Edit|Unstraddle to resolve this)"},
    {"NoDefaultPot", [](ArchiveRefusal& t) { t.core().settings.default_pot_id = -1; }, "Cannot archive - need auto-wash of Category balances"},
    {"WashOff", [](ArchiveRefusal& t) { t.core().run.wash_ctgies = false; }, "Cannot archive - need auto-wash of Category balances"},
};

// Each instantiation takes its Refusal name as the test name.
INSTANTIATE_TEST_SUITE_P(Table, ArchiveRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
