// Finding what was entered: the main form's Transactions > Search by description and by
// amount, opening a result, correcting its description from the list and its amount through the
// transaction form, the journal around a posting opened from the account's postings list, and
// every transaction with a posting's counterparty and category.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <algorithm>

#include "core/db/sql.h"
#include "core/store/acctypes.h"
#include "forms/balances/pstgs.h"
#include "forms/main/ctrl.h"
#include "forms/main/mainhooks.h"
#include "forms/posting/dptxn.h"
#include "forms/posting/txnip3.h"
#include "forms/reports/searchr.h"
#include "tests/journeys/journey_fixture.h"

using namespace mintor;
using namespace mintor::forms;

namespace journeys {
namespace {

class SearchJourney : public Journey {
protected:
    // The transactions the results window lists, top to bottom, and the one it stands on.
    static QList<int> listed(TFSearchR* r) {
        QList<int> out;
        for (const SearchRow& row : r->rows()) out << row.id;
        return out;
    }
    static int standing_on(TFSearchR* r) { return r->current() ? r->current()->id : 0; }
    // Fills the search dialog and presses OK.
    void search(QWidget* dialog, const char* choice, const QString& text) {
        click(dialog, choice);
        in<QLineEdit>(dialog, "Edit1")->setText(text);
        click(dialog, "OKBtn");
    }
};

TEST_F(SearchJourney, FindingAndCorrectingWhatWasEntered) {
    enter_currency("GBP", "Pound sterling");
    const int current = account(kTypeExternal, "Current account");
    const int groceries = account(kTypeCategory, "Groceries");
    const int salary = account(kTypeCategory, "Salary");
    const int shop = account(kTypeCounterparty, "Corner shop");
    const int employer = account(kTypeCounterparty, "Employer");
    const qwel::Date d2 = qwel::today();
    const qwel::Date d1 = qwel::prev_day(d2);
    const int bread = payment(current, shop, groceries, 2350, d1, "Bread and milk");
    const int apples = payment(current, shop, groceries, 1200, d1, "Apples");
    const int wage = receipt(current, employer, salary, 150000, d2, "Wages");
    const int rolls = payment(current, shop, groceries, 240, d2, "BREAD rolls");

    // Transactions > Search, by description: any case
    trigger(main_form(), "Search1");
    QWidget* dialog = window("FSearch");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), "Transaction Search");
    host.answer_no();  // not the internal accounts too
    search(dialog, "TextRB", "bread");
    auto* results = static_cast<TFSearchR*>(window("FSearchR"));
    ASSERT_NE(results, nullptr);
    EXPECT_TRUE(results->isVisible());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(results->windowTitle(), "Transaction search results  :  \"bread\"");
    EXPECT_EQ(listed(results), (QList<int>{bread, rolls}));
    EXPECT_EQ(in<QLabel>(results, "SummaryLbl")->text(), "2 item(s),  value 25.90");
    EXPECT_EQ(host.questions(), QStringList{"Also search for Internal Accounts relating to \"bread\" ?"});

    // a new search, by amount
    trigger(results, "NewSearch1");
    EXPECT_TRUE(dialog->isVisible());
    search(dialog, "AmountRB", "12.00");
    EXPECT_EQ(results->windowTitle(), "Transaction search results  :  Amount = 12.00");
    EXPECT_EQ(listed(results), QList<int>{apples});

    // opening the result shows the transaction in the details window
    host.clear();
    auto* grid = in<QTableView>(results, "DBGrid1");
    emit grid->doubleClicked(grid->model()->index(0, 1));
    EXPECT_EQ(host.messages(), QStringList{});
    ASSERT_TRUE(mintor::forms::Fdptxn);
    EXPECT_TRUE(mintor::forms::Fdptxn->isVisible());
    EXPECT_EQ(mintor::forms::Fdptxn->record().id, apples);
    mintor::forms::Fdptxn->close();

    // its description corrected from the list, kept in the ledger and shown at once
    host.answer(QString("Green apples"));
    trigger(results, "EditDesc1");
    EXPECT_EQ(query_int64(books(), "select count(*) from txn where narrative = 'Green apples' and id = " +
                                       QString::number(apples)),
              1);
    EXPECT_EQ(grid->model()->index(0, int(SearchCol::Description)).data().toString(), "Green apples");

    // its amount corrected through the transaction form, opened from the list
    host.clear();
    host.answer_yes();  // "Update existing transaction - OK ?"
    on_next_modal([](QWidget* w) {
        auto* f = qobject_cast<TFtxnip3*>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), "Edit transaction");
        EXPECT_EQ(f->DescEd->text(), "Green apples");
        f->AmountEd->setText("12.50");
        f->AddBtn->click();
    });
    trigger(results, "EditFull1");
    EXPECT_TRUE(host.questions().contains("Update existing transaction - OK ?")) << host.questions().join("|").toStdString();
    EXPECT_EQ(query_int64(books(), "select amt from txn where id = " + QString::number(apples)), 1250);
    EXPECT_EQ(query_int64(books(), "select sum(amt) from pstg where objid = " + QString::number(current)), 150000 - 2350 - 1250 - 240);

    // the journal around the wages, from the account's postings list
    main_hooks().open_postings(current);
    auto* list = static_cast<TFPstgs*>(window("FPstgs"));
    ASSERT_NE(list, nullptr);
    int row = -1;
    for (int r = 0; r < list->Query1->rowCount(); ++r)
        if (list->Query1->posting(r) && list->Query1->posting(r)->txnid == wage) row = r;
    ASSERT_GE(row, 0);
    list->go_to_row(row);
    trigger(list, "Journal1");
    EXPECT_EQ(results->windowTitle(), "Transaction search results  :  Journal " + qwel::format_date(d2));
    EXPECT_EQ(listed(results), (QList<int>{bread, apples, wage, rolls}));
    EXPECT_EQ(standing_on(results), wage);

    // every transaction with the shop and groceries, from a posting of the list
    row = -1;
    for (int r = 0; r < list->Query1->rowCount(); ++r)
        if (list->Query1->posting(r) && list->Query1->posting(r)->txnid == bread) row = r;
    ASSERT_GE(row, 0);
    list->go_to_row(row);
    trigger(list, "SearchCptyCtgy1");
    QList<int> found = listed(results);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (QList<int>{bread, apples, rolls}));
}

}  // namespace
}  // namespace journeys
