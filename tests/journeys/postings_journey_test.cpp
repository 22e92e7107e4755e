// A person's first session: a ledger with a current account, a category, a counterparty and
// a few payments and receipts; the diary's postings and the account's postings opened from
// the main form, the statement with running balances, a posting moved within its day, the
// list exported to a file and the file read back.
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTextStream>

#include "core/store/acctypes.h"
#include "forms/balances/pstgs.h"
#include "forms/main/ctrl.h"
#include "forms/main/mainhooks.h"
#include "tests/journeys/journey_fixture.h"

using namespace mintor;
using namespace mintor::forms;

namespace journeys {
namespace {

class PostingsJourney : public Journey {
protected:
    // The texts of a column of the postings list, top to bottom.
    static QStringList column(TFPstgs* list, PstgCol c) {
        QStringList out;
        const int col = list->Query1->column_of(c);
        for (int r = 0; col >= 0 && r < list->Query1->rowCount(); ++r)
            out << list->Query1->data(list->Query1->index(r, col), Qt::DisplayRole).toString();
        return out;
    }
};

TEST_F(PostingsJourney, TheFirstStatementOfACurrentAccount) {
    // the books, set up as the program's own operations set them up
    base_currency("GBP", "Pound sterling");
    const int current = account(kTypeExternal, "Current account");
    const int groceries = account(kTypeCategory, "Groceries");
    const int salary = account(kTypeCategory, "Salary");
    const int shop = account(kTypeCounterparty, "Corner shop");
    const int employer = account(kTypeCounterparty, "Employer");
    const qwel::Date d1 = qwel::today();
    const int pay1 = payment(current, shop, groceries, 2350, d1, "Bread and milk");
    const int pay2 = payment(current, shop, groceries, 1200, d1, "Apples");
    const int wage = receipt(current, employer, salary, 150000, d1, "Wages");
    ASSERT_GT(wage, pay2);

    // the diary, from the main form's accounts pop-up
    trigger(main_form(), "Diary1");
    QWidget* w = window("FPstgs");
    ASSERT_NE(w, nullptr);
    auto* list = static_cast<TFPstgs*>(w);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(in<QLabel>(list, "Label4")->text(), " ( Diary ) ");

    // the account's postings, as the account lists open them
    main_hooks().open_postings(current);
    EXPECT_EQ(in<QLabel>(list, "AccNameLbl")->text(), "Current account");
    EXPECT_EQ(in<QLabel>(list, "Panel5")->text(), "3 items  ");

    // the diary left the list on "All": back to the period, then the statement: the day's
    // date once, its closing balance once
    EXPECT_TRUE(in<QRadioButton>(list, "AllRB")->isChecked());
    click(list, "PeriodPlusRB");
    click(list, "Button2");
    EXPECT_EQ(column(list, PstgCol::Type), (QStringList{"B/FD", "Payt/Purch", "Payt/Purch", "Rcpt/Sale"}));
    EXPECT_EQ(column(list, PstgCol::Date),
              (QStringList{qwel::format_date(books().run.from), qwel::format_date(d1), "", ""}));
    EXPECT_EQ(column(list, PstgCol::RunningBal), (QStringList{"0.00", "", "", "1,464.50"}));

    // the wages came in before the shopping: move them up twice
    list->go_to_row(3);
    trigger(list, "MoveUp1");
    list->Button2Click();
    list->go_to_row(2);
    trigger(list, "MoveUp1");
    list->Button2Click();
    EXPECT_EQ(column(list, PstgCol::TxnId),
              (QStringList{"", QString::number(wage), QString::number(pay1), QString::number(pay2)}));
    EXPECT_EQ(column(list, PstgCol::RunningBal), (QStringList{"0.00", "", "", "1,464.50"}));

    // exported to a file beside the ledger, and read back
    host.clear();
    trigger(list, "ToFileCSV1");
    const QString file = folder + QStringLiteral("data/pstgs00.csv");
    EXPECT_TRUE(host.said("Exported OK to " + file)) << host.messages().join(" | ").toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QTextStream(&f).readAll().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 8);  // title, time stamp, empty field, header, four rows
    EXPECT_TRUE(lines[0].startsWith("\"MINTOR ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains("Postings \"\"Current account\"\"")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("\"(exported at ")) << lines[1].toStdString();
    EXPECT_TRUE(lines[3].contains("\"Running bal\"")) << lines[3].toStdString();
    EXPECT_TRUE(lines[5].contains("\"Wages\"")) << lines[5].toStdString();
    EXPECT_TRUE(lines[7].contains("\"1,464.50\"")) << lines[7].toStdString();
}

}  // namespace
}  // namespace journeys
