#pragma once
// Shared set-up of the monthly analysis tests: the posting-rule ledger with an internal
// account hierarchy two levels deep (Household > Meals > Groceries and Eating out, Household >
// Bills; Fees and the pot Savings at the top level, in no group), the paths and memberships
// built, and helpers that enter payments and receipts through the program's own save and
// remember what each did to its category.

#include <QMap>
#include <QPair>

#include "core/balances/hierarchy.h"
#include "core/posting/txn_save.h"
#include "core/db/transactions.h"
#include "support/posting_fixture.h"

namespace analysis_testing {

class AnalysisTest : public posting_testing::PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        household = add_acc(mintor::kTypeInternalGroup, "Household");
        meals = add_acc(mintor::kTypeInternalGroup, "Meals");
        groceries = add_acc(mintor::kTypeCategory, "Groceries");
        eating_out = add_acc(mintor::kTypeCategory, "Eating out");
        bills = add_acc(mintor::kTypeCategory, "Bills");
        in_group(meals, household);
        in_group(groceries, meals);
        in_group(eating_out, meals);
        in_group(bills, household);
        mintor::rebuild_group_paths(core());
        mintor::commit_work(core());
        host.clear();
    }
    void in_group(int id, int grpid) {
        sql(QStringLiteral("update account set grpid = %1 where id = %2").arg(grpid).arg(id));
    }

    // A payment out of the bank to the shop for a category (the category goes down by amt),
    // or a receipt from the employer (up by amt), saved as the input form saves it.
    void pay(int category, qint64 amt, qwel::Date date) { enter('P', category, amt, date); }
    void receive(int category, qint64 amt, qwel::Date date) { enter('R', category, amt, date); }
    void enter(QChar type, int category, qint64 amt, qwel::Date date) {
        mintor::TxnEntry e;
        e.rec = txn(type, bank, type == QChar('P') ? shop : employer, category, amt, date);
        ASSERT_EQ(mintor::save_entered_txn(core(), e), mintor::EntrySave::Saved) << host.messages().join(" | ").toStdString();
        entered[{category, int(date.year) * 100 + int(date.month)}] += type == QChar('P') ? -amt : amt;
    }

    // What the entries did to each category in each month (yyyymm).
    QMap<QPair<int, int>, qint64> entered;
    int household = 0, meals = 0, groceries = 0, eating_out = 0, bills = 0;
};

}  // namespace analysis_testing
