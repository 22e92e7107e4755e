// The counterparty dialog driven through its widgets on a real ledger: a new counterparty and
// the default, an existing name, the payer/payee rule, its group, and the "Ext accounts" tab
// with its default marker and "Use as default".
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include "core/store/acctypes.h"
#include "tests/forms/accounts/accdets_fixture.h"

using namespace mintor;
using namespace mintor::forms;

namespace accdets_testing {
namespace {

class CptyForm : public AccDetsTest {
protected:
    // A counterparty I pay.
    int payee(const QString& name) {
        // Adds a counterparty with cptyrcvs set and cptypays left as added, so it starts as a
        // payee only.
        const int id = add_acc(kTypeCounterparty, name);
        sql("update account set cptyrcvs = 1 where id = " + QString::number(id));
        return id;
    }
    // One line per grid row, with three cells joined by "|", e.g. "Barclays Current|GBP|default";
    // column 2 is read even while it is hidden.
    static QStringList ext_rows(TFCpty* d) {
        QStringList out;
        for (int r = 0; r < d->ExtAccsGrid->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < 3; ++c) cells << d->ExtAccsGrid->item(r, c)->text();
            out << cells.join("|");
        }
        return out;
    }
};

TEST_F(CptyForm, ANewCounterpartyIsAPayeeInTheBaseCurrencyAndTheFirstBecomesTheDefault) {
    core().run.bals_ccy = "USD";
    const int id = make<TFCpty>(kTypeCounterparty, "Tesco", [&](TFCpty* d) {
        EXPECT_EQ(d->windowTitle(), "Counterparty details - New");
        // A counterparty not yet saved has no ext-accounts tab and shows "Id 0".
        EXPECT_FALSE(d->PageControl1->isTabVisible(d->PageControl1->indexOf(d->ExtAccsTab)));
        EXPECT_TRUE(d->PayeeBox->isChecked());
        EXPECT_FALSE(d->PayerBox->isChecked());
        EXPECT_FALSE(d->FavBox->isChecked());
        EXPECT_EQ(d->IdLbl->text(), "Id 0");
        d->OKBtn->click();  // no "not in a group" question for counterparties
    });
    ASSERT_GT(id, 0);
    EXPECT_EQ(host.events().size(), 0u);
    // The concatenated fields read type2 "4", currency "GBP" even though bals_ccy is USD, cptypays
    // 0, cptyrcvs 1, and both default pots 0.
    EXPECT_EQ(text_of("select type2 || ccy || cptypays || cptyrcvs || payerdftpot || payeedftpot from account where id = " +
                      QString::number(id)),
              "4GBP0100");
    // With no counterparty before it, the new one becomes the default.
    EXPECT_EQ(core().settings.default_cpty_id, id);
}

TEST_F(CptyForm, AnExistingNameGivesTheExistingCounterparty) {
    const int acme = add_acc(kTypeCounterparty, "Acme Ltd");
    const int before = int(sql_int("select count(*) from account"));
    // The name is matched regardless of case, so "ACME LTD" finds "Acme Ltd" and returns its id,
    // without a new row and without the payer tick.
    const int id = make<TFCpty>(kTypeCounterparty, "ACME LTD", [](TFCpty* d) {
        d->PayerBox->click();
        d->OKBtn->click();
    });
    EXPECT_EQ(id, acme);
    EXPECT_EQ(host.messages(), QStringList{"Counterparty \"Acme Ltd\"already exists"});
    EXPECT_EQ(sql_int("select count(*) from account"), before);
    EXPECT_FALSE(acc(acme).cptypays) << "the existing one is taken as it is";
}

TEST_F(CptyForm, ACounterpartyMustPayOrBePaid) {
    const int id = payee("Employer");
    EXPECT_TRUE(details<TFCpty>(id, [&](TFCpty* d) {
        d->PayeeBox->setChecked(false);
        d->PayerBox->setChecked(false);
        // With neither box ticked the save is refused and the dialog stays open for another try.
        d->OKBtn->click();
        EXPECT_EQ(host.messages(), QStringList{"Counterparty must be a payer or a payee (or both)"});
        EXPECT_TRUE(d->isVisible());
        d->PayerBox->setChecked(true);
        d->OKBtn->click();
    }));
    EXPECT_TRUE(acc(id).cptypays);
    EXPECT_FALSE(acc(id).cptyrcvs);
}

TEST_F(CptyForm, ACounterpartyGroupOfAnyCurrencyTakesItWithoutQuestions) {
    // The group is created with date 20000101; joining it raises no question or message, and the
    // stored path takes its name.
    const int shops = group(kTypeCptyGroup, "Shops", 20000101);
    const int id = payee("Corner shop");
    EXPECT_TRUE(details<TFCpty>(id, [&](TFCpty* d) {
        select_group(d->GrpCombo, shops);
        d->OKBtn->click();
    }));
    EXPECT_EQ(host.events().size(), 0u);
    EXPECT_EQ(acc(id).grpid, shops);
    EXPECT_EQ(acc(id).path, "  Shops :");
}

TEST_F(CptyForm, TheExtAccountsTabMarksTheDefaultAndUseAsDefaultIsStoredByUpdate) {
    const int bank = payee("Barclays");
    const int current = add_acc(kTypeExternal, "Barclays Current");
    // The two accwith links point each way: the counterparty names its default external account,
    // and the account names its provider.
    sql(QStringLiteral("update account set accwith = %1 where id = %2").arg(bank).arg(current));
    sql(QStringLiteral("update account set accwith = %1 where id = %2").arg(current).arg(bank));

    // one account: no default column, no note
    details<TFCpty>(bank, [&](TFCpty* d) {
        EXPECT_EQ(d->PageControl1->tabText(d->PageControl1->indexOf(d->ExtAccsTab)), "EXT ACCOUNTS");
        EXPECT_EQ(ext_rows(d), QStringList{"Barclays Current|GBP|default"});
        // With a single account the default column and the note are hidden.
        EXPECT_TRUE(d->ExtAccsGrid->isColumnHidden(2));
        EXPECT_TRUE(d->ExtAccsNote->isHidden());
        d->CancelBtn->click();
    });

    const int card = add_acc(kTypeExternal, "Barclaycard", "USD");
    // The closed USD card is listed first, by name, with a "(closed)" suffix.
    sql(QStringLiteral("update account set accwith = %1, closedate = 20240101 where id = %2").arg(bank).arg(card));
    // two: the marker shows; "Use as default" then closing asks to discard
    details<TFCpty>(bank, [&](TFCpty* d) {
        EXPECT_EQ(ext_rows(d), (QStringList{"Barclaycard (closed)|USD|", "Barclays Current|GBP|default"}));
        EXPECT_FALSE(d->ExtAccsGrid->isColumnHidden(2));
        EXPECT_FALSE(d->ExtAccsNote->isHidden());
        d->ExtAccsGrid->setCurrentCell(0, 0);
        // Moving the marker only changes the grid and switches to edit mode; the message says it
        // is stored by Update, and Cancel asks before discarding it.
        d->UseAsDefault1->trigger();
        EXPECT_EQ(ext_rows(d), (QStringList{"Barclaycard (closed)|USD|default", "Barclays Current|GBP|"}));
        EXPECT_EQ(host.messages(), QStringList{"Use UPDATE button to commit this change"});
        EXPECT_EQ(d->mode(), QLatin1Char('E'));
        host.answer_yes();
        d->CancelBtn->click();
    });
    EXPECT_EQ(host.questions(), QStringList{"Discard changes - OK ?"});
    EXPECT_EQ(acc(bank).accwith, current);

    // and "Update" stores it
    EXPECT_TRUE(details<TFCpty>(bank, [&](TFCpty* d) {
        d->ExtAccsGrid->setCurrentCell(0, 0);
        d->UseAsDefault1->trigger();
        // Update after Use as default stores the card as the counterparty's accwith.
        d->OKBtn->click();
    }));
    EXPECT_EQ(acc(bank).accwith, card);
}

TEST_F(CptyForm, AnExtAccountsDetailsOpenASecondDialogAndItsPostingsCloseThisOne) {
    const int bank = add_acc(kTypeCounterparty, "Barclays");
    const int current = add_acc(kTypeExternal, "Barclays Current", "USD");
    sql(QStringLiteral("update account set accwith = %1 where id = %2").arg(bank).arg(current));
    int opened = 0;
    // The postings hook records which account was opened, in place of opening a postings window.
    main_hooks().open_postings = [&](int id) { opened = id; };
    // The dialog is closed by ExtPostings rather than by OK, so details gives false here.
    EXPECT_FALSE(details<TFCpty>(bank, [&](TFCpty* d) {
        d->ExtAccsGrid->setCurrentCell(0, 0);
        // the account's own dialog, whose provider button opens a second counterparty dialog
        on_dialog<TFExtAcc>([&](TFExtAcc* e) {
            EXPECT_EQ(e->NameBox->text(), "Barclays Current");
            EXPECT_EQ(e->ProviderBox->text(), "Barclays");
            // The provider button opens a second counterparty dialog, separate from the one
            // already open, on the same counterparty.
            on_dialog<TFCpty>([&](TFCpty* second) {
                EXPECT_NE(second, d);
                EXPECT_EQ(second->NameBox->text(), "Barclays");
                second->CancelBtn->click();
            });
            e->ProviderDetsBtn->click();
            e->CancelBtn->click();
        });
        d->ExtDetails1->trigger();
        EXPECT_TRUE(d->isVisible());
        // Opening the USD account's postings switches the balance currency, reports it, and closes
        // this dialog.
        d->ExtPostings1->trigger();
        EXPECT_FALSE(d->isVisible());
    }));
    EXPECT_EQ(host.messages(), QStringList{"Switching currency from GBP to USD"});
    EXPECT_EQ(core().run.bals_ccy, "USD");
    EXPECT_EQ(opened, current);
}

}  // namespace
}  // namespace accdets_testing
