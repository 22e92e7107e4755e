// The healthcheck on a small ledger with one fault seeded per case: each finding is logged
// with its words and class; a check writes nothing but the link stamps; a repair fixes what
// is for auto-repair and housekeeping and leaves what is for manual repair. Then a clean
// random ledger, and the invariants after a repair.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "core/db/runstate.h"
#include "core/db/transactions.h"
#include "core/posting/txn_write.h"
#include "core/upkeep/healthcheck.h"
#include "support/posting_fixture.h"
#include "support/random_ledger.h"

using mintor::FindingClass;
using mintor::TTxn;
using mintor::HealthResult;

namespace {

// Fixture on the posting ledger: a payment, a receipt, a transfer and a cancelled payment, all
// posted. The payment's bank posting is marked reconciled so repairs that post again can be
// checked to keep reconcode 1. The host is then cleared and answers yes to every question.
class Healthcheck : public posting_testing::PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        // a payment, a receipt, a transfer and a cancelled payment, all posted
        pay = save(txn('P', bank, shop, food, 1234));
        rec = save(txn('R', bank, employer, salary, 5000));
        tfr = save(txn('C', bank, cash, 0, 700));
        TTxn c = txn('P', bank, shop, food, 300);
        c.cancelled = true;
        cancelled = save(c);
        sql("update pstg set reconcode = 1 where txnid = " + n(pay) + " and objid = " + n(bank));
        host.clear();
        host.set_default_answer(true);
    }
    // Returns the id save_txn gave to the copy; EXPECT rather than ASSERT because the helper
    // returns a value.
    int save(TTxn t) {
        EXPECT_TRUE(mintor::save_txn(core(), t));
        return t.id;
    }
    static QString n(qint64 v) { return QString::number(v); }

    QStringList check() { return run(false); }
    QStringList repair() { return run(true); }
    // full_scan and confirmed are set so the run asks nothing. The outcome is left in result for
    // the test and the log lines are returned.
    QStringList run(bool fix) {
        mintor::HealthRun r;
        r.full_scan = true;
        r.confirmed = true;
        result = fix ? mintor::repair_db(core(), r) : mintor::healthcheck(core(), r);
        return r.log.lines();
    }
    // Stays Abandoned until a run sets it.
    HealthResult result = HealthResult::Abandoned;
    int pay = 0, rec = 0, tfr = 0, cancelled = 0;
};

// Auto-repair errors read "(for auto-repair)" from a check and "(repaired)" from a repair.
QString error_auto(bool fix, const QString& f) {
    return QStringLiteral("Error ") + (fix ? QStringLiteral("(repaired) : ") : QStringLiteral("(for auto-repair) : ")) + f;
}

TEST_F(Healthcheck, CleanLedgerHasNoFindings) {
    const QStringList log = check();
    EXPECT_EQ(result, HealthResult::Clean) << log.join("\n").toStdString();
    EXPECT_EQ(log.value(0), "Database " + ledger_path);
    EXPECT_TRUE(log.contains("Healthcheck (no repair) at " + log.value(1).mid(27))) << log.value(1).toStdString();
    EXPECT_TRUE(log.contains("TXN : 4 record(s)"));
    EXPECT_TRUE(log.contains("1 Payment(s) 12.34"));  // the cancelled one does not count
    EXPECT_TRUE(log.contains("1 Receipt(s) 50.00"));
    EXPECT_TRUE(log.contains("1 Transfer(s) 0.00"));
    EXPECT_TRUE(log.contains(" CPTYCTGY : 2 record(s)"));
    EXPECT_TRUE(log.contains("CptyCtgy scan complete"));
    EXPECT_TRUE(log.filter("Scan completed at ").size() == 1);
    // the log file beside the ledger
    QDir logs(folder + "data/Healthchecks");
    const QStringList runs = logs.entryList(QStringList{"HCHK*"}, QDir::Dirs);
    ASSERT_EQ(runs.size(), 1);
    QFile f(logs.filePath(runs[0] + "/HCHK.TXT"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()).split('\n').size(), log.size() + 1);
}

// A shop-fees link that no transaction uses is housekeeping. A check reports it and keeps it; a
// repair deletes it and keeps the 2 links in use; the next check no longer reports it.
TEST_F(Healthcheck, UnusedLinkIsRemovedByTheRepair) {
    sql("insert into cptyctgy (cptyid, ctgyid, purchsale) values (" + n(shop) + ", " + n(fees) + ", 'P')");
    const QString line = "Cpty-Ctgy has no txns " + n(shop) + "-" + n(fees) + "-P";
    EXPECT_TRUE(check().contains("Housekeeping (for auto-repair) : " + line));
    EXPECT_EQ(sql_int("select count(*) from cptyctgy where ctgyid = " + n(fees)), 1) << "a check removes nothing";
    EXPECT_TRUE(repair().contains("Housekeeping (repaired) : " + line));
    EXPECT_EQ(sql_int("select count(*) from cptyctgy where ctgyid = " + n(fees)), 0);
    EXPECT_EQ(sql_int("select count(*) from cptyctgy"), 2) << "the links in use stay";
    EXPECT_EQ(check().filter("Cpty-Ctgy has no txns").size(), 0);
}

// Answer 2 picks "Choose", and the five letters then answer the scan questions in turn, Y to "Skip
// TXN scan?". With the TXN scan skipped, the unused link is not reported.
TEST_F(Healthcheck, ChooseSkippingTheTxnScanLeavesLinksAlone) {
    sql("insert into cptyctgy (cptyid, ctgyid, purchsale) values (" + n(shop) + ", " + n(fees) + ", 'P')");
    host.clear_answers();
    host.answer(2);  // "Choose"
    for (char a : {'N', 'Y', 'N', 'N', 'N'}) host.answer(a);  // run all but TXN
    mintor::HealthRun r;
    mintor::healthcheck(core(), r);
    EXPECT_FALSE(r.log.lines().join("\n").contains("Cpty-Ctgy has no txns"));
    EXPECT_FALSE(r.log.lines().contains("TXN : 4 record(s)"));
    EXPECT_TRUE(host.questions().contains("Skip TXN scan?"));
}

// Answer 0 to the first question abandons the run before anything is logged.
TEST_F(Healthcheck, CancelAtTheFirstQuestionAbandons) {
    host.clear_answers();
    host.answer(0);
    mintor::HealthRun r;
    EXPECT_EQ(mintor::healthcheck(core(), r), HealthResult::Abandoned);
    EXPECT_TRUE(host.said("Healthcheck abandoned"));
    EXPECT_TRUE(r.log.lines().isEmpty());
}

// A close date of 0 on every account gives one finding per account. With max_lines 9 the log fills
// before the TXN scan, so the run ends Aborted with one "Scan aborted at" line and no TXN count.
TEST_F(Healthcheck, AFullLogAbandonsTheScan) {
    sql("update account set closedate = 0");
    mintor::HealthRun r;
    r.full_scan = true;
    r.log.max_lines = 9;
    EXPECT_EQ(mintor::healthcheck(core(), r), HealthResult::Aborted);
    EXPECT_TRUE(host.said("Scan abandoned - error limit reached "));
    EXPECT_TRUE(r.log.lines().filter("Scan aborted at ").size() == 1);
    EXPECT_FALSE(r.log.lines().contains("TXN : 4 record(s)"));
}

// A frozen database is refused before any question. Once unfrozen, an unconfirmed run asks "OK to
// Repair now?", and a no also abandons it.
TEST_F(Healthcheck, RepairIsRefusedWhileFrozenAndAsksFirst) {
    core().settings.db_frozen = true;
    mintor::HealthRun r;
    EXPECT_EQ(mintor::repair_db(core(), r), HealthResult::Abandoned);
    EXPECT_TRUE(host.said("Cannot repair database, database is frozen"));
    core().settings.db_frozen = false;
    host.clear_answers();
    host.answer_no();
    EXPECT_EQ(mintor::repair_db(core(), r), HealthResult::Abandoned);
    EXPECT_TRUE(host.questions().contains("OK to Repair now?"));
}

// --- one seeded fault per case --------------------------------------------------------------

class SeededFault;

// seed damages the fixture ledger, and finding builds the expected text after seeding, so it can
// use ids such as extra that the seed created. repaired holds optional checks run after the
// repair, beyond the line disappearing.
struct FaultCase {
    const char* name;
    std::function<void(SeededFault&)> seed;
    // the finding as logged (without the "Error ..." part): built from the fixture's ids
    std::function<QString(SeededFault&)> finding;
    FindingClass cls;
    // after a repair: the fault is gone (auto, housekeeping) or still there (manual)
    std::function<void(SeededFault&)> repaired = nullptr;
};

// The using declarations make protected members public for the table's lambdas. The id_ accessors
// return references to the fixture's ids, and extra holds an id a seed creates.
class SeededFault : public Healthcheck, public ::testing::WithParamInterface<FaultCase> {
public:
    using Healthcheck::n;
    using Healthcheck::sql;
    using Healthcheck::sql_int;
    using Healthcheck::core;
    using Healthcheck::add_acc;
    int& id_pay() { return pay; }
    int& id_rec() { return rec; }
    int& id_tfr() { return tfr; }
    int extra = 0;
};

// Manual-repair and information lines read the same from a check and from a repair; only
// auto-repair and housekeeping lines change.
QString line_for(FindingClass cls, bool fix, const QString& finding) {
    switch (cls) {
    case FindingClass::AutoRepair: return error_auto(fix, finding);
    case FindingClass::ManualRepair: return "Error (for manual repair) : " + finding;
    case FindingClass::Housekeeping:
        return "Housekeeping " + (fix ? QStringLiteral("(repaired) : ") : QStringLiteral("(for auto-repair) : ")) + finding;
    case FindingClass::Information: return "Info : " + finding;
    }
    return QString();
}

// A check reports the line and a second check reports it again, so a check does not repair. A
// repair logs the fix, and a check after it finds auto-repair and housekeeping faults gone and
// manual-repair and information ones still there.
TEST_P(SeededFault, IsReportedAndRepairedAsItsClassSays) {
    const FaultCase& c = GetParam();
    c.seed(*this);
    const QString finding = c.finding(*this);
    const QStringList checked = check();
    ASSERT_TRUE(checked.contains(line_for(c.cls, false, finding))) << finding.toStdString() << "\n"
                                                                   << checked.join("\n").toStdString();
    // An information case alone is not held to the Findings result.
    if (c.cls != FindingClass::Information) {
        EXPECT_EQ(result, HealthResult::Findings);
    }
    // a check changes nothing: the same finding again
    EXPECT_TRUE(check().contains(line_for(c.cls, false, finding)));

    const QStringList fixed = repair();
    EXPECT_TRUE(fixed.contains(line_for(c.cls, true, finding))) << fixed.join("\n").toStdString();
    const QStringList after = check();
    const bool stays = c.cls == FindingClass::ManualRepair || c.cls == FindingClass::Information;
    EXPECT_EQ(after.contains(line_for(c.cls, false, finding)), stays) << after.join("\n").toStdString();
    if (c.repaired) c.repaired(*this);
}

using H = Healthcheck;
using S = SeededFault;

// Cases are grouped by the scan that finds them: accounts, the two transaction passes, postings
// and repeaters. Ids come from the fixture or from extra; Posting findings name txnid-objid, and
// amounts show in hundredths, so 1 shows as 0.01.
const FaultCase kFaults[] = {
    // ACCS
    {"ObsoleteGroupCode",
     [](S& t) { t.extra = t.add_acc(10, "Old group"); t.sql("update account set type2 = 7 where id = " + S::n(t.extra)); },
     [](S& t) { return "Obj " + S::n(t.extra) + " type 7 invalid account type "; }, FindingClass::AutoRepair,
     [](S& t) { EXPECT_EQ(t.sql_int("select type2 * 10 + isgrp from account where id = " + S::n(t.extra)), 101); }},
    {"UnknownAccountType", [](S& t) { t.sql("update account set type2 = 5 where id = " + S::n(t.fees)); },
     [](S& t) { return "Obj " + S::n(t.fees) + " type 5 invalid account type "; }, FindingClass::ManualRepair},
    {"BlankName", [](S& t) { t.sql("update account set name = '' where id = " + S::n(t.fees)); },
     [](S& t) { return "Obj " + S::n(t.fees) + " type 3 account name blank"; }, FindingClass::ManualRepair},
    {"CloseDateZero", [](S& t) { t.sql("update account set closedate = 0 where id = " + S::n(t.cash)); },
     [](S& t) { return "Obj " + S::n(t.cash) + " type 1 setting close date to 9999999 ..."; }, FindingClass::AutoRepair,
     [](S& t) { EXPECT_EQ(t.sql_int("select closedate from account where id = " + S::n(t.cash)), 99999999); }},
    {"CategoryInForeignCurrency", [](S& t) { t.sql("update account set ccy = 'USD' where id = " + S::n(t.fees)); },
     [](S& t) { return "Obj " + S::n(t.fees) + " type 3 account currency USD not base ccy"; }, FindingClass::AutoRepair,
     [](S& t) { EXPECT_EQ(t.sql_int("select count(*) from account where ccy = 'GBP' and id = " + S::n(t.fees)), 1); }},
    {"MemberOfMissingGroup", [](S& t) { t.sql("update account set grpid = 99999 where id = " + S::n(t.fees)); },
     [](S& t) { return "Obj " + S::n(t.fees) + " type 3 Acc/Grp invalid acctype combi"; }, FindingClass::ManualRepair},
    {"GroupCurrencyMismatch",
     [](S& t) {
         // The USD bank is put into a new group of type 8, which the finding reports as a
         // currency/group mismatch. reset_paths is cleared first so the repair's setting of it can
         // be seen.
         t.extra = t.add_acc(8, "Banks");
         t.sql("update account set grpid = " + S::n(t.extra) + " where id = " + S::n(t.usd_bank));
         t.core().settings.reset_paths = false;
     },
     [](S& t) { return "Obj " + S::n(t.usd_bank) + " type 1 account currency/group mismatch"; }, FindingClass::AutoRepair,
     [](S& t) {
         // The repair takes the account out of the group and leaves paths and rebalance flagged.
         EXPECT_EQ(t.sql_int("select grpid from account where id = " + S::n(t.usd_bank)), 0);
         EXPECT_TRUE(t.core().settings.reset_paths) << "paths and group totals are rebuilt at the next rebalance";
         EXPECT_TRUE(t.core().run.rebal_needed);
     }},
    {"GroupOpenedTooLate",
     [](S& t) {
         // The group opens on 2024-02-01 but its member fees on 2024-01-01; the repair moves the
         // group's open date back to the member's.
         t.extra = t.add_acc(10, "Spending");
         t.sql("update account set opendate = 20240201 where id = " + S::n(t.extra));
         t.sql("update account set opendate = 20240101, grpid = " + S::n(t.extra) + " where id = " + S::n(t.fees));
     },
     [](S& t) { return "Obj " + S::n(t.fees) + " type 3  Group " + S::n(t.extra) + " \"Spending\" opened too late for Account / Sub-Group \"Fees\""; },
     FindingClass::AutoRepair,
     [](S& t) { EXPECT_EQ(t.sql_int("select opendate from account where id = " + S::n(t.extra)), 20240101); }},
    {"CounterpartyWithoutItsAccount", [](S& t) { t.sql("update account set accwith = " + S::n(t.shop) + " where id = " + S::n(t.cash)); },
     [](S& t) { return "Obj " + S::n(t.cash) + " type 1 1st/only ExtAcc for this Cpty not set"; }, FindingClass::AutoRepair,
     [](S& t) { EXPECT_EQ(t.sql_int("select accwith from account where id = " + S::n(t.shop)), t.cash); }},
    // TXN pass 1
    {"PostingDateOnInternalTransfer",
     [](S& t) {
         // An internal transfer between food and savings is saved, then given a posting date equal
         // to its txndate with an actual date a day earlier, so date2 no longer reads as none. The
         // repair clears it to 0.
         TTxn c = t.txn('C', t.food, t.savings, 0, 500, {2024, 3, 2});
         EXPECT_TRUE(mintor::save_txn(t.core(), c));
         t.extra = c.id;
         t.sql("update txn set date2 = txndate, actualtxndate = 20240301 where id = " + S::n(c.id));
     },
     [](S& t) { return "Txn " + S::n(t.extra) + " Pstg Date present on Int Tfr"; }, FindingClass::AutoRepair,
     [](S& t) { EXPECT_EQ(t.sql_int("select date2 from txn where id = " + S::n(t.extra)), 0); }},
    {"AccountOfTheWrongType", [](S& t) { t.sql("update txn set accid1 = " + S::n(t.employer) + " where id = " + S::n(t.id_pay())); },
     [](S& t) { return "Txn " + S::n(t.id_pay()) + " account #1 account type expected \"1\" found \"4\""; }, FindingClass::ManualRepair},
    // TXN pass 2
    {"InvalidType", [](S& t) { t.sql("update txn set \"type\" = 'X' where id = " + S::n(t.id_tfr())); },
     [](S& t) { return "Txn X #" + S::n(t.id_tfr()) + " 2024-03-01   invalid txn type"; }, FindingClass::ManualRepair},
    {"InstanceWithoutMaster", [](S& t) { t.sql("update txn set instance = 3 where id = " + S::n(t.id_rec())); },
     [](S& t) { return "Txn R #" + S::n(t.id_rec()) + " 2024-03-01   instance with no master"; }, FindingClass::Information},
    {"WrongAccountIds", [](S& t) { t.sql("update txn set accid4 = 0 where id = " + S::n(t.id_rec())); },
     [](S& t) { return "Txn R #" + S::n(t.id_rec()) + " 2024-03-01   wrong account ids"; }, FindingClass::ManualRepair},
    {"NegativeAmount", [](S& t) { t.sql("update txn set amt = -5 where id = " + S::n(t.id_tfr())); },
     [](S& t) { return "Txn C #" + S::n(t.id_tfr()) + " 2024-03-01  txn amt shd be >= 0"; }, FindingClass::ManualRepair},
    {"ValueNotSet", [](S& t) { t.sql("update txn set val = 0 where id = " + S::n(t.id_pay())); },
     [](S& t) { return "Txn P #" + S::n(t.id_pay()) + " 2024-03-01  txn value not set"; }, FindingClass::AutoRepair,
     [](S& t) {
         // The repair sets val back to 1234 from the amount and posts again. The reconciled bank
         // posting keeps reconcode 1, and there are still 3 postings.
         const QString p = S::n(t.id_pay());
         EXPECT_EQ(t.sql_int("select val from txn where id = " + p), 1234);
         EXPECT_EQ(t.sql_int("select reconcode from pstg where txnid = " + p + " and objid = " + S::n(t.bank)), 1)
             << "posting again keeps the reconciliation";
         EXPECT_EQ(t.sql_int("select count(*) from pstg where txnid = " + p), 3);
     }},
    {"ChannelNotFound", [](S& t) { t.sql("update txn set chnum = 99 where id = " + S::n(t.id_pay())); },
     [](S& t) { return "Txn P #" + S::n(t.id_pay()) + " 2024-03-01  channel not found 99"; }, FindingClass::AutoRepair,
     [](S& t) { EXPECT_EQ(t.sql_int("select count(*) from pstg where chnum = 99 or txnid = " + S::n(t.id_pay()) + " and reconcode = 1"), 1); }},
    {"MissingLink", [](S& t) { t.sql("delete from cptyctgy where cptyid = " + S::n(t.employer)); },
     [](S& t) { return "Txn R #" + S::n(t.id_rec()) + " 2024-03-01  Missing Cpty-Ctgy " + S::n(t.employer) + "-" + S::n(t.salary) + "-S"; },
     FindingClass::AutoRepair,
     [](S& t) { EXPECT_EQ(t.sql_int("select count(*) from cptyctgy where purchsale = 'S' and cptyid = " + S::n(t.employer)), 1); }},
    {"MissingPosting",
     [](S& t) {
         // The shop posting's seq is changed to 7 and the food posting deleted, with the rebalance
         // flag cleared. After the repair, only the missing posting is rebuilt, at -1234, while
         // seq 7 and reconcode 1 stay and a rebalance is flagged.
         t.sql("update pstg set seq = 7 where txnid = " + S::n(t.id_pay()) + " and objid = " + S::n(t.shop));
         t.sql("delete from pstg where txnid = " + S::n(t.id_pay()) + " and objid = " + S::n(t.food));
         mintor::set_rebalance_needed(t.core(), false);
     },
     [](S& t) { return "Txn " + S::n(t.id_pay()) + " posting not found accid4"; }, FindingClass::AutoRepair,
     [](S& t) {
         const QString p = S::n(t.id_pay());
         EXPECT_EQ(t.sql_int("select amt from pstg where txnid = " + p + " and objid = " + S::n(t.food)), -1234);
         EXPECT_EQ(t.sql_int("select seq from pstg where txnid = " + p + " and objid = " + S::n(t.shop)), 7);
         EXPECT_EQ(t.sql_int("select reconcode from pstg where txnid = " + p + " and objid = " + S::n(t.bank)), 1);
         EXPECT_TRUE(t.core().run.rebal_needed);
     }},
    // PSTGS
    {"TamperedValue",
     [](S& t) {
         // The shop posting's val becomes 1, 0.01 against 12.34, and the rebalance flag is cleared
         // so the repair's setting of it can be seen.
         t.sql("update pstg set val = 1 where txnid = " + S::n(t.id_pay()) + " and objid = " + S::n(t.shop));
         mintor::set_rebalance_needed(t.core(), false);
     },
     [](S& t) { return "Posting " + S::n(t.id_pay()) + "-" + S::n(t.shop) + " - wrong pstg val 0.01, expected 12.34"; },
     FindingClass::AutoRepair,
     [](S& t) {
         // The repair writes 1234 back and flags a rebalance.
         EXPECT_EQ(t.sql_int("select val from pstg where txnid = " + S::n(t.id_pay()) + " and objid = " + S::n(t.shop)), 1234);
         EXPECT_TRUE(t.core().run.rebal_needed);
     }},
    {"WrongAmount", [](S& t) { t.sql("update pstg set amt = 5 where txnid = " + S::n(t.id_rec()) + " and objid = " + S::n(t.bank)); },
     [](S& t) { return "Posting " + S::n(t.id_rec()) + "-" + S::n(t.bank) + " - wrong pstg amt 0.05, expected 50.00"; },
     FindingClass::ManualRepair},
    {"CancelledWithFigures", [](S& t) { t.sql("update pstg set val = 3 where txnid = " + S::n(t.id_tfr() + 1) + " and objid = " + S::n(t.food)); },
     [](S& t) { return "Posting " + S::n(t.id_tfr() + 1) + "-" + S::n(t.food) + " - wrong pstg val 0.03, expected 0.00"; },
     FindingClass::AutoRepair},
    {"TxnNotFound", [](S& t) { t.sql("update txn set id = 900 where id = " + S::n(t.id_tfr() + 1)); },
     [](S& t) { return "Posting " + S::n(t.id_tfr() + 1) + "-" + S::n(t.bank) + " - txn not found"; }, FindingClass::AutoRepair,
     [](S& t) { EXPECT_EQ(t.sql_int("select count(*) from pstg where txnid = " + S::n(t.id_tfr() + 1)), 0); }},
    {"BatchMismatch", [](S& t) { t.sql("update pstg set batchnum = 4 where txnid = " + S::n(t.id_rec()) + " and objid = " + S::n(t.salary)); },
     [](S& t) { return "Posting " + S::n(t.id_rec()) + "-" + S::n(t.salary) + " - txn/pstg batch num mismatch 0/4"; },
     FindingClass::AutoRepair,
     [](S& t) { EXPECT_EQ(t.sql_int("select sum(batchnum) from pstg where txnid = " + S::n(t.id_rec())), 0); }},
    {"OrphanedPosting",
     [](S& t) {
         // Adds a posting of the transfer on savings, which is not one of its accounts. The repair
         // deletes it and leaves the transfer's own 2 postings.
         t.sql("insert into pstg (txnid, objid, txntype, amt, val, contra, pstgdate, batchnum, ccy) values (" +
               S::n(t.id_tfr()) + ", " + S::n(t.savings) + ", 'C', 0, 0, " + S::n(t.bank) + ", 20240301, 0, 'GBP')");
     },
     [](S& t) { return "Posting " + S::n(t.id_tfr()) + "-" + S::n(t.savings) + " - orphaned"; }, FindingClass::AutoRepair,
     [](S& t) { EXPECT_EQ(t.sql_int("select count(*) from pstg where txnid = " + S::n(t.id_tfr())), 2); }},
    {"ContraNotOfTheTxn", [](S& t) { t.sql("update pstg set contra = " + S::n(t.fees) + " where txnid = " + S::n(t.id_tfr()) + " and objid = " + S::n(t.cash)); },
     [](S& t) { return "Posting " + S::n(t.id_tfr()) + "-" + S::n(t.cash) + " - contra acc does not match txn"; },
     FindingClass::ManualRepair},
    {"PostingInAnotherCurrency", [](S& t) { t.sql("update pstg set ccy = 'USD' where txnid = " + S::n(t.id_tfr()) + " and objid = " + S::n(t.cash)); },
     [](S& t) { return "Posting " + S::n(t.id_tfr()) + "-" + S::n(t.cash) + " - currency mismatch, on posting USD, on account GBP"; },
     FindingClass::ManualRepair},
    {"PostingToMissingAccount", [](S& t) { t.sql("update txn set accid2 = 77777 where id = " + S::n(t.id_tfr())); t.sql("update pstg set objid = 77777 where txnid = " + S::n(t.id_tfr()) + " and objid = " + S::n(t.cash)); },
     [](S& t) { return "Posting " + S::n(t.id_tfr()) + "-77777 - account not found (or name blank)"; }, FindingClass::ManualRepair},
    // RPTRS
    {"InactiveMaster",
     [](S& t) {
         // Master 5 is inactive (rptactive 0) and the payment is made its instance 1. The repair
         // deletes the master but the instance keeps masterid 5.
         t.sql("insert into rptr (id, \"type\", accid1, accid2, accid4, rptactive, gento, chnum, freq, rptinc, startdate, amt, ccy) "
               "values (5, 'P', " + S::n(t.bank) + ", " + S::n(t.shop) + ", " + S::n(t.food) + ", 0, 1, 0, 'M', 1, 20240301, 100, 'GBP')");
         t.sql("update txn set masterid = 5, instance = 1 where id = " + S::n(t.id_pay()));
     },
     [](S&) { return QStringLiteral("Repeater 5 inactive, for deletion"); }, FindingClass::Housekeeping,
     [](S& t) {
         // No rptr row is left, and the payment still names master 5.
         EXPECT_EQ(t.sql_int("select count(*) from rptr"), 0);
         EXPECT_EQ(t.sql_int("select masterid from txn where id = " + S::n(t.id_pay())), 5) << "its instances stay";
     }},
    {"GentoBehind",
     [](S& t) {
         // Master 5 records gento 1 while instances 1 and 2 exist; the repair raises gento to 2.
         t.sql("insert into rptr (id, \"type\", accid1, accid2, accid4, rptactive, gento, chnum, freq, rptinc, startdate, amt, ccy) "
               "values (5, 'P', " + S::n(t.bank) + ", " + S::n(t.shop) + ", " + S::n(t.food) + ", 1, 1, 0, 'M', 1, 20240301, 100, 'GBP')");
         t.sql("update txn set masterid = 5, instance = 2 where id = " + S::n(t.id_pay()));
         t.sql("update txn set masterid = 5, instance = 1 where id = " + S::n(t.id_tfr() + 1));
     },
     [](S&) { return QStringLiteral("Repeater master #5 - Gento 1 should be 2"); }, FindingClass::AutoRepair,
     [](S& t) { EXPECT_EQ(t.sql_int("select gento from rptr where id = 5"), 2); }},
    {"MissingInstance",
     [](S& t) {
         // gento 3 with instances 3 and 1 only; the missing instance 2 is left for manual repair.
         t.sql("insert into rptr (id, \"type\", accid1, accid2, accid4, rptactive, gento, chnum, freq, rptinc, startdate, amt, ccy) "
               "values (5, 'P', " + S::n(t.bank) + ", " + S::n(t.shop) + ", " + S::n(t.food) + ", 1, 3, 0, 'M', 1, 20240301, 100, 'GBP')");
         t.sql("update txn set masterid = 5, instance = 3 where id = " + S::n(t.id_pay()));
         t.sql("update txn set masterid = 5, instance = 1 where id = " + S::n(t.id_tfr() + 1));
     },
     [](S&) { return QStringLiteral("Repeater master #5 - Missing instance 2"); }, FindingClass::ManualRepair},
    {"RepeaterChannelMissing",
     [](S& t) {
         // Channel 42 has no row; the repair sets the master's chnum to 0.
         t.sql("insert into rptr (id, \"type\", accid1, accid2, accid4, rptactive, gento, chnum, freq, rptinc, startdate, amt, ccy) "
               "values (5, 'P', " + S::n(t.bank) + ", " + S::n(t.shop) + ", " + S::n(t.food) + ", 1, 0, 42, 'M', 1, 20240301, 100, 'GBP')");
     },
     [](S&) { return QStringLiteral("Repeater 5 invalid channel number 42"); }, FindingClass::AutoRepair,
     [](S& t) { EXPECT_EQ(t.sql_int("select chnum from rptr where id = 5"), 0); }},
    {"RepeaterAccountMissing",
     [](S& t) {
         // accid2 88888 has no account row; this is left for manual repair.
         t.sql("insert into rptr (id, \"type\", accid1, accid2, accid4, rptactive, gento, chnum, freq, rptinc, startdate, amt, ccy) "
               "values (5, 'R', " + S::n(t.bank) + ", 88888, " + S::n(t.salary) + ", 1, 0, 0, 'M', 1, 20240301, 100, 'GBP')");
     },
     [](S&) { return QStringLiteral("Repeater 5 accid2 88888 not found "); }, FindingClass::ManualRepair},
};

// Each instantiation takes its FaultCase name as the test name.
INSTANTIATE_TEST_SUITE_P(Table, SeededFault, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// --- a random ledger ---------------------------------------------------------------------------

class RandomHealthcheck : public testing_support::LedgerTest {
protected:
    // A bare opened ledger for RandomLedger to fill.
    void SetUp() override {
        LedgerTest::SetUp();
        open_ledger();
    }
};

// Seed 17 and 250 steps give the same ledger each run, and a full healthcheck on it must find no
// errors. Then the category posting of the first uncancelled payment is deleted and the postings
// of the last uncancelled receipt get val + 1, so the invariants fail. After one confirmed repair
// they hold, and a new full scan finds no errors.
TEST_F(RandomHealthcheck, CleanRandomLedgerHasNoErrorsAndRepairKeepsTheInvariants) {
    testing_support::RandomLedger gen(core(), host, 17);
    gen.setup();
    gen.run(250);
    mintor::commit_work(core());
    host.set_default_answer(true);
    mintor::HealthRun r;
    r.full_scan = true;
    mintor::healthcheck(core(), r);
    const mintor::ScanCounts c = r.log.run_counts();
    EXPECT_EQ(c.auto_errors + c.manual_errors, 0) << r.log.lines().filter("Error ").mid(0, 10).join("\n").toStdString();

    // damage it, repair it: the invariants hold again
    sql("delete from pstg where txnid = (select min(id) from txn where \"type\" = 'P' and cancelled = 0) and objid = "
        "(select accid4 from txn where id = (select min(id) from txn where \"type\" = 'P' and cancelled = 0))");
    sql("update pstg set val = val + 1 where txnid = (select max(id) from txn where \"type\" = 'R' and cancelled = 0)");
    EXPECT_FALSE(testing_support::ledger_invariants_hold(core()));
    mintor::HealthRun fix;
    fix.confirmed = true;
    mintor::repair_db(core(), fix);
    EXPECT_TRUE(testing_support::ledger_invariants_hold(core()));
    mintor::HealthRun again;
    again.full_scan = true;
    mintor::healthcheck(core(), again);
    EXPECT_EQ(again.log.run_counts().auto_errors + again.log.run_counts().manual_errors, 0)
        << again.log.lines().filter("Error ").join("\n").toStdString();
}

}  // namespace
