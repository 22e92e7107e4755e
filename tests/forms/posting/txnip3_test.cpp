// The transaction input form over a real ledger, driven through its widgets: payments typed
// with the keyboard, refusals that keep the form open with its input, the Enter key on a radio
// button, the plus/minus button, split, FX and cashback pages, repeaters and the edit of an
// instance carried to later ones, a cancelled transaction, the next entry keeping the accounts,
// the box limits and the hooks the form provides.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCompleter>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "core/db/runstate.h"
#include "core/store/accounts.h"
#include "forms/common/acc_chooser.h"
#include "forms/common/mydbgridb.h"
#include "forms/main/mainhooks.h"
#include "forms/posting/acc_box.h"
#include "forms/posting/txnip3.h"
#include "support/maintenance_fixture.h"
#include "tests/forms/forms_support.h"

using namespace mintor;
using namespace mintor::forms;
using testing_support::ledger_invariants_hold;

namespace posting_testing {
namespace {

// The entry selections are static, reached through TFtxnip3::selections(), and shared by every
// form. They are reset before the form is made and after it is deleted, so one test's remembered
// choices never reach the next.
class Txnip3Test : public MaintenanceTest {
protected:
    void SetUp() override {
        MaintenanceTest::SetUp();
        open_forms_ini(folder + QStringLiteral("FORMS.INI"));
        TFtxnip3::selections() = EntrySelections{};
        form = new TFtxnip3;
        form->attach_core(&core());
    }
    void TearDown() override {
        delete form;
        TFtxnip3::selections() = EntrySelections{};
        close_forms_ini();
        MaintenanceTest::TearDown();
    }
    // Types the text into the account box and presses Enter: the first matching account.
    static void type_acc(AccBox* box, const QString& text) {
        // Enter in a box that already shows the account saves the form, as it should
        if (!text.isEmpty() && box->id() > 0 && box->account_name().startsWith(text, Qt::CaseInsensitive)) return;
        // Otherwise replaces the box's text and presses Return so the box looks it up. An empty
        // text with Return is how the tests empty a box, for example the counterparty.
        box->Ed->setText(text);
        QTest::keyClick(box->Ed, Qt::Key_Return);
    }
    // A payment Bank -> Shop for Food on 2024-03-01, typed into the open form.
    void fill_payment(const QString& amount = QStringLiteral("12.50")) {
        // Account boxes take prefixes matched without regard to case, so "sho" finds Shop and
        // "Foo" finds Food.
        form->PaymentRB->setChecked(true);
        form->ActualCB->setChecked(true);
        form->ActualEd->setText("2024-03-01");
        form->AmountEd->setText(amount);
        type_acc(form->ExtAccBox, "Ban");
        type_acc(form->CptyBox, "sho");
        type_acc(form->IntAccBox, "Foo");
    }
    // Opens a new entry; act runs on the open form. True when saved.
    // saved, when given with an account, is the record the entry starts from.
    bool enter(std::function<void()> act, TTxn* saved = nullptr) {
        // Starts from a fresh GBP record. If saved carries an external account, it replaces the
        // fresh record, so the entry opens from that record.
        TTxn rec;
        init_txn(core(), rec);
        rec.ccy = "GBP";
        if (saved && saved->accid1 > 0) rec = *saved;
        // enter_new_txn does not return while the form is open, so act is queued to run once the
        // modal form appears. act must close the form itself with Add, Cancel or Enter.
        forms_testing::on_next_modal([act](QWidget*) { act(); });
        const bool ok = form->enter_new_txn(core(), rec);
        // Copies back the record the form left behind, which carries the new id after a save.
        if (saved) *saved = rec;
        return ok;
    }
    // Clicks Add, checks the form is still open, then cancels it.
    void add_refused() {
        form->AddBtn->click();
        EXPECT_TRUE(form->isVisible()) << "the form stays open";
        form->CancelBtn->click();
    }
    TFtxnip3* form = nullptr;
};

TEST_F(Txnip3Test, APaymentTypedWithTheKeyboardIsStoredAndPosted) {
    // a new entry from a record of the bank with its card channel
    TTxn saved;
    init_txn(core(), saved);
    saved.ccy = "GBP";
    saved.accid1 = bank;
    saved.chnum = 7;
    ASSERT_TRUE(enter([this] {
        EXPECT_EQ(form->windowTitle(), "New transaction");
        EXPECT_EQ(form->AddBtn->text(), "Add");
        EXPECT_EQ(form->IdLbl->text(), "NEW");
        EXPECT_EQ(form->DateCapLbl->text(), "Today");
        EXPECT_EQ(form->ExtAccBox->Ed->text(), "Bank / Card");
        fill_payment();
        EXPECT_EQ(form->ExtAccBox->id(), bank);
        EXPECT_EQ(form->CptyBox->id(), shop);
        EXPECT_EQ(form->IntAccBox->id(), food);
        form->DescEd->setText("Weekly shop");
        form->AddBtn->click();
    }, &saved));
    EXPECT_FALSE(form->isVisible());
    const TTxn t = read(saved.id);
    EXPECT_EQ(t.type, QChar('P'));
    EXPECT_EQ(t.amt, 1250);
    EXPECT_EQ(t.accid1, bank);
    EXPECT_EQ(t.accid2, shop);
    EXPECT_EQ(t.accid4, food);
    EXPECT_EQ(t.narrative, "Weekly shop");
    EXPECT_EQ(t.chnum, 7);
    // A payment of 12.50 gives postings of -1250 on both the bank and Food.
    EXPECT_EQ(pstg(saved.id, bank).amt, -1250);
    EXPECT_EQ(pstg(saved.id, food).amt, -1250);
    // The saved id is also reported through main_hooks().last_txn_id.
    EXPECT_EQ(main_hooks().last_txn_id, saved.id);
    EXPECT_TRUE(ledger_invariants_hold(core()));

    // the next entry starts from the same accounts and currency, with no amount
    forms_testing::on_next_modal([this](QWidget*) {
        EXPECT_EQ(form->ExtAccBox->id(), bank);
        EXPECT_EQ(form->ExtAccBox->Ed->text(), "Bank / Card") << "with its channel";
        EXPECT_EQ(form->CptyBox->id(), shop);
        EXPECT_EQ(form->IntAccBox->id(), food);
        EXPECT_EQ(form->CcyLbl->text(), "GBP");
        EXPECT_TRUE(form->AmountEd->text().isEmpty());
        EXPECT_TRUE(form->PaymentRB->isChecked());
        form->CancelBtn->click();
    });
    // When the next entry is cancelled, new_txn_from_previous returns 0 and the store still holds
    // one transaction.
    EXPECT_EQ(form->new_txn_from_previous(core()), 0);
    EXPECT_EQ(txns(), 1);
}

// One refused entry: a name for the trace, a change applied after fill_payment, and the one
// message expected.
struct FormRefusal {
    const char* name;
    std::function<void(TFtxnip3*)> change;
    const char* message;
};

// The names a box's "..." button offers, and picks the one named (Cancel when empty).
static QStringList picker_rows(AccBox* box, const QString& pick = QString()) {
    QStringList rows;
    // The chooser opens modally from PickBtn. This handler copies its rows and then accepts the
    // named row, or rejects the chooser when no row has that text.
    forms_testing::on_next_modal([&rows, pick](QWidget* w) {
        auto* chooser = qobject_cast<TFAccChooser*>(w);
        ASSERT_NE(chooser, nullptr) << w->objectName().toStdString();
        for (int i = 0; i < chooser->ComboBox1->count(); ++i) rows << chooser->ComboBox1->itemText(i);
        const int at = chooser->ComboBox1->findText(pick);
        if (at < 0) {
            chooser->reject();
            return;
        }
        chooser->ComboBox1->setCurrentIndex(at);
        chooser->accept();
    });
    // rows is complete when click returns, because the handler runs inside the modal chooser.
    box->PickBtn->click();
    return rows;
}

TEST_F(Txnip3Test, EachAccountBoxPicksFromTheKindOfAccountItsSlotTakes) {
    const QStringList external{"<none>", "Bank", "Cash", "Dollar account"};
    const QStringList internal{"<none>", "Fees", "Food", "Salary", "Savings"};
    TTxn saved;
    ASSERT_TRUE(enter([&] {
        fill_payment();
        EXPECT_EQ(picker_rows(form->ExtAccBox), external);
        // the counterparty's categories when a counterparty is chosen; any internal account without
        type_acc(form->CptyBox, "");
        EXPECT_EQ(picker_rows(form->IntAccBox), internal);

        // an external transfer: both boxes list the external accounts
        form->TransferRB->setChecked(true);
        form->ExternalRB->setChecked(true);
        type_acc(form->ExtAccBox, "Bank");
        EXPECT_EQ(picker_rows(form->ExtAccBox), external);
        // Picking "Cash" in the To box also sets that box's id to cash.
        EXPECT_EQ(picker_rows(form->IntAccBox, "Cash"), external) << "the To account";
        EXPECT_EQ(form->IntAccBox->id(), cash);
        // typing finds only external accounts too
        EXPECT_TRUE(form->IntAccBox->matches("Foo").empty());

        // an internal transfer: both boxes list the categories and pots
        form->InternalRB->setChecked(true);
        EXPECT_EQ(picker_rows(form->ExtAccBox), internal);
        EXPECT_EQ(picker_rows(form->IntAccBox), internal);

        // Switching back from internal to external restores Bank and Cash, so the form keeps each
        // kind's accounts apart.
        form->ExternalRB->setChecked(true);
        EXPECT_EQ(form->ExtAccBox->id(), bank) << "the external transfer's accounts come back";
        EXPECT_EQ(form->IntAccBox->id(), cash);
        form->AddBtn->click();
    }, &saved));
    const TTxn t = read(saved.id);
    EXPECT_EQ(t.type, QChar('C'));
    EXPECT_EQ(t.accid1, bank);
    EXPECT_EQ(t.accid2, cash);
    // The stored transfer of 12.50 puts +1250 on the cash account.
    EXPECT_EQ(pstg(saved.id, cash).amt, 1250);
    EXPECT_TRUE(ledger_invariants_hold(core()));
}

TEST_F(Txnip3Test, RefusalsKeepTheFormOpenWithTheInputAndWriteNothing) {
    // Each case starts from a valid payment and breaks one thing. Add must leave the form open
    // with the amount unchanged. After Cancel, exactly one message was shown, and no transaction
    // or account was written.
    const std::vector<FormRefusal> cases{
        {"no date", [](TFtxnip3* f) { f->ActualCB->setChecked(false); },
         "One or both of Actual Transaction/Posting Dates must be completed"},
        {"equal dates", [](TFtxnip3* f) {
             // Sets a posting date equal to the 2024-03-01 actual date that fill_payment entered.
             f->PostingCB->setChecked(true);
             f->PostingEd->setText("2024-03-01");
         }, "\"Actual txn date\" and \"posting date\" must not be the same"},
        {"repeat with a posting date", [](TFtxnip3* f) {
             // This posting date differs from the actual date, so the equal-dates refusal does not
             // apply and the repeat refusal is the one expected.
             f->PostingCB->setChecked(true);
             f->PostingEd->setText("2024-03-04");
             f->RepeatCB->setChecked(true);
         }, "Posting dates not supported on Repeaters (sorry)"},
        {"no amount", [](TFtxnip3* f) { f->AmountEd->clear(); }, "Amount not specified"},
        {"no counterparty", [](TFtxnip3* f) { type_acc(f->CptyBox, ""); }, "Counterparty not specified"},
        {"credit without counterparty", [](TFtxnip3* f) {
             type_acc(f->CptyBox, "");
             f->CreditRB->setChecked(true);
         }, "Counterparty not specified"},
        {"transfer to itself", [](TFtxnip3* f) {
             f->TransferRB->setChecked(true);
             type_acc(f->ExtAccBox, "Bank");
             type_acc(f->IntAccBox, "Bank");
         }, "From & To accounts must be different"},
    };
    // Counted once before the loop, so each case can show that a refused entry made no account
    // either.
    const qint64 accs = sql_int("select count(*) from account");
    for (const FormRefusal& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case as well as in SetUp, because cases in one test share the static
        // selections.
        TFtxnip3::selections() = EntrySelections{};
        host.clear();
        QString amount;
        EXPECT_FALSE(enter([&] {
            fill_payment();
            c.change(form);
            amount = form->AmountEd->text();
            form->AddBtn->click();
            EXPECT_TRUE(form->isVisible()) << "the form stays open";
            EXPECT_EQ(form->AmountEd->text(), amount) << "the input is unchanged";
            form->CancelBtn->click();
        }));
        EXPECT_EQ(host.messages(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(txns(), 0);
        EXPECT_EQ(sql_int("select count(*) from account"), accs);
    }
}

TEST_F(Txnip3Test, EnterOnARadioButtonShowsTheFocusMessageAndSavesNothing) {
    EXPECT_FALSE(enter([this] {
        fill_payment();
        form->ReceiptRB->setFocus();
        // Return on a radio button shows the focus message instead of saving, and the form stays
        // open.
        QTest::keyClick(form->ReceiptRB, Qt::Key_Return);
        EXPECT_TRUE(form->isVisible());
        form->CancelBtn->click();
    }));
    // The expected message joins its two lines with "\r".
    EXPECT_EQ(host.messages(),
              QStringList{"The Windows control which currently has focus precludes using ENTER to save this form.\r"
                          "Click on the Add button instead"});
    EXPECT_EQ(txns(), 0);

    // Enter in an edit box saves
    host.clear();
    // Return in the description box saves, so enter returns true without a click on Add.
    EXPECT_TRUE(enter([this] {
        fill_payment();
        form->DescEd->setFocus();
        QTest::keyClick(form->DescEd, Qt::Key_Return);
    }));
    EXPECT_EQ(txns(), 1);
}

TEST_F(Txnip3Test, PlusMinusTurnsAPaymentIntoAReceiptAndSwapsTransfers) {
    TTxn saved;
    ASSERT_TRUE(enter([this] {
        // Starts a payment at -7.00. Plus/minus makes it positive and turns it into a receipt, and
        // a second press turns it back. On a transfer the same button swaps the From and To
        // accounts.
        fill_payment("-7.00");
        form->PlusMinusBtn->click();
        EXPECT_EQ(form->AmountEd->text(), "7.00");
        EXPECT_TRUE(form->ReceiptRB->isChecked());
        EXPECT_EQ(host.flash_text, "Transaction is now a Receipt");
        form->PlusMinusBtn->click();
        EXPECT_TRUE(form->PaymentRB->isChecked());
        EXPECT_TRUE(host.flash_text.endsWith("Transaction is now a Payment")) << host.flash_text.toStdString();
        form->TransferRB->setChecked(true);
        EXPECT_EQ(form->ExtAccLbl->text(), "From account ");
        EXPECT_FALSE(form->CptyBox->isVisible());
        type_acc(form->ExtAccBox, "Bank");
        type_acc(form->IntAccBox, "Cash");
        form->PlusMinusBtn->click();
        EXPECT_TRUE(host.flash_text.endsWith("From && To accounts switched"));
        EXPECT_EQ(form->ExtAccBox->id(), cash);
        EXPECT_EQ(form->IntAccBox->id(), bank);
        form->AddBtn->click();
    }, &saved));
    const TTxn t = read(saved.id);
    EXPECT_EQ(t.type, QChar('C'));
    EXPECT_EQ(t.accid1, cash);
    EXPECT_EQ(t.accid2, bank);
    // The swapped transfer is stored from cash to bank, so cash carries -700.
    EXPECT_EQ(pstg(saved.id, cash).amt, -700);
    EXPECT_TRUE(ledger_invariants_hold(core()));
}

TEST_F(Txnip3Test, ASplitBillThroughTheSplitPage) {
    TTxn saved;
    ASSERT_TRUE(enter([this] {
        // Splits 100.00: Food keeps 30.00, Fees is typed into the second line, and Calculate fills
        // in the rest, 100.00 - 30.00 = 70.00.
        fill_payment("100.00");
        form->PageControl1->setCurrentWidget(form->SplitTab);
        EXPECT_TRUE(form->SplitCB->isChecked()) << "turning to the page ticks it";
        EXPECT_EQ(form->PageControl1->tabText(5), "Split!");
        EXPECT_EQ(form->SplitTotalEd->text(), "100.00");
        EXPECT_EQ(form->SplitAcc1Box->id(), food);
        form->SplitAmt1Ed->setText("30.00");
        type_acc(form->SplitAcc2Box, "Fees");
        form->CalculateBtn->click();
        EXPECT_EQ(form->SplitAmt2Ed->text(), "70.00");
        form->AddBtn->click();
    }, &saved));
    // The split bill is stored as two transactions. The bank totals -10000, Food -3000 and Fees
    // -7000.
    EXPECT_EQ(txns(), 2);
    EXPECT_EQ(sql_int("select sum(amt) from pstg where objid = " + QString::number(bank)), -10000);
    EXPECT_EQ(sql_int("select sum(amt) from pstg where objid = " + QString::number(food)), -3000);
    EXPECT_EQ(sql_int("select sum(amt) from pstg where objid = " + QString::number(fees)), -7000);
    EXPECT_TRUE(ledger_invariants_hold(core()));
}

TEST_F(Txnip3Test, AnFxDealWithCalcFgnAndCommission) {
    TTxn saved;
    ASSERT_TRUE(enter([this] {
        fill_payment("100.00");
        // Choosing FX renames the tab and labels. Choosing Sell turns the rate label to "Buy-rate"
        // and the type group to receipt type, and the test then goes back to Buy.
        form->FxRB->setChecked(true);
        EXPECT_EQ(form->PageControl1->tabText(0), "Home currency");
        EXPECT_EQ(form->ExtAccLbl->text(), "External account - from");
        EXPECT_EQ(form->FxAccLbl->text(), "External account - to");
        EXPECT_EQ(form->RateLbl->text(), "Sell-rate ");
        form->SellRB->setChecked(true);
        EXPECT_EQ(form->RateLbl->text(), "Buy-rate ");
        EXPECT_EQ(form->PayTypeGrp->title(), " Receipt type");
        form->BuyRB->setChecked(true);
        form->RateEd->setText("1.16");
        // Calc fgn multiplies the amount by the rate, so 100.00 × 1.16 = 116.00. With 1.25 it
        // gives 125.00, which the dollar account receives.
        form->CalcFgnBtn->click();
        EXPECT_EQ(form->FxAmountEd->text(), "116.00");
        form->RateEd->setText("1.25");
        form->CalcFgnBtn->click();
        // Sets the FX currency in the shared selections before the dollar account is typed.
        TFtxnip3::selections().fx_ccy = "USD";
        type_acc(form->FxAccBox, "Dollar");
        form->CommissionEd->setText("2.00");
        form->AddBtn->click();
    }, &saved));
    // The deal is stored as three transactions. The dollar account gains 12500, and the bank loses
    // 10200, that is 100.00 plus the 2.00 commission.
    EXPECT_EQ(txns(), 3);
    EXPECT_EQ(sql_int("select sum(amt) from pstg where objid = " + QString::number(usd_bank)), 12500);
    EXPECT_EQ(sql_int("select sum(amt) from pstg where objid = " + QString::number(bank)), -10200);
    EXPECT_TRUE(ledger_invariants_hold(core()));
}

TEST_F(Txnip3Test, ANegativeCashbackAndACancelledPayment) {
    ASSERT_TRUE(enter([this] {
        fill_payment("50.00");
        // Turning to the cashback page ticks the box and fills in the cash account. A cashback of
        // -20.00 leaves cash summing to -2000.
        form->PageControl1->setCurrentWidget(form->CashbackTab);
        EXPECT_TRUE(form->CashbackCB->isChecked());
        EXPECT_EQ(form->CashAccBox->id(), cash);
        form->CashbackAmtEd->setText("-20.00");
        form->AddBtn->click();
    }));
    EXPECT_EQ(sql_int("select sum(amt) from pstg where objid = " + QString::number(cash)), -2000);
    TTxn saved;
    ASSERT_TRUE(enter([this] {
        fill_payment("9.99");
        // A payment saved as cancelled keeps the cancelled flag and has no nonzero posting.
        form->CancelledCB->setChecked(true);
        form->AddBtn->click();
    }, &saved));
    EXPECT_TRUE(read(saved.id).cancelled);
    EXPECT_EQ(sql_int("select count(*) from pstg where amt <> 0 and txnid = " + QString::number(saved.id)), 0);
    EXPECT_TRUE(ledger_invariants_hold(core()));
}

TEST_F(Txnip3Test, AMonthlyRepeaterAndAnInstanceEditCarriedToLaterInstances) {
    // Answers yes to every question, including the confirmation asked on update.
    host.set_default_answer(true);
    ASSERT_TRUE(enter([this] {
        fill_payment("700.00");
        form->ActualEd->setText("2024-01-05");
        form->PageControl1->setCurrentWidget(form->RepeatTab);
        EXPECT_TRUE(form->RepeatCB->isChecked());
        EXPECT_EQ(form->PageControl1->tabText(1), "REPEAT!");
        EXPECT_TRUE(form->MonthlyRB->isChecked());
        EXPECT_EQ(form->RptFromEd->text(), "2024-01-05");
        // A monthly repeater running from 2024-01-05 to 2024-12-31.
        form->UntilEd->setText("2024-12-31");
        form->AddBtn->click();
    }));
    ASSERT_GE(txns(), 3) << "January, February and March at least";
    EXPECT_EQ(sql_int("select count(*) from rptr where rptactive = 1"), 1);
    // The first instance is the lowest id with instance > 0. from_it counts it and every row after
    // it, and all of them must carry 750.00 after the edit.
    const int first = int(sql_int("select min(id) from txn where instance > 0"));
    const qint64 from_it = sql_int("select count(*) from txn where id >= " + QString::number(first));
    ASSERT_GE(from_it, 2);
    forms_testing::on_next_modal([this](QWidget*) {
        EXPECT_EQ(form->windowTitle(), "Edit transaction");
        EXPECT_EQ(form->AddBtn->text(), "Update");
        // Editing an instance shows the instance label, with the Update caption on the Add button.
        EXPECT_TRUE(form->InstanceLbl->isVisible());
        form->AmountEd->setText("750.00");
        form->AddBtn->click();
    });
    ASSERT_TRUE(form->edit_txn_by_id(core(), first));
    // The number of rows at 75000 must equal from_it, meaning the edit reached every later
    // instance. Host messages are printed if it fails.
    EXPECT_EQ(sql_int("select count(*) from txn where amt = 75000"), from_it) << "the edit and the later instances" << host.messages().join("|").toStdString();
    EXPECT_TRUE(host.questions().contains("Update existing transaction - OK ?"));
    EXPECT_TRUE(ledger_invariants_hold(core()));
}

TEST_F(Txnip3Test, TextBoxesHoldNoMoreThanTheirColumns) {
    EXPECT_FALSE(enter([this] {
        // Typing stops at each box's length: 25 r's leave 20, 45 d's leave 40, and 12 digits leave
        // at most 10 in the batch box.
        QTest::keyClicks(form->RefEd, QString(25, 'r'));
        QTest::keyClicks(form->DescEd, QString(45, 'd'));
        QTest::keyClicks(form->BatchNumEd, QStringLiteral("123456789012"));
        EXPECT_EQ(form->RefEd->text().size(), 20);
        EXPECT_EQ(form->DescEd->text().size(), 40);
        EXPECT_LE(form->BatchNumEd->text().size(), 10);
        form->CancelBtn->click();
    }));
}

TEST_F(Txnip3Test, ChoosingACounterpartyOffersItsLastAmountAndDescription) {
    ASSERT_TRUE(enter([this] {
        // The first entry stores 31.40 and "Bread and milk" for Shop. The next entry offers both
        // again when Shop is chosen.
        fill_payment("31.40");
        form->DescEd->setText("Bread and milk");
        form->AddBtn->click();
    }));
    EXPECT_FALSE(enter([this] {
        form->AmountEd->clear();
        form->DescEd->clear();
        // Empties the box first, so typing "Shop" is a change of counterparty and not the early
        // return in type_acc.
        type_acc(form->CptyBox, "");
        type_acc(form->CptyBox, "Shop");
        EXPECT_EQ(form->AmountEd->text(), "31.40");
        EXPECT_EQ(form->DescEd->text(), "Bread and milk");
        // turned off: nothing offered
        form->ProposeCB->setChecked(false);
        form->AmountEd->clear();
        // Employer first, for the same reason, so Shop is chosen afresh with the offer turned off.
        type_acc(form->CptyBox, "Employer");
        type_acc(form->CptyBox, "Shop");
        EXPECT_TRUE(form->AmountEd->text().isEmpty());
        form->CancelBtn->click();
    }));
}

TEST_F(Txnip3Test, TheFormFillsItsHooksAndRefusesTypesItCannotEdit) {
    MainHooks& h = main_hooks();
    // The form fills these six hooks while it exists.
    EXPECT_TRUE(h.new_txn && h.edit_txn && h.copy_txn && h.new_txn_for_acc && h.sweep_input && h.view_txn);
    TTxn z = txn('Z', bank, 0, 0, 100);
    // With this hook cleared, editing a 'Z' transaction gives exactly one message. A 'D'
    // transaction gets the fixed refusal.
    h.edit_reconciled_balance = nullptr;
    EXPECT_FALSE(form->edit_txn(core(), z));
    EXPECT_EQ(host.messages().size(), 1);
    host.clear();
    TTxn d = txn('D', 0, 0, 0, 0);
    EXPECT_FALSE(form->edit_txn(core(), d));
    EXPECT_EQ(host.messages(), QStringList{"Cannot edit this transaction type"});

    // a receipt for a counterparty from the postings list's hook
    host.clear();
    forms_testing::on_next_modal([this](QWidget*) {
        EXPECT_TRUE(form->ReceiptRB->isChecked());
        EXPECT_EQ(form->CptyBox->id(), employer);
        form->ActualCB->setChecked(true);
        form->ActualEd->setText("2024-03-02");
        form->AmountEd->setText("2000.00");
        type_acc(form->ExtAccBox, "Bank");
        type_acc(form->IntAccBox, "Salary");
        form->AddBtn->click();
    });
    int id = 0;
    // A receipt opened for the employer through the hook comes up with Receipt chosen and the
    // employer set. 2000.00 gives the bank +200000.
    ASSERT_TRUE(h.new_txn_for_acc(QChar('R'), false, employer, id));
    EXPECT_EQ(pstg(id, bank).amt, 200000);

    // the sweep of the postings list: the prepared record, with the reference "sweep"
    TTxn sweep = txn('P', bank, shop, food, 4200, {2024, 3, 3});
    // Only the external account is set going in. The counterparty chosen in the form is written
    // back into picks after the save.
    SweepSlots picks;
    picks.ext_acc = bank;
    forms_testing::on_next_modal([this](QWidget*) {
        EXPECT_EQ(form->AmountEd->text(), "42.00");
        EXPECT_EQ(form->RefEd->text(), "sweep");
        form->AddBtn->click();
    });
    ASSERT_TRUE(h.sweep_input(core(), sweep, picks));
    EXPECT_EQ(read(sweep.id).ref, "sweep");
    EXPECT_EQ(picks.cpty, shop) << "the selections go back to the sweep";
    EXPECT_TRUE(ledger_invariants_hold(core()));

    // Deleting the form clears the hooks it filled, so no hook is left pointing into a deleted
    // form.
    delete form;
    form = nullptr;
    EXPECT_FALSE(h.new_txn) << "the hooks go with the form";
}

TEST_F(Txnip3Test, AddAndNewSavesThreeEntriesInARowKeepingDateAccountsAndType) {
    host.set_default_answer(true);
    std::vector<int> ids;
    TTxn saved;
    ASSERT_TRUE(enter([&] {
        // Add and new saves the entry but keeps the window open. Date, type and accounts stay,
        // while the amount and description clear and the amount box takes the focus.
        fill_payment("3.10");
        form->DescEd->setText("Milk");
        EXPECT_TRUE(form->AddNewBtn->isVisible());
        for (const char* amount : {"4.20", "5.30"}) {
            form->AddNewBtn->click();
            ASSERT_TRUE(form->isVisible()) << "the window stays for the next entry";
            // The id just saved is read from the shared selections' current record.
            ids.push_back(TFtxnip3::selections().current.id);
            EXPECT_EQ(form->IdLbl->text(), "NEW");
            EXPECT_TRUE(form->AmountEd->text().isEmpty());
            EXPECT_TRUE(form->DescEd->text().isEmpty());
            EXPECT_EQ(form->focusWidget(), form->AmountEd);
            EXPECT_EQ(form->ActualEd->text(), "2024-03-01") << "the date stays";
            EXPECT_TRUE(form->PaymentRB->isChecked()) << "the type stays";
            EXPECT_EQ(form->ExtAccBox->id(), bank);
            EXPECT_EQ(form->CptyBox->id(), shop);
            EXPECT_EQ(form->IntAccBox->id(), food);
            form->AmountEd->setText(amount);
            form->DescEd->setText(QStringLiteral("Shop ") + amount);
        }
        // the last with Ctrl+Enter, then closed with Add
        QTest::keyClick(form->DescEd, Qt::Key_Return, Qt::ControlModifier);
        ids.push_back(TFtxnip3::selections().current.id);
        form->AmountEd->setText("6.40");
        form->AddBtn->click();
    }, &saved));
    // The last id arrives through saved, because Add closes the form.
    ids.push_back(saved.id);
    EXPECT_TRUE(form->closed_by_add());
    ASSERT_EQ(ids.size(), 4u);
    // Amounts in minor units: 3.10 is 310, and so on. Each bank posting is the negative amount.
    const std::vector<qint64> amounts{310, 420, 530, 640};
    const QStringList descriptions{"Milk", "Shop 4.20", "Shop 5.30", ""};
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(i);
        const TTxn t = read(ids[i]);
        EXPECT_EQ(t.amt, amounts[i]);
        EXPECT_EQ(t.narrative, descriptions[int(i)]);
        EXPECT_EQ(t.accid1, bank);
        EXPECT_EQ(t.accid2, shop);
        EXPECT_EQ(t.accid4, food);
        EXPECT_EQ(date_to_int(t.txndate), 20240301);
        EXPECT_EQ(pstg(ids[i], bank).amt, -amounts[i]);
    }
    EXPECT_EQ(txns(), 4);
    EXPECT_EQ(sql_int("select count(*) from txn where amt = 0"), 0) << "no empty entry saved";
    EXPECT_TRUE(ledger_invariants_hold(core()));

    // ended with Cancel after Add and new: the entries stay, the opening did not end with Add
    ASSERT_TRUE(enter([&] {
        form->AmountEd->setText("1.00");
        form->AddNewBtn->click();
        form->CancelBtn->click();
    }));
    EXPECT_FALSE(form->closed_by_add());
    EXPECT_EQ(txns(), 5);

    // a refused Add and new keeps the entry as typed
    host.clear();
    // A refused Add and new shows "Amount not specified" once and keeps the typed description.
    EXPECT_FALSE(enter([&] {
        form->AmountEd->clear();
        form->DescEd->setText("nothing");
        form->AddNewBtn->click();
        EXPECT_EQ(form->DescEd->text(), "nothing");
        form->CancelBtn->click();
    }));
    EXPECT_EQ(host.messages(), QStringList{"Amount not specified"});
    EXPECT_EQ(txns(), 5);

    // editing: no Add and new
    forms_testing::on_next_modal([this](QWidget*) {
        // Add and new is hidden when editing. Cancel makes edit_txn_by_id return false.
        EXPECT_FALSE(form->AddNewBtn->isVisible());
        form->CancelBtn->click();
    });
    EXPECT_FALSE(form->edit_txn_by_id(core(), ids[0]));
}

TEST_F(Txnip3Test, TabRunsAmountAccountsChannelDescriptionAndOneEnterTakesAnAccount) {
    EXPECT_FALSE(enter([this] {
        fill_payment();
        form->AmountEd->setFocus();
        QStringList order;
        // From the amount box, five Tabs visit these widgets by object name, and an account box's
        // edit is named after its box plus "Ed".
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(form->focusWidget(), Qt::Key_Tab);
            order << form->focusWidget()->objectName();
        }
        EXPECT_EQ(order, (QStringList{"ExtAccBoxEd", "ExtChCombo", "CptyBoxEd", "IntAccBoxEd", "DescEd"}))
            << "the currency button is skipped";

        // one Enter takes the typed counterparty and moves on
        form->CptyBox->Ed->setFocus();
        form->CptyBox->Ed->clear();
        // "empl" with one Enter takes Employer and moves the focus to the next box, without
        // saving.
        QTest::keyClicks(form->CptyBox->Ed, "empl");
        QTest::keyClick(form->CptyBox->Ed, Qt::Key_Return);
        EXPECT_EQ(form->CptyBox->id(), employer);
        EXPECT_EQ(form->focusWidget(), form->IntAccBox->Ed);
        EXPECT_TRUE(form->isVisible()) << "taking an account does not save";

        // an offer chosen in the drop-down (the Enter the drop-down takes) is taken at once
        form->CptyBox->Ed->setFocus();
        form->CptyBox->Ed->setText("h");
        // Emitting the completer's activated signal stands in for choosing "Shop" in the
        // drop-down. The box takes it even though only "h" was typed, and moves on.
        emit form->CptyBox->Ed->completer()->activated(QStringLiteral("Shop"));
        EXPECT_EQ(form->CptyBox->id(), shop);
        EXPECT_EQ(form->CptyBox->Ed->text(), "Shop");
        EXPECT_EQ(form->focusWidget(), form->IntAccBox->Ed);
        EXPECT_TRUE(form->isVisible());
        form->CancelBtn->click();
    }));
    EXPECT_EQ(txns(), 0);
}

TEST_F(Txnip3Test, TheChannelIsChosenInTheDropDownOfTheAccountsOpenChannels) {
    // Adds channels 8, 9 and 10 to the bank next to the fixture's Card (7). They differ in chsts
    // and chtype, and the payment list shows only Card and 8.
    sql("insert into channel (chnum, accid, chname, chsts, chtype) values (8, " + QString::number(bank) +
        ", 'Standing order', 0, 'P')");
    sql("insert into channel (chnum, accid, chname, chsts, chtype) values (9, " + QString::number(bank) +
        ", 'Old cheques', 1, 'X')");
    sql("insert into channel (chnum, accid, chname, chsts, chtype) values (10, " + QString::number(bank) +
        ", 'Paying in', 0, 'R')");
    TTxn saved;
    ASSERT_TRUE(enter([this] {
        fill_payment();
        QStringList items;
        for (int i = 0; i < form->ExtChCombo->count(); ++i) items << form->ExtChCombo->itemText(i);
        EXPECT_EQ(items, (QStringList{"< no channel >", "Card", "Standing order"}))
            << "open payment channels only";
        form->ExtChCombo->setFocus();
        // Typing "S" selects "Standing order", and the account box's text follows as "Bank /
        // Standing order".
        QTest::keyClicks(form->ExtChCombo, "S");
        EXPECT_EQ(form->ExtChCombo->currentText(), "Standing order");
        EXPECT_EQ(form->ExtAccBox->Ed->text(), "Bank / Standing order");
        // a receipt offers the receipt channels
        form->ReceiptRB->setChecked(true);
        items.clear();
        for (int i = 0; i < form->ExtChCombo->count(); ++i) items << form->ExtChCombo->itemText(i);
        // Switching to a receipt changes the list to Card and channel 10.
        EXPECT_EQ(items, (QStringList{"< no channel >", "Card", "Paying in"}));
        form->PaymentRB->setChecked(true);
        form->ExtChCombo->setCurrentIndex(form->ExtChCombo->findText("Card"));
        // setCurrentIndex does not emit activated, which Qt emits only on user choice, so the
        // signal is emitted by hand for the form to take Card.
        emit form->ExtChCombo->activated(form->ExtChCombo->currentIndex());
        form->AddBtn->click();
    }, &saved));
    // Card is channel 7 and is stored on both the transaction and the bank posting.
    EXPECT_EQ(read(saved.id).chnum, 7);
    EXPECT_EQ(pstg(saved.id, bank).chnum, 7);
}

TEST_F(Txnip3Test, ATransferDoesNotInheritAPaymentsDescription) {
    ASSERT_TRUE(enter([this] {
        fill_payment();
        form->DescEd->setText("Weekly shop");
        form->AddBtn->click();
    }));
    // the next entry starts from the payment, description and all; a transfer drops it
    TTxn saved;
    forms_testing::on_next_modal([&](QWidget*) {
        // The next entry from a payment carries over its description. Switching to a transfer
        // clears it, but a description typed for the transfer survives the switch to internal and
        // back.
        EXPECT_EQ(form->DescEd->text(), "Weekly shop");
        form->TransferRB->setChecked(true);
        EXPECT_TRUE(form->DescEd->text().isEmpty());
        // one typed for the transfer stays through a change of kind
        form->DescEd->setFocus();
        QTest::keyClicks(form->DescEd, "To savings");
        form->InternalRB->setChecked(true);
        form->ExternalRB->setChecked(true);
        EXPECT_EQ(form->DescEd->text(), "To savings");
        form->AmountEd->setText("50.00");
        type_acc(form->ExtAccBox, "Bank");
        type_acc(form->IntAccBox, "Cash");
        form->AddBtn->click();
    });
    // Add saves the transfer, so new_txn_from_previous returns its new id.
    const int id = form->new_txn_from_previous(core());
    ASSERT_GT(id, 0);
    EXPECT_EQ(read(id).narrative, "To savings");

    // a transfer from an account's postings, after a payment: no payment description either
    ASSERT_TRUE(enter([this] {
        fill_payment();
        form->DescEd->setText("Weekly shop");
        form->AddBtn->click();
    }));
    forms_testing::on_next_modal([this](QWidget*) {
        EXPECT_TRUE(form->TransferRB->isChecked());
        EXPECT_TRUE(form->DescEd->text().isEmpty());
        form->CancelBtn->click();
    });
    Tacc acc;
    ASSERT_TRUE(read_acc(core(), cash, acc));
    // Called with 3 and the cash account, the form opens on Transfer with no description even
    // right after a payment. Cancel makes it return 0.
    EXPECT_EQ(form->new_txn_for_acc(core(), 3, acc), 0);
}

TEST_F(Txnip3Test, AnUnknownCounterpartyIsOfferedAndMade) {
    TTxn saved;
    ASSERT_TRUE(enter([&] {
        fill_payment();
        host.answer_no();
        // "Greengrocer" matches no account, so the form asks to make one. "No" keeps Shop, and
        // "yes" on the second try makes the account and puts it in the counterparty slot.
        type_acc(form->CptyBox, "Greengrocer");
        EXPECT_EQ(form->CptyBox->id(), shop) << "declined: the one before stays";
        EXPECT_EQ(host.questions(), QStringList{"New counterparty \"Greengrocer\" - OK ?"});
        host.answer_yes();
        type_acc(form->CptyBox, "greengrocer");
        form->AddBtn->click();
    }, &saved));
    // The new account is found by name in the account table, and its cptyrcvs flag is 1.
    const int made = int(sql_int("select id from account where type2 = 4 and name = 'Greengrocer'"));
    ASSERT_GT(made, 0);
    EXPECT_EQ(read(saved.id).accid2, made);
    EXPECT_EQ(sql_int("select cptyrcvs from account where id = " + QString::number(made)), 1) << "a payee";
    EXPECT_TRUE(ledger_invariants_hold(core()));
}

}  // namespace
}  // namespace posting_testing
