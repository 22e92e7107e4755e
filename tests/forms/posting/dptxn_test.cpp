// The transaction details window over a real ledger: the directions of each transaction type,
// the base value of a foreign payment, the missing-posting marker on a damaged transaction,
// a repeater's instance and master, a cancelled transaction, the not-found report, and the
// actions that change the ledger (delete, cancel, view a pot's postings in the base currency).
#include <gtest/gtest.h>

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "core/db/transactions.h"
#include "core/posting/txn_write.h"
#include "core/repeaters/repeater_make.h"
#include "core/store/repeaters_store.h"
#include "core/store/rptr_record.h"
#include "forms/common/clicklabel.h"
#include "forms/common/mydbgridb.h"
#include "forms/main/mainhooks.h"
#include "forms/posting/dptxn.h"
#include "support/posting_fixture.h"
#include "tests/forms/forms_support.h"

using namespace mintor;
using namespace mintor::forms;

namespace {

class DetailsForm : public posting_testing::PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        open_forms_ini(folder + "FORMS.INI");
        form = new Tfdptxn;
        form->attach_core(&core());
    }
    // Deletes the window before closing the forms ini and tearing down the ledger, so teardown
    // runs in the reverse order of SetUp.
    void TearDown() override {
        delete form;
        close_forms_ini();
        PostingTest::TearDown();
    }
    // Saves and commits the record, expecting the save to succeed, and returns the id that t holds
    // once save_txn has run. Because t is taken by value, the caller's record keeps its own id.
    // Committing at once means every test reads the transaction back from the store.
    int saved(TTxn t) {
        EXPECT_TRUE(save_txn(core(), t));
        commit_work(core());
        return t.id;
    }
    Tfdptxn* form = nullptr;
};

// Saves one payment, one receipt and one transfer, each for 12.50 (1250 in minor units), and shows
// them in turn in the same window. For each one it checks the labels of all three account slots,
// the markers and which buttons and lines are visible.
TEST_F(DetailsForm, EachTypeShowsItsDirections) {
    struct Case {
        QChar type;
        int a1, a2, a4;
        QString dir1, dir2, dir3;
    };
    // The third column is the category slot. The transfer ('C') leaves it at 0, so its third
    // direction is empty and its third postings button stays hidden.
    const Case cases[] = {
        {'P', bank, shop, food, "( FROM )", "( TO )", "( FROM )"},
        {'R', bank, employer, salary, "( TO )", "( FROM )", "( TO )"},
        {'C', bank, cash, 0, "( FROM )", "( TO )", ""},
    };
    for (const Case& c : cases) {
        // Tags any failure with the type letter, because all three cases run in one test.
        SCOPED_TRACE(QString(c.type).toStdString());
        const int id = saved(txn(c.type, c.a1, c.a2, c.a4, 1250));
        ASSERT_TRUE(form->show_txn_details(id));
        EXPECT_EQ(form->windowTitle(), "Transaction details");
        EXPECT_EQ(form->IdLbl->text(), "Txn id ");
        EXPECT_EQ(form->IdVal->text(), QString::number(id));
        EXPECT_EQ(form->TxnDateVal->text(), "2024-03-01  Fri");
        EXPECT_EQ(form->AccName[0]->text(), acc(c.a1).name);
        EXPECT_EQ(form->AccName[0]->toolTip(), "Account #" + QString::number(c.a1));
        // Slot 1 always names an external account in these cases. Its direction is FROM for 'P'
        // and 'C' and TO for 'R', and slot 3 follows slot 1.
        EXPECT_EQ(form->AccType[0]->text(), "Account 1 = External Account " + c.dir1);
        // The expected type text comes from acc_type_name for the account's own type2, so the
        // check follows whatever type the fixture gave the second account.
        EXPECT_EQ(form->AccType[1]->text(), "Account 2 = " + acc_type_name(acc(c.a2).type2, true) + " " + c.dir2);
        // Slot 3 is checked only when the case fills it.
        if (c.a4 != 0) {
            EXPECT_EQ(form->AccType[2]->text(), "Account 3 = Internal Account " + c.dir3);
        }
        EXPECT_EQ(form->PstgsBtn[2]->isVisibleTo(form), c.a4 != 0) << "an empty slot shows no postings button";
        EXPECT_EQ(form->StatusPanel->text(), "");
        // A transaction with all its postings in place shows no marks, an empty status panel and
        // no repeat box.
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(form->Mark[i]->isVisibleTo(form));
        EXPECT_FALSE(form->RptBox->isVisibleTo(form));
        EXPECT_FALSE(form->InstsBtn->isEnabled());
        EXPECT_TRUE(form->Edit1->isEnabled());
        EXPECT_TRUE(form->StampLbl->text().startsWith("Input: ")) << form->StampLbl->text().toStdString();
        // The value line is visible for 'P' and 'R' only.
        EXPECT_EQ(form->ValueVal->isVisibleTo(form), c.type != QChar('C')) << "a transfer has no value line";
    }
    // direction() gives empty text for type 'F' at slots 0 and 1 and for type 'D' at slot 2.
    EXPECT_EQ(Tfdptxn::direction('F', 0), "");
    EXPECT_EQ(Tfdptxn::direction('F', 1), "");
    EXPECT_EQ(Tfdptxn::direction('D', 2), "");
}

// Sets up a payment of 1,250.00 USD from the dollar account with a base value of 100000 at rate
// 1.25, because 125000 / 1.25 = 100000 minor units.
TEST_F(DetailsForm, ForeignPaymentShowsItsBaseValueAndRate) {
    TTxn t = txn('P', usd_bank, shop, food, 125000, {2024, 3, 1}, "USD");
    t.val = 100000;
    t.rate = 1.25;
    const int id = saved(t);
    ASSERT_TRUE(form->show_txn_details(id));
    // The amount line shows the transaction's own currency. The value line shows the GBP base
    // amount, then "@" and the rate to five places.
    EXPECT_EQ(form->AmtVal->text(), "1,250.00  USD");
    EXPECT_EQ(form->ValueVal->text(), "1,000.00  GBP @ 1.25000");
    // rate_five_text groups thousands and pads to five decimals, so 1234.5 becomes "1,234.50000".
    EXPECT_EQ(rate_five_text(1234.5), "1,234.50000");

    // the category's postings open in the base currency, the dollar account's in dollars
    int opened = 0;
    // The hook takes the place of the main window's postings list. It records which account was
    // asked for and checks that the id passed is the transaction on show.
    main_hooks().open_postings_at = [&](int acc, int txnid) {
        opened = acc;
        EXPECT_EQ(txnid, id);
    };
    // Button 2 belongs to the Food slot. After the click the run's balance currency is GBP, and
    // after the click on the dollar account (button 0) it is USD.
    form->PstgsBtn[2]->click();
    EXPECT_EQ(opened, food);
    EXPECT_EQ(core().run.bals_ccy, "GBP");
    form->PstgsBtn[0]->click();
    EXPECT_EQ(opened, usd_bank);
    EXPECT_EQ(core().run.bals_ccy, "USD");
    // Cleared because the lambda captures locals by reference, and a later call would reach
    // variables that no longer exist.
    main_hooks().open_postings_at = nullptr;
}

// Damages the transaction by deleting the shop's posting directly in SQL. Only the mark for slot
// 1, the counterparty, may show, and the status panel shows the text on a (0, 255, 255)
// background.
TEST_F(DetailsForm, MissingPostingIsMarkedBesideItsAccount) {
    const int id = saved(txn('P', bank, shop, food, 500));
    sql(QStringLiteral("delete from pstg where txnid = %1 and objid = %2").arg(id).arg(shop));
    ASSERT_TRUE(form->show_txn_details(id));
    EXPECT_EQ(form->StatusPanel->text(), " !! - Posting not found");
    EXPECT_EQ(form->StatusPanel->palette().color(QPalette::Window), QColor(0, 255, 255));
    EXPECT_FALSE(form->Mark[0]->isVisibleTo(form));
    EXPECT_TRUE(form->Mark[1]->isVisibleTo(form));
    EXPECT_FALSE(form->Mark[2]->isVisibleTo(form));

    // a sound transaction shown next clears the marker
    const int other = saved(txn('P', bank, shop, food, 700));
    // Shows an intact transaction in the same window. Both the status and the mark must reset, so
    // the marker does not carry over from the previous display.
    ASSERT_TRUE(form->show_txn_details(other));
    EXPECT_EQ(form->StatusPanel->text(), "");
    EXPECT_FALSE(form->Mark[1]->isVisibleTo(form));
}

TEST_F(DetailsForm, InstanceAndMasterOfARepeater) {
    TTxn t = txn('P', bank, shop, food, 3000, {2024, 1, 15});
    saved(t);
    TTxn inst;
    // Reads the newest transaction back into inst, so make_rptr_from_txn works on the stored
    // record and leaves masterid in inst.
    ASSERT_TRUE(read_txn(core(), sql_int("select max(id) from txn"), inst));
    // Queues "30.00" as the answer to the next prompt.
    host.answer(QString("30.00"));  // the repeater amount
    ASSERT_TRUE(make_rptr_from_txn(core(), inst, 'M'));
    commit_work(core());
    ASSERT_TRUE(form->show_txn_details(inst.id));
    EXPECT_EQ(form->IdLbl->text(), "Txn / Instance id ");
    // The id line reads "txn / master-instance", and this is instance 1.
    EXPECT_EQ(form->IdVal->text(), QString("%1 / %2-1").arg(inst.id).arg(inst.masterid));
    EXPECT_TRUE(form->RptBox->isVisibleTo(form));
    EXPECT_EQ(form->RptBox->title(), "Repeat - Active ");
    EXPECT_EQ(form->StepLbl->text(), "Every month");
    EXPECT_EQ(form->MasterLbl->text(), "Master " + QString::number(inst.masterid));
    // The test expects two generated instances, the latest a month after the 2024-01-15 start.
    EXPECT_EQ(form->GenLbl->text(), "Generated 2  2024-02-15");
    EXPECT_EQ(form->RemdrLbl->text(), "Reminder none");
    EXPECT_EQ(form->StartLbl->text(), "Start date 2024-01-15");
    EXPECT_TRUE(form->InstsBtn->isEnabled());
    EXPECT_TRUE(form->DeactivateBtn->isVisibleTo(form));

    TRptr m;
    ASSERT_TRUE(read_rptr(core(), inst.masterid, m));
    // show_record_details takes a record built from the master rather than an id, so the same
    // window switches to the master's view.
    form->show_record_details(txn_from_rptr(core(), m));
    EXPECT_EQ(form->windowTitle(), "Repeater Master details");
    EXPECT_FALSE(form->Edit1->isEnabled()) << "a master has id 0";
    EXPECT_FALSE(form->Repeat1->isEnabled());
    EXPECT_FALSE(form->ValueVal->isVisibleTo(form)) << "a master has no value line";
    EXPECT_EQ(form->StatusPanel->text(), "") << "a master's postings are not looked for";

    // deactivating from the box commits and shows the master again, inactive
    form->DeactivateBtn->click();
    EXPECT_EQ(form->windowTitle(), "Repeater Master details");
    EXPECT_EQ(form->RptBox->title(), "Repeat - Inactive ");
    EXPECT_FALSE(form->DeactivateBtn->isVisibleTo(form));
    // Checks the store directly: the master's rptactive is now 0.
    EXPECT_EQ(sql_int("select rptactive from rptr where id = " + QString::number(inst.masterid)), 0);

    const struct {
        QChar freq;
        int inc;
        QString text;
    } steps[] = {{'W', 2, "Every 2 weeks"}, {'M', 1, "Every month"}, {'D', 3, "Every 3 days"},
                 {'Y', 1, "Every year"},    {'Q', 1, "Every ?"},     {'X', 1, "Master not found"}};
    // A step of 1 gives the unit alone ("Every month"), and a larger step gives the count with a
    // plural unit. 'Q' gives "Every ?" and 'X' gives "Master not found".
    for (const auto& s : steps) EXPECT_EQ(repeat_step_text(s.freq, s.inc), s.text);
}

TEST_F(DetailsForm, CancelThenDeleteFromTheMenus) {
    const int id = saved(txn('P', bank, shop, food, 900));
    ASSERT_TRUE(form->show_txn_details(id));
    EXPECT_EQ(form->CancelTxn1->text(), "Cancel transaction");
    EXPECT_FALSE(form->Unstraddle1->isEnabled()) << "no posting date";
    EXPECT_TRUE(form->AddToBatch1->isEnabled());
    EXPECT_FALSE(form->RemoveFromBatch1->isEnabled());
    // Answers yes to every question from here on, both the cancel and the delete confirmations.
    host.set_default_answer(true);
    form->CancelTxn1->trigger();
    // 900 minor units show as "9.00  GBP", and the cancelled tag is added to the amount line after
    // the currency.
    EXPECT_EQ(form->AmtVal->text(), "9.00  GBP   cancelled");
    EXPECT_EQ(form->CancelTxn1->text(), "Uncancel transaction");
    EXPECT_EQ(sql_int("select cancelled from txn where id = " + QString::number(id)), 1);

    // After deleting, the window hides itself, the row is gone, and the confirmation asked named
    // the transaction's id.
    form->Delete1->trigger();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(sql_int("select count(*) from txn where id = " + QString::number(id)), 0);
    EXPECT_TRUE(host.questions().contains("Delete txn #" + QString::number(id) + " ?")) << host.questions().join("|").toStdString();
}

TEST_F(DetailsForm, MissingTransactionIsReportedAndTheWindowKeepsItsRecord) {
    const int id = saved(txn('C', bank, cash, 0, 100));
    ASSERT_TRUE(form->show_txn_details(id));
    // Cleared so that only the not-found message is compared.
    host.clear();
    // A failed lookup returns false and reports the id asked for. The window keeps the record it
    // showed before, both in record() and in its labels.
    EXPECT_FALSE(form->show_txn_details(9999));
    EXPECT_EQ(host.messages(), QStringList{"Txn not found 9999"});
    EXPECT_EQ(form->record().id, id);
    EXPECT_EQ(form->IdVal->text(), QString::number(id));
}

// Expects the hook to be filled by the time the test runs, with the window made in SetUp. Calling
// it with an id shows this window on that transaction.
TEST_F(DetailsForm, FillsTheMainFormsHook) {
    const int id = saved(txn('P', bank, shop, food, 100));
    ASSERT_TRUE(main_hooks().show_txn_details);
    main_hooks().show_txn_details(id);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->record().id, id);
}

}  // namespace
