// The counterparty categories window on a real ledger: the links of each direction on the
// Preferred, Hidden and Closed tabs, hiding and unhiding, "Set as default", "Hideall", and
// the chooser of the input form with its modes.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QTableView>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "core/store/acctypes.h"
#include "tests/forms/accounts/accdets_fixture.h"
#include "tests/forms/forms_support.h"

using namespace mintor;
using namespace mintor::forms;

namespace accdets_testing {
namespace {

// Fixture with one counterparty, Tesco, linked to five categories: four on purchases (one of them
// closed) and one, Refunds, on sales. Each tab and each direction therefore has something distinct
// to show.
class CptyPots : public AccDetsTest {
protected:
    void SetUp() override {
        AccDetsTest::SetUp();
        tesco = add_acc(kTypeCounterparty, "Tesco");
        groceries = add_acc(kTypeCategory, "Groceries");
        eating = add_acc(kTypeCategory, "Eating out");
        household = add_acc(kTypeCategory, "Household");
        old = add_acc(kTypeCategory, "Old things");
        refunds = add_acc(kTypeCategory, "Refunds");
        // The close date makes "Old things" the only closed category. The tests expect it on the
        // Closed tab instead of Preferred, and Set as default still hides its link.
        sql("update account set closedate = 20230101 where id = " + QString::number(old));
        // Links go in as Groceries, Eating out, Household, Old things, yet the lists are expected
        // in name order. The order therefore comes from the window, not from insertion.
        for (int c : {groceries, eating, household, old}) link(c, 'P');
        link(refunds, 'S');
    }
    // Inserts one cptyctgy row for Tesco with no hidden value. The first test expects an empty
    // Hidden tab, so such a link counts as not hidden. ps is the purchsale letter that the tests
    // query, 'P' or 'S'.
    void link(int ctgy, char ps) {
        sql(QStringLiteral("insert into cptyctgy (cptyid, ctgyid, purchsale) values (%1, %2, '%3')")
                .arg(tesco)
                .arg(ctgy)
                .arg(QLatin1Char(ps)));
    }
    static QStringList names(const QTableView* list) { return forms_testing::column_texts(list); }
    static void pick(QTableView* list, const QString& name) { forms_testing::stand_on_text(list, name); }
    // Reads the hidden flags straight from the ledger, across both directions, in name order and
    // joined by ", ". An empty string means no link is hidden. This shows that the window wrote
    // the change and did not only move rows between its lists.
    QString hidden_rows() {
        QStringList out;
        QSqlQuery q = open_query(core(), "select o.name from cptyctgy c join account o on o.id = c.ctgyid "
                                         "where c.hidden = 1 order by o.name");
        while (q.next()) out << q.value(0).toString();
        return out.join(", ");
    }
    // Account ids set in SetUp; they stay 0 until then.
    int tesco = 0, groceries = 0, eating = 0, household = 0, old = 0, refunds = 0;
};

// cpty_ctgies opens the window modeless for browsing, so the OK button of the chooser stays
// hidden.
TEST_F(CptyPots, TheLinksOfEachDirectionOnTheirTabs) {
    cpty_ctgies(core(), tesco);
    EXPECT_TRUE(pots->isVisible());
    EXPECT_FALSE(pots->isModal());
    EXPECT_EQ(pots->windowTitle(), "Counterparty Categories");
    EXPECT_EQ(pots->CptyLbl->text(), "Tesco");
    // Tesco has no cptypays set yet, so the window opens on purchases and lists only the 'P'
    // links.
    EXPECT_TRUE(pots->PurchRdio->isChecked()) << "a payee: purchases";
    EXPECT_EQ(names(pots->PreferredList), (QStringList{"Eating out", "Groceries", "Household"}));
    EXPECT_EQ(names(pots->HiddenList), QStringList{});
    EXPECT_EQ(names(pots->ClosedList), QStringList{"Old things"});
    EXPECT_FALSE(pots->OKBtn->isVisible()) << "nothing to choose for";

    // Clicking the sales radio reloads the lists with the 'S' links, leaving Refunds alone on
    // Preferred.
    pots->SaleRdio->click();
    EXPECT_EQ(pots->direction(), QLatin1Char('S'));
    EXPECT_EQ(names(pots->PreferredList), QStringList{"Refunds"});
    pots->close();
    EXPECT_FALSE(pots->isVisible());

    // a payer opens on sales
    sql("update account set cptypays = 1 where id = " + QString::number(tesco));
    // After cptypays is set to 1, the same call opens on sales instead of purchases.
    cpty_ctgies(core(), tesco);
    EXPECT_TRUE(pots->SaleRdio->isChecked());
    EXPECT_EQ(names(pots->PreferredList), QStringList{"Refunds"});
    // Cancel hides the window just as close() did above.
    pots->CancelBtn->click();
    EXPECT_FALSE(pots->isVisible());
}

TEST_F(CptyPots, HideUnhideAndSetAsDefault) {
    cpty_ctgies(core(), tesco);
    pick(pots->PreferredList, "Groceries");
    // Hide1 acts on the row picked in PreferredList. The row moves to HiddenList, and its hidden
    // flag is written to the ledger.
    pots->Hide1->trigger();
    EXPECT_EQ(names(pots->PreferredList), (QStringList{"Eating out", "Household"}));
    EXPECT_EQ(names(pots->HiddenList), QStringList{"Groceries"});
    EXPECT_EQ(hidden_rows(), "Groceries");

    // The Hidden tab is made current before picking there, so that Unhide1 works on HiddenList.
    pots->PageControl1->setCurrentWidget(pots->HiddenTab);
    pick(pots->HiddenList, "Groceries");
    pots->Unhide1->trigger();
    // Unhiding clears the ledger flag again; no link is hidden after this.
    EXPECT_EQ(hidden_rows(), "");

    pots->PageControl1->setCurrentWidget(pots->PreferredTab);
    pick(pots->PreferredList, "Groceries");
    // updateActions is called by hand because the row was picked from code. This refreshes the
    // enabled states before they are checked.
    pots->updateActions();
    EXPECT_TRUE(pots->SetDefault1->isEnabled());
    // On the Preferred tab, Unhide1 is disabled while SetDefault1 is enabled.
    EXPECT_FALSE(pots->Unhide1->isEnabled());
    // The yes is queued before the trigger because the question is asked inside it.
    host.answer_yes();
    pots->SetDefault1->trigger();
    EXPECT_EQ(host.questions(), QStringList{"Set Category as default for this Counterparty - OK?\r"
                                            "(ie hide the other Categories listed)"});
    EXPECT_EQ(names(pots->PreferredList), QStringList{"Groceries"});
    // Set as default hides every other purchase link of Tesco, the closed Old things included.
    // That gives three hidden rows beside the kept Groceries.
    EXPECT_EQ(hidden_rows(), "Eating out, Household, Old things") << "the closed one's link too";
    // The sales link Refunds keeps its flag, because only the current direction is touched.
    EXPECT_EQ(sql_int("select count(*) from cptyctgy where purchsale = 'S' and hidden = 1"), 0) << "other direction";
    pots->updateActions();
    // With Groceries the only preferred row left, there is no other row to hide, so the action is
    // disabled.
    EXPECT_FALSE(pots->SetDefault1->isEnabled()) << "only with more than one";
}

TEST_F(CptyPots, HideallLeavesTheLastInNameOrder) {
    cpty_ctgies(core(), tesco);
    host.answer_yes();
    // Of the three preferred purchase links, in name order Eating out, Groceries and Household,
    // Hide all keeps the last.
    pots->Hideall1->trigger();
    EXPECT_EQ(host.questions(), QStringList{"Hide all - OK ?"});
    EXPECT_EQ(names(pots->PreferredList), QStringList{"Household"});
    EXPECT_EQ(names(pots->HiddenList), (QStringList{"Eating out", "Groceries"}));
    // With one preferred row left, Hide all is disabled.
    EXPECT_FALSE(pots->Hideall1->isEnabled());
}

// choose_cpty_ctgy takes the counterparty, the direction letter and a mode. These calls return at
// once, without showing the window or asking anything.
TEST_F(CptyPots, TheChooserReturnsWithoutTheWindowWhenItCan) {
    const int other = add_acc(kTypeCounterparty, "Nobody");
    // A counterparty with no links gives 0.
    EXPECT_EQ(choose_cpty_ctgy(core(), other, 'P', 1), 0) << "no links";
    // Sales has a single preferred link, so modes 1 and 2 both return Refunds directly.
    EXPECT_EQ(choose_cpty_ctgy(core(), tesco, 'S', 1), refunds) << "mode 1, one preferred";
    EXPECT_EQ(choose_cpty_ctgy(core(), tesco, 'S', 2), refunds) << "mode 2, one preferred";
    // In mode 2 with three preferred purchase links, the result is 0 and no window is opened.
    EXPECT_EQ(choose_cpty_ctgy(core(), tesco, 'P', 2), 0) << "mode 2, three preferred";
    EXPECT_FALSE(pots->isVisible());
    EXPECT_EQ(host.events().size(), 0u);
}

TEST_F(CptyPots, TheChooserGivesThePickOrMinusOneWhenCancelled) {
    // on_next_modal runs the callback once the window is shown modally. The pick and the click
    // happen inside it, while the modal call is still waiting.
    forms_testing::on_next_modal([&](QWidget* w) {
        EXPECT_EQ(w, pots);
        EXPECT_EQ(pots->PageControl1->currentWidget(), pots->PreferredTab);
        EXPECT_TRUE(pots->OKBtn->isVisible());
        EXPECT_EQ(pots->OKBtn->text(), "Select");
        pick(pots->PreferredList, "Household");
        pots->OKBtn->click();
    });
    // In mode 1 with three preferred links the window opens on the Preferred tab, and the row
    // picked there is returned.
    EXPECT_EQ(choose_cpty_ctgy(core(), tesco, 'P', 1), household);

    forms_testing::on_next_modal([&](QWidget*) { pots->CancelBtn->click(); });
    // Cancel makes the chooser return -1, which is distinct from the 0 of "no links".
    EXPECT_EQ(choose_cpty_ctgy(core(), tesco, 'P', 0), -1);

    // OtherBtn goes to the pick_account_at hook with the category type. The id the hook sets
    // becomes the result.
    main_hooks().pick_account_at = [&](int type2, int, int& id) {
        EXPECT_EQ(type2, kTypeCategory);
        id = refunds;
        return true;
    };
    forms_testing::on_next_modal([&](QWidget*) { pots->OtherBtn->click(); });
    // Refunds is a sales link, yet Other returns it for 'P', so Other is not limited to the links
    // of the direction.
    EXPECT_EQ(choose_cpty_ctgy(core(), tesco, 'P', 0), refunds);
}

}  // namespace
}  // namespace accdets_testing
