// A person's first session: on a fresh ledger the base currency entered where the start-up
// message says, a foreign currency with its rates; a current account, a category, a
// counterparty and a few payments and receipts; the diary's postings and the account's
// postings opened from the main form, the statement with running balances, a posting moved
// within its day, the list exported to a file and the file read back; then euros received at
// one rate valued at today's, and the FX gain posted through the valuation window.
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextStream>
#include <QtMath>

#include "core/store/accounts.h"
#include "qwellib/amounts.h"
#include "core/store/acctypes.h"
#include "forms/balances/pstgs.h"
#include "forms/main/ctrl.h"
#include "forms/main/mainhooks.h"
#include "support/ledger_invariants.h"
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
    // a fresh ledger: the program says where its base currency is entered, and it is
    EXPECT_EQ(start_messages.count("Use main menu \"Currencies\" to enter a Base Currency"), 1)
        << start_messages.join(" | ").toStdString();
    enter_currency("gbp", "Pound sterling");
    ASSERT_EQ(books().run.base_ccy, "GBP");
    Tacc pot;
    ASSERT_TRUE(read_acc(books(), books().settings.default_pot_id, pot));
    EXPECT_EQ(pot.name, "Default pot");
    // a foreign currency, with its rate of ten days ago and of today
    const qwel::Date d0 = qwel::days_before(qwel::today(), 10);
    enter_currency("EUR", "Euro");
    enter_rate("EUR", d0, "1.2");
    enter_rate("EUR", qwel::today(), "1.15");
    EXPECT_EQ(books().run.bals_ccy, "EUR") << "opening its rates selects it";
    books().run.bals_ccy = books().run.base_ccy;

    // the books, set up as the program's own operations set them up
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

    // euros received ten days ago, valued then at that day's rate, are worth more today
    const int wallet = account(kTypeExternal, "Euro wallet", "EUR");
    const int gifts = account(kTypeCategory, "Gifts");
    const int fx = account(kTypeCategory, "FX gains and losses");
    receipt(wallet, employer, gifts, 12000, d0, "Birthday money", "EUR");
    const qint64 then = qRound64(12000 / 1.2), now = qRound64(12000 / 1.15);  // 100.00 and 104.35
    const qint64 gain = now - then;

    // rebalanced and valued from the main form
    host.clear();
    click(main_form(), "rebalbtn");
    EXPECT_FALSE(books().run.rebal_needed);
    trigger(main_form(), "values1");
    QWidget* vals = window("FAccVals");
    ASSERT_NE(vals, nullptr);
    ASSERT_TRUE(vals->isVisible()) << host.messages().join(" | ").toStdString();
    EXPECT_EQ(in<QLabel>(vals, "ForeignValLbl")->text(), qwel::format_amount(now));
    EXPECT_EQ(in<QLabel>(vals, "DiffLbl")->text(), qwel::format_amount(gain));
    EXPECT_EQ(qwel::format_amount(gain), "4.35");

    // the gain posted to a category chosen in the dialog
    bool posted = false;
    on_next_modal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "Ffxgainloss");
        EXPECT_EQ(in<QLineEdit>(dialog, "AmtBx")->text(), "4.35");
        // the internal accounts' picker: every account listed, the name sought, OK
        on_next_modal([&](QWidget* picker) {
            EXPECT_EQ(picker->objectName(), "FAccs2");
            click(picker, "AllRB");
            in<QLineEdit>(picker, "Edit1")->setText("FX g");
            click(picker, "JumpBtn");
            click(picker, "OKBtn");
        });
        click(dialog, "CtgyBtn");
        EXPECT_EQ(in<QLineEdit>(dialog, "CtgyBx")->text(), "FX gains and losses");
        host.answer_yes();
        click(dialog, "OKBtn");
        posted = !dialog->isVisible();
    });
    click(vals, "PostBtn");
    ASSERT_TRUE(posted) << host.messages().join(" | ").toStdString();
    EXPECT_EQ(host.questions(), QStringList{"Create FX Gain/Loss transaction - OK?"});

    // the balances: the category holds the gain, the internal accounts now match the external
    EXPECT_EQ(in<QLabel>(vals, "DiffLbl")->text(), "0.00");
    EXPECT_FALSE(in<QPushButton>(vals, "PostBtn")->isEnabled());
    Tmovt m;
    ASSERT_TRUE(read_movt(books(), fx, "GBP", m));
    EXPECT_EQ(m.balance, gain);
    ASSERT_TRUE(read_movt(books(), gifts, "GBP", m));
    EXPECT_EQ(m.balance, then);
    ASSERT_TRUE(read_movt(books(), wallet, "EUR", m));
    EXPECT_EQ(m.balance, 12000);
    EXPECT_EQ(in<QLabel>(vals, "IntTotLbl")->text(), in<QLabel>(vals, "ExtTotLbl")->text());
    EXPECT_TRUE(testing_support::ledger_invariants_hold(books()));

    // the month ends with a healthcheck from the Database menu: a full scan finds nothing wrong
    host.clear();
    host.answer(1);  // "Full"
    trigger(main_form(), "Healthcheck1");
    QWidget* repair = window("FRpr");
    ASSERT_NE(repair, nullptr);
    EXPECT_TRUE(repair->isVisible());
    const QString log = in<QPlainTextEdit>(repair, "Memo1")->toPlainText();
    EXPECT_TRUE(log.contains("\nScan completed at ")) << log.toStdString();
    EXPECT_FALSE(log.contains("\nError ")) << log.toStdString();
    EXPECT_FALSE(host.questions().contains("OK to Repair now?"));
}

}  // namespace
}  // namespace journeys
