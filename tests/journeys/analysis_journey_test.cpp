// A month of a household's spending read back as a person reads it: two categories in a group
// and the salary, payments and a receipt entered this month, the hierarchy rebuilt from the
// main form's menu, then "A&nalysis" from the main form, its date dialog, the group's month at
// the top level, the drill-down into the group, and its two categories with their total.
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include "core/db/transactions.h"
#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "forms/common/frozen_grid.h"
#include "forms/main/ctrl.h"
#include "forms/reports/monthly.h"
#include "tests/journeys/journey_fixture.h"

using namespace mintor;
using namespace mintor::forms;

namespace journeys {
namespace {

class AnalysisJourney : public Journey {
protected:
    // The row of the grid whose first cell reads name, with its cell under the heading month.
    static QString cell(TFMonthly* w, const QString& name, const QString& month) {
        QTableWidget* g = w->StringGrid1;
        int col = -1;
        for (int c = 0; c < g->columnCount(); ++c)
            if (g->horizontalHeaderItem(c) && g->horizontalHeaderItem(c)->text() == month) col = c;
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->item(r, 0) && g->item(r, 0)->text() == name && col >= 0)
                return g->item(r, col) ? g->item(r, col)->text() : QString();
        return QStringLiteral("(no row %1 or column %2)").arg(name, month);
    }
    void in_group(int id, int grpid) {
        Tacc a;
        ASSERT_TRUE(read_acc(books(), id, a));
        a.grpid = grpid;
        ASSERT_TRUE(save_acc(books(), a));
        commit_work(books());
    }
};

TEST_F(AnalysisJourney, TheMonthOfTwoCategoriesAndTheirGroup) {
    enter_currency("GBP", "Pound sterling");
    const int current = account(kTypeExternal, "Current account");
    const int shop = account(kTypeCounterparty, "Corner shop");
    const int employer = account(kTypeCounterparty, "Employer");
    const int food = account(kTypeInternalGroup, "Food");
    const int groceries = account(kTypeCategory, "Groceries");
    const int eating_out = account(kTypeCategory, "Eating out");
    const int salary = account(kTypeCategory, "Salary");
    in_group(groceries, food);
    in_group(eating_out, food);
    const qwel::Date day = qwel::today();
    payment(current, shop, groceries, 2350, day, "Bread and milk");
    payment(current, shop, groceries, 1200, day, "Apples");
    payment(current, shop, eating_out, 3000, day, "Pizza");
    receipt(current, employer, salary, 150000, day, "Wages");

    // the groups' paths and memberships, as the main form's Debug menu rebuilds them
    host.set_default_answer(true);
    trigger(main_form(), "Rebalrebuild1");
    host.clear();

    // Analysis, to today
    trigger(main_form(), "Analysis1");
    QWidget* dialog = window("Fanlsys");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());
    in<QLineEdit>(dialog, "Edit2")->setText(qwel::format_date(day));
    click(dialog, "OKBtn");
    auto* w = static_cast<TFMonthly*>(window("FMonthly"));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    const QString month = QString::number(day.year * 100 + day.month);
    EXPECT_EQ(cell(w, "  Food", month), "-65.50");
    EXPECT_EQ(cell(w, "  Salary", month), "+1,500.00");
    EXPECT_EQ(cell(w, "TOTALS", month), "+1,434.50");

    // into the group: its two categories, and their total is the group's month
    const int food_row = int(w->row_ids().indexOf(food));
    ASSERT_GE(food_row, 0);
    const QRect rect = w->StringGrid1->visualRect(w->StringGrid1->model()->index(food_row, 0));
    w->open_popup(rect.center(), false, false);
    trigger(w, "DrillDown1");
    EXPECT_EQ(in<QLabel>(w, "Label4")->text(), "Group : \" Food\"");
    EXPECT_EQ(cell(w, "  Food : Groceries", month), "-35.50");
    EXPECT_EQ(cell(w, "  Food : Eating out", month), "-30.00");
    EXPECT_EQ(cell(w, "TOTALS", month), "-65.50");
    EXPECT_TRUE(host.messages().isEmpty()) << host.messages().join(" | ").toStdString();
}

}  // namespace
}  // namespace journeys
