// The ledger-change notification and the automatic rebalance on a real ledger: one notification
// per operation, sent from the event loop after the commit and never from an operation's own
// process_events; the settling step's rebalance (with the setting on) before the windows hear;
// the 2 s and refused-rebalance rules that leave " Rebalance needed" on show; and the setting
// kept in mintordb.ini, off for a ledger whose ini does not name it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include "core/balances/auto_rebalance.h"
#include "core/balances/rebalance.h"
#include "core/db/config.h"
#include "core/db/ledger_events.h"
#include "core/db/transactions.h"
#include "core/posting/txn_write.h"
#include "qwellib/inifile.h"
#include "support/posting_fixture.h"

using namespace mintor;

namespace {

// An event loop's turn, as when an operation is over.
void turn_event_loop() {
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
}

class LedgerEventsTest : public posting_testing::PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        QObject::connect(&core().events(), &LedgerEvents::ledger_changed, [this] {
            ++heard;
            rebal_needed_when_heard = core().run.rebal_needed;
        });
        install_auto_rebalance(core());
        core().settings.default_pot_id = savings;  // the rebalance washes the categories into it
        commit_work(core());
        ASSERT_TRUE(rebalance(core())) << host.messages().join(" | ").toStdString();
        turn_event_loop();
        heard = 0;
    }
    // A payment saved as the input form saves it: the operation, then its commit.
    int pay(qint64 amt) {
        TTxn t = txn('P', bank, shop, food, amt);
        EXPECT_TRUE(save_txn(core(), t));
        commit_work(core());
        return t.id;
    }
    qint64 bank_balance() {
        return sql_int("select pdbfd + pdpayts + pdrcpts + pdtfrs from movtg where accid = " + QString::number(bank) +
                       " and ccy = 'GBP' and amtval = 'A'");
    }
    int heard = 0;
    bool rebal_needed_when_heard = false;
};

TEST_F(LedgerEventsTest, OneNotificationPerOperationFromTheEventLoopAfterItsCommit) {
    TTxn t = txn('P', bank, shop, food, 500);
    ASSERT_TRUE(save_txn(core(), t));
    commit_work(core());
    commit_work(core());  // an operation may commit more than once
    EXPECT_TRUE(core().events().pending());
    QCoreApplication::processEvents();  // what an operation calls while it works
    EXPECT_EQ(heard, 0) << "nothing is told half-way through an operation";
    turn_event_loop();
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(core().events().pending());
    turn_event_loop();
    EXPECT_EQ(heard, 1) << "once";

    // what a window commits while it refreshes is part of the same notification
    QObject::connect(&core().events(), &LedgerEvents::ledger_changed, [this] { commit_work(core()); });
    pay(100);
    turn_event_loop();
    turn_event_loop();
    EXPECT_EQ(heard, 2);
}

TEST_F(LedgerEventsTest, WithTheSettingOnTheFiguresAreRebuiltBeforeTheWindowsHear) {
    core().settings.auto_rebalance = true;
    const qint64 before = bank_balance();
    pay(1234);
    EXPECT_TRUE(core().run.rebal_needed);
    turn_event_loop();
    ASSERT_EQ(heard, 1);
    EXPECT_FALSE(rebal_needed_when_heard);
    EXPECT_FALSE(core().run.rebal_needed);
    EXPECT_NE(core().view.panel3_caption, " Rebalance needed");
    EXPECT_EQ(bank_balance(), before - 1234);
    EXPECT_GE(core().run.last_rebal_ms, 0);
}

TEST_F(LedgerEventsTest, WithTheSettingOffRebalanceNeededShowsAsBefore) {
    ASSERT_FALSE(core().settings.auto_rebalance) << "off unless the ledger's ini says otherwise";
    const qint64 before = bank_balance();
    pay(1234);
    turn_event_loop();
    EXPECT_EQ(heard, 1) << "the windows hear of every change, the setting on or off";
    EXPECT_TRUE(rebal_needed_when_heard);
    EXPECT_EQ(core().view.panel3_caption, " Rebalance needed");
    EXPECT_EQ(bank_balance(), before) << "the figures wait for \"Rebalance now\"";
}

TEST_F(LedgerEventsTest, ASlowOrRefusedLastRebalanceLeavesRebalanceNeededOnShow) {
    core().settings.auto_rebalance = true;
    struct {
        qint64 ms;
        bool ok;
        bool rebalances;
    } cases[] = {{kAutoRebalanceLimitMs, true, true}, {kAutoRebalanceLimitMs + 1, true, false}, {10, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ms);
        ASSERT_TRUE(rebalance(core()));
        core().run.last_rebal_ms = c.ms;
        core().run.last_rebal_ok = c.ok;
        pay(100);
        turn_event_loop();
        EXPECT_EQ(core().run.rebal_needed, !c.rebalances);
        EXPECT_EQ(core().view.panel3_caption == " Rebalance needed", !c.rebalances);
    }
    // a rebalance left needed from before is not one this operation asked for
    core().settings.auto_rebalance = false;
    core().run.last_rebal_ok = true;
    core().run.last_rebal_ms = 0;
    pay(100);
    turn_event_loop();
    ASSERT_TRUE(core().run.rebal_needed);
    core().settings.auto_rebalance = true;
    commit_work(core());  // an operation that set nothing needing new figures
    turn_event_loop();
    EXPECT_TRUE(core().run.rebal_needed);
}

TEST_F(LedgerEventsTest, TheSettingIsKeptInTheLedgersIni) {
    core().db_ini_path = folder + "mintordb.ini";
    core().settings.auto_rebalance = true;
    save_db_ini(core());
    qwel::IniFile ini(core().db_ini_path);
    ini.load();
    EXPECT_EQ(ini.read_string(QStringLiteral("main"), QStringLiteral("AutoRebalance"), QString()), "1");
    core().settings.auto_rebalance = false;
    read_db_ini(core());
    EXPECT_TRUE(core().settings.auto_rebalance);
    ini.delete_key(QStringLiteral("main"), QStringLiteral("AutoRebalance"));
    ini.save();
    read_db_ini(core());
    EXPECT_FALSE(core().settings.auto_rebalance) << "a ledger whose ini does not name it";
}

}  // namespace
