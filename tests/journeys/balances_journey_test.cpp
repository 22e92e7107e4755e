// A person's month in the balances view: the household's first accounts made through the
// windows, a month of payments and receipts entered (saved as the input form saves them),
// the books rebalanced from the main form, the balances of every account and group read
// from the balances view at the top level and one group down, then the current account
// reconciled against its statement from the postings list the view opens, and unreconciled.
#include <QAction>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "forms/balances/bals.h"
#include "forms/balances/pstgs.h"
#include "forms/common/clicklabel.h"
#include "forms/common/mydbgridb.h"
#include "forms/common/rows_model.h"
#include "forms/main/ctrl.h"
#include "tests/journeys/journey_fixture.h"
#include "tests/journeys/starter_accounts_step.h"

using namespace mintor;
using namespace mintor::forms;

namespace journeys {
namespace {

class BalancesJourney : public Journey {
protected:
    // name -> the texts of the columns asked for, for every row the view lists
    static QMap<QString, QStringList> figures(TFBals* v, std::initializer_list<BalsCol> cols) {
        QMap<QString, QStringList> out;
        for (size_t i = 0; i < v->rows().size(); ++i) {
            QStringList t;
            for (BalsCol c : cols) t << v->cell(int(i), c);
            out[v->rows()[i].name] = t;
        }
        return out;
    }
    static void go(TFBals* v, const QString& name) {
        for (size_t i = 0; i < v->rows().size(); ++i)
            if (v->rows()[i].name == name) {
                go_to_grid_row(v->DBGrid1, int(i));
                return;
            }
        ADD_FAILURE() << "not listed: " << name.toStdString();
    }
    QString reconciled(int id) {
        Tacc a;
        EXPECT_TRUE(read_acc(books(), id, a));
        return a.reconciled;
    }
};

TEST_F(BalancesJourney, AMonthsBalancesReadAndTheCurrentAccountReconciled) {
    enter_currency("GBP", "Pound sterling");
    const StarterAccounts a = make_starter_accounts(main_form(), books(), host);
    for (int id : {a.current, a.visa, a.food, a.groceries, a.eating_out, a.holiday, a.tesco, a.acme}) ASSERT_GT(id, 0);

    // the month: salary in, shopping and meals out, some put by
    const qwel::Date today = qwel::today();
    auto day = [&](int back) { return qwel::days_before(today, back); };
    ASSERT_GT(receipt(a.current, a.acme, a.holiday, 250000, day(28), "Salary"), 0);
    ASSERT_GT(payment(a.current, a.tesco, a.groceries, 6420, day(21), "Weekly shop"), 0);
    ASSERT_GT(payment(a.visa, a.tesco, a.groceries, 3180, day(14), "Top-up shop"), 0);
    ASSERT_GT(payment(a.visa, a.acme, a.eating_out, 4550, day(10), "Dinner out"), 0);
    ASSERT_GT(payment(a.current, a.tesco, a.groceries, 5900, day(3), "Weekly shop"), 0);
    const int last = payment(a.current, a.acme, a.eating_out, 1250, day(3), "Lunch");
    ASSERT_GT(last, 0);

    // rebalanced from the main form
    host.clear();
    click(main_form(), "rebalbtn");
    ASSERT_FALSE(books().run.rebal_needed) << host.messages().join(" | ").toStdString();

    // the external accounts from the main form's hierarchy, amounts shown
    trigger(main_form(), "MenuItem2");
    auto* view = static_cast<TFBals*>(window("FBals"));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isVisible());
    click(view, "ValsBtn");
    EXPECT_EQ(view->windowTitle(), "External Account balances/movements in currency GBP");
    const auto ext = figures(view, {BalsCol::Payments, BalsCol::Receipts, BalsCol::Balance});
    EXPECT_EQ(ext.value("Current account"), (QStringList{"-135.70", "+2,500.00", "+2,364.30"}));
    EXPECT_EQ(ext.value("Visa card"), (QStringList{"-77.30", "0.00", "-77.30"}));
    EXPECT_EQ(view->BalTotLbl->text(), "+2,287.00");

    // the internal accounts: the group Food at the top, its categories one level down
    trigger(main_form(), "MenuItem3");
    ASSERT_EQ(window("FBals"), view);
    click(view, "ValsBtn");
    const auto top = figures(view, {BalsCol::Type, BalsCol::Payments, BalsCol::Receipts, BalsCol::Balance});
    EXPECT_EQ(top.value("Food"), (QStringList{"GROUP", "-213.00", "0.00", "-213.00"}));
    EXPECT_EQ(top.value("Holiday fund"), (QStringList{"pot", "0.00", "+2,500.00", "+2,500.00"}));
    go(view, "Food");
    click(view, "Button1");
    EXPECT_EQ(view->CommPathLbl->text(), " Food : ");
    const auto food = figures(view, {BalsCol::Type, BalsCol::Payments, BalsCol::Balance});
    EXPECT_EQ(food.value("Groceries"), (QStringList{"ctgy", "-155.00", "-155.00"}));
    EXPECT_EQ(food.value("Eating out"), (QStringList{"ctgy", "-58.00", "-58.00"}));
    EXPECT_EQ(food.size(), 2);
    EXPECT_TRUE(host.messages().isEmpty()) << "the group's totals agree: " << host.messages().join(" | ").toStdString();
    click(view, "BackBtn");
    EXPECT_EQ(view->current_group(), 0);

    // the current account's statement closes at 2,364.30 on the day of the last lunch: the
    // postings list from the view, Statement mode, the day's last posting, "Reconcile balance"
    trigger(main_form(), "MenuItem2");
    click(view, "ValsBtn");
    go(view, "Current account");
    click(view, "Button1");
    auto* list = static_cast<TFPstgs*>(window("FPstgs"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->AccNameLbl->text(), "Current account");
    click(list, "Button2");  // Statement
    ASSERT_TRUE(list->list().running);
    list->open_postings_at(a.current, last);
    list->refresh_postings(true, last);
    ASSERT_EQ(list->current_posting()->txnid, last);
    EXPECT_EQ(list->current_posting()->rngbal, 236430) << "the statement's closing balance";
    list->PopupMenu1Popup();
    trigger(list, "ReconcileBalance1");
    const int z = list->current_posting()->txnid;
    ASSERT_NE(z, last);
    EXPECT_EQ(list->current_posting()->txntype, QChar('Z'));
    EXPECT_EQ(reconciled(a.current), qwel::format_date(day(3)));
    {
        const int col = list->Query1->column_of(PstgCol::Reconciled);
        EXPECT_EQ(list->Query1->data(list->Query1->index(list->current_row(), col), Qt::DisplayRole).toString(),
                  "BAL OK");
    }
    // the view shows the date
    view->refresh_balances();
    go(view, "Current account");
    EXPECT_EQ(view->cell(view->current_row(), BalsCol::Reconciled), qwel::format_date(day(3)));

    // and unreconciled again
    host.clear();
    host.answer_yes();
    list->PopupMenu1Popup();
    trigger(list, "UnreconcileBalance1");
    EXPECT_TRUE(host.questions().contains("Unreconcile balance?"));
    EXPECT_EQ(reconciled(a.current), "");
    view->refresh_balances();
    go(view, "Current account");
    EXPECT_EQ(view->cell(view->current_row(), BalsCol::Reconciled), "");
}

}  // namespace
}  // namespace journeys
