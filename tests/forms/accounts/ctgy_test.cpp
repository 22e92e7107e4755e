// The internal account dialog (categories and pots) driven through its widgets on a real
// ledger: always in the base currency, the first category as the default, a switch between
// category and pot, the refusals, and no base currency.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>

#include "core/db/dbstatus.h"
#include "core/db/runstate.h"
#include "core/store/acctypes.h"
#include "tests/forms/accounts/accdets_fixture.h"

using namespace mintor;
using namespace mintor::forms;

namespace accdets_testing {
namespace {

// Uses the shared fixture unchanged.
class CtgyForm : public AccDetsTest {};

TEST_F(CtgyForm, ANewCategoryIsInTheBaseCurrencyAndTheFirstBecomesTheDefault) {
    // The selected currency is set to USD, yet the dialog shows and stores GBP. An internal
    // account ignores the selection.
    core().run.bals_ccy = "USD";
    const int pot = make<TFCtgy>(kTypePot, "Holiday fund", [&](TFCtgy* d) {
        EXPECT_EQ(d->windowTitle(), "Internal Account details - New");
        // An unsaved account shows Id 0.
        EXPECT_EQ(d->IdLbl->text(), "Id 0");
        EXPECT_EQ(d->CcyLbl->text(), "Currency = GBP");
        EXPECT_TRUE(d->CtgyRdio->isChecked()) << "Category is the default";
        EXPECT_EQ(d->OpenDateBox->text(), "");
        d->PotRdio->click();
        // The save asks one question, answered yes ahead of the OK click.
        host.answer_yes();
        d->OKBtn->click();
    });
    ASSERT_GT(pot, 0);
    // A pot leaves default_ctgy_id at -1.
    EXPECT_EQ(core().settings.default_ctgy_id, -1) << "a pot is not the default category";

    const int food = make<TFCtgy>(kTypeCategory, "Groceries", [&](TFCtgy* d) {
        host.answer_yes();
        d->OKBtn->click();
    });
    ASSERT_GT(food, pot);
    // The columns are concatenated: type2 6 (pot), ccy GBP, opendate 0.
    EXPECT_EQ(text_of("select type2 || ccy || opendate from account where id = " + QString::number(pot)), "6GBP0");
    // type2 3 (category), ccy GBP, fav 1.
    EXPECT_EQ(text_of("select type2 || ccy || fav from account where id = " + QString::number(food)), "3GBP1");
    // The first category becomes the default even though a pot was saved earlier.
    EXPECT_EQ(core().settings.default_ctgy_id, food);
}

TEST_F(CtgyForm, RefusalsKeepTheDialogOpen) {
    add_acc(kTypeCategory, "Groceries");
    add_acc(kTypePot, "Rainy day");
    make<TFCtgy>(kTypeCategory, "", [&](TFCtgy* d) {
        d->OKBtn->click();  // no name: refused without a word
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(host.events().size(), 0u);
        // "groceries" matches the existing "Groceries" regardless of case. The message quotes the
        // stored spelling.
        d->NameBox->setText("groceries");
        host.answer_yes();
        d->OKBtn->click();
        EXPECT_EQ(host.messages(), QStringList{"Internal Account \"Groceries\"already exists"});
        // a pot may share a category's name
        d->NameBox->setText("Groceries");
        // Switching to pot makes the same name acceptable, because only a category named Groceries
        // exists.
        d->PotRdio->click();
        host.answer_yes();
        d->OKBtn->click();
        EXPECT_FALSE(d->isVisible());
    });
    // Exactly one pot carries the name, so the refused attempts wrote nothing.
    EXPECT_EQ(sql_int("select count(*) from account where type2 = 6 and name = 'Groceries'"), 1);
}

TEST_F(CtgyForm, SwitchingAStoredCategoryToAPotNeedsARebalance) {
    const int id = add_acc(kTypeCategory, "Savings");
    // The flag is cleared first, so the check at the end proves that the save set it.
    set_rebalance_needed(core(), false);
    EXPECT_TRUE(details<TFCtgy>(id, [&](TFCtgy* d) {
        EXPECT_EQ(d->windowTitle(), "Internal Account details");
        EXPECT_TRUE(d->CtgyRdio->isChecked());
        EXPECT_EQ(d->DebugLbl->text(), "pre version 2.11.00 (May 2015) account type was \"Category\"");
        d->PotRdio->click();
        // Changing the radio on a stored account switches the mode to 'E'.
        EXPECT_EQ(d->mode(), QLatin1Char('E'));
        host.answer_yes();
        d->OKBtn->click();
    }));
    EXPECT_EQ(acc(id).type2, kTypePot);
    // Turning a stored category into a pot marks the balances for rebalancing.
    EXPECT_TRUE(core().run.rebal_needed);
}

TEST_F(CtgyForm, AnInternalAccountOpensOnItsNotesWhenItHasThem) {
    const int id = add_acc(kTypeCategory, "Gifts");
    sql("update account set note = 'birthdays' where id = " + QString::number(id));
    // A stored note makes the dialog open on the Notes tab, labelled "NOTES".
    details<TFCtgy>(id, [](TFCtgy* d) {
        EXPECT_EQ(d->PageControl1->currentWidget(), d->NotesTab);
        EXPECT_EQ(d->PageControl1->tabText(d->PageControl1->indexOf(d->NotesTab)), "NOTES");
        d->CancelBtn->click();
    });
}

TEST_F(CtgyForm, WithoutABaseCurrencyNothingOpens) {
    // Both the ledger's base flag and the run's base currency are cleared, so no base currency
    // remains.
    sql("update ccy set base = 0");
    core().run.base_ccy.clear();
    // Both kinds return -1, each with the same message, and the category dialog never appears.
    EXPECT_EQ(new_acc(core(), kTypeCategory, "Groceries"), -1);
    EXPECT_EQ(new_acc(core(), kTypeCounterparty, "Tesco"), -1);
    EXPECT_EQ(host.messages(),
              QStringList(2, "Use main menu option \"Currencies\" to enter base-currency (with rate = 1.0000)"));
    EXPECT_FALSE(ctgy->isVisible());
}

}  // namespace
}  // namespace accdets_testing
