// The templates window, the input-days window and the diary entry form over a real ledger:
// a template made from the details window and used with the date of the last transaction
// entered, renamed and deleted; the input days listed oldest first and opened on the latest;
// the diary entry's refusals and its one stored entry.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "core/db/transactions.h"
#include "core/posting/txn_write.h"
#include "forms/common/mydbgridb.h"
#include "forms/common/rows_model.h"
#include "forms/main/mainhooks.h"
#include "forms/posting/diary.h"
#include "forms/posting/dptxn.h"
#include "forms/posting/ttemplates.h"
#include "forms/posting/txninpdays.h"
#include "support/posting_fixture.h"
#include "tests/forms/forms_support.h"

using namespace mintor;
using namespace mintor::forms;

namespace {

// Makes the details, templates, input-days and diary windows over the one fixture core, each
// attached before use.
class PostingForms : public posting_testing::PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        open_forms_ini(folder + "FORMS.INI");
        details = new Tfdptxn;
        details->attach_core(&core());
        templates = new TFttemplates;
        templates->attach_core(&core());
        days = new TfTxnInpDays;
        days->attach_core(&core());
        diary = new TFDiary;
        diary->attach_core(&core());
    }
    void TearDown() override {
        // Cleared first because a test may have set it to a lambda that captures its locals by
        // reference. The windows are then deleted in the reverse order of their creation.
        main_hooks().enter_new_txn = nullptr;
        delete diary;
        delete days;
        delete templates;
        delete details;
        close_forms_ini();
        PostingTest::TearDown();
    }
    // Same save-and-commit helper as in the details tests: it expects success and returns the id
    // left in the copy t.
    int saved(TTxn t) {
        EXPECT_TRUE(save_txn(core(), t));
        commit_work(core());
        return t.id;
    }
    // Reads column 0 of every row of the templates query, which gives the names in the order the
    // window lists them.
    QStringList names() {
        QStringList out;
        for (int r = 0; r < templates->Query1->rowCount(); ++r) out << templates->Query1->text(r, 0);
        return out;
    }
    Tfdptxn* details = nullptr;
    TFttemplates* templates = nullptr;
    TfTxnInpDays* days = nullptr;
    TFDiary* diary = nullptr;
};

// The same templates window is opened two ways. show_for(0) only lists templates. The details
// window's Templates action opens it with the shown transaction as the candidate, so a template
// can be made from it.
TEST_F(PostingForms, TemplateMadeFromDetailsAndUsedWithThePreviousDate) {
    const int bill = saved(txn('P', bank, shop, food, 4599, {2024, 1, 5}));
    ASSERT_TRUE(details->show_txn_details(bill));

    templates->show_for(0);
    EXPECT_EQ(templates->windowTitle(), "Transaction templates");
    EXPECT_FALSE(templates->New1->isEnabled()) << "opened from the menu it only lists";
    templates->close();

    details->Templates1->trigger();
    EXPECT_TRUE(templates->isVisible());
    EXPECT_TRUE(templates->New1->isEnabled());
    EXPECT_EQ(templates->candidate(), bill);
    // Answers yes to the first question, then "Supermarket" as the template's name.
    host.answer_yes();
    host.answer(QString("Supermarket"));
    templates->New1->trigger();
    EXPECT_EQ(names(), QStringList{"Supermarket"});
    EXPECT_FALSE(templates->New1->isEnabled()) << "one template per opening";
    // After making the template, the cursor sits on the new one, and its transaction is the bill.
    EXPECT_EQ(templates->current_txnid(), bill);

    // the last transaction entered in this run gives the date
    const int last = saved(txn('C', bank, cash, 0, 2000, {2024, 2, 10}));
    // The transfer dated 2024-02-10 is set as the run's last new transaction. The template must
    // take that date, not the bill's own 2024-01-05.
    core().run.last_new_txn_id = last;
    TTxn handed;
    // Takes the place of the main window's new-entry route. It keeps a copy of the record handed
    // over, saves it as a new transaction with no id and no reference, and reports the new id, or
    // false if the save fails.
    main_hooks().enter_new_txn = [&](TTxn& rec, int& new_id) {
        handed = rec;
        TTxn t = rec;
        t.id = 0;
        t.ref.clear();
        if (!save_txn(core(), t)) return false;
        new_id = t.id;
        return true;
    };
    templates->UseTemplate1->trigger();
    // Both dates come from the last entry, while the amount (45.99) and the counterparty come from
    // the template's bill.
    EXPECT_EQ(handed.txndate, (qwel::Date{2024, 2, 10}));
    EXPECT_EQ(handed.actualtxndate, (qwel::Date{2024, 2, 10}));
    EXPECT_EQ(handed.amt, 4599);
    EXPECT_EQ(handed.accid2, shop);
    EXPECT_FALSE(templates->isVisible()) << "closed once the new transaction is saved";
    // Using the template closes the window and clears its candidate.
    EXPECT_EQ(templates->candidate(), 0);
    // The new transaction has the highest id, above last, and the details window now shows it with
    // the February date.
    const int made = int(sql_int("select max(id) from txn"));
    EXPECT_GT(made, last);
    EXPECT_EQ(details->record().id, made) << "the new transaction is shown";
    EXPECT_EQ(details->TxnDateVal->text(), "2024-02-10  Sat");
}

TEST_F(PostingForms, TemplateRenamedAndDeletedWhileItsTransactionStays) {
    const int a = saved(txn('P', bank, shop, food, 100));
    const int b = saved(txn('R', bank, employer, salary, 200));
    // Inserts two templates directly. They are listed by name, so "Pay" comes before "Rent".
    sql(QStringLiteral("insert into ttemplate (txnid, ttname) values (%1, 'Rent')").arg(a));
    sql(QStringLiteral("insert into ttemplate (txnid, ttname) values (%1, 'Pay')").arg(b));
    templates->show_for(0);
    EXPECT_EQ(names(), (QStringList{"Pay", "Rent"}));

    // Row 1 is "Rent", which points at a. After the rename to "Monthly rent" the list sorts again
    // and the cursor follows the renamed template.
    go_to_grid_row(templates->DBGrid1, 1);
    host.answer(QString("Monthly rent"));
    templates->Rename1->trigger();
    EXPECT_EQ(names(), (QStringList{"Monthly rent", "Pay"}));
    EXPECT_EQ(templates->current_txnid(), a) << "stays on the renamed template";
    // The name prompt was capped at 255 characters.
    EXPECT_EQ(host.events().back().max_length, 255) << "the name is limited to the column";

    // A "no" leaves both templates. A "yes" removes only the template row, and transaction a stays
    // in txn.
    host.answer_no();
    templates->Delete1->trigger();
    EXPECT_EQ(names().size(), 2);
    host.answer_yes();
    templates->Delete1->trigger();
    EXPECT_EQ(names(), QStringList{"Pay"});
    EXPECT_EQ(sql_int(QStringLiteral("select count(*) from txn where id = %1").arg(a)), 1);

    // a template whose transaction is gone: using it enters nothing
    sql(QStringLiteral("insert into ttemplate (txnid, ttname) values (777, 'Lost')"));
    // Template 777 points at no transaction. reload(777) selects it, and using it must neither
    // call the hook nor close the window.
    templates->reload(777);
    bool asked = false;
    main_hooks().enter_new_txn = [&](TTxn&, int&) { return asked = true; };
    templates->UseTemplate1->trigger();
    EXPECT_FALSE(asked);
    EXPECT_TRUE(templates->isVisible());
}

TEST_F(PostingForms, InputDaysListedAndOpenedOnTheLatest) {
    const int a = saved(txn('P', bank, shop, food, 100));
    const int b = saved(txn('P', bank, shop, food, 200));
    const int c = saved(txn('P', bank, shop, food, 300));
    // Sets create dates by SQL, two on 20240110 and one on 20240105. Each day is listed once,
    // oldest first, and the cursor opens on the latest day.
    sql(QStringLiteral("update txn set createdate = 20240110 where id in (%1, %2)").arg(a).arg(c));
    sql(QStringLiteral("update txn set createdate = 20240105 where id = %1").arg(b));
    ASSERT_TRUE(main_hooks().input_days);
    main_hooks().input_days();
    EXPECT_TRUE(days->isVisible());
    EXPECT_EQ(days->windowTitle(), "Days with transaction input");
    QStringList shown;
    for (int r = 0; r < days->Query1->rowCount(); ++r) shown << days->Query1->text(r, 0);
    EXPECT_EQ(shown, (QStringList{"2024-01-05", "2024-01-10"}));
    EXPECT_EQ(days->current_day(), (qwel::Date{2024, 1, 10}));
}

TEST_F(PostingForms, DiaryEntryRefusesBadDatesAndWritesOneEntry) {
    ASSERT_TRUE(main_hooks().diary_entry);
    main_hooks().diary_entry();
    EXPECT_TRUE(diary->isVisible());
    EXPECT_EQ(diary->windowTitle(), "Diary entry");
    EXPECT_EQ(diary->DescBx->palette().color(QPalette::Base), QColor(128, 255, 255));

    const struct {
        QString date;
        QString message;
    } refused[] = {{"2024-02-30", "Invalid date \"2024-02-30\""}, {"", "Invalid date \"\""}, {"soon", "Invalid date \"soon\""}};
    diary->DescBx->setText("Boiler serviced");
    for (const auto& r : refused) {
        host.clear();
        diary->DateBx->setText(r.date);
        diary->AddBtn->click();
        EXPECT_EQ(host.messages(), QStringList{r.message});
        EXPECT_TRUE(diary->isVisible());
    }
    // None of the refusals wrote anything.
    EXPECT_EQ(txns(), 0);

    host.clear();
    // With the frozen flag set, even a valid date is refused (2024 is a leap year, so 2024-02-29
    // exists). The flag is reset so the final add can succeed.
    core().settings.db_frozen = true;
    diary->DateBx->setText("2024-02-29");
    diary->AddBtn->click();
    EXPECT_EQ(host.messages(), QStringList{"Cannot add diary entry, database is frozen"});
    EXPECT_EQ(txns(), 0);
    core().settings.db_frozen = false;

    // the description box takes no more than the column holds
    diary->DescBx->setText("");
    // insert goes through the box's length limit the way typing does, so 50 x's must end up as no
    // more than 40 bytes of UTF-8.
    diary->DescBx->insert(QString(50, QChar('x')));
    EXPECT_LE(diary->DescBx->text().toUtf8().size(), 40);
    diary->DescBx->setText("Boiler serviced");

    // A successful add raises the commit count and hides the form. It stores exactly one 'D'
    // transaction dated 20240229, with one posting.
    const int commits = core().commit_count;
    diary->AddBtn->click();
    EXPECT_FALSE(diary->isVisible());
    EXPECT_GT(core().commit_count, commits);
    EXPECT_EQ(sql_int("select count(*) from txn where \"type\" = 'D' and txndate = 20240229"), 1);
    EXPECT_EQ(pstgs(), 1);
    EXPECT_EQ(diary->DateBx->text(), "2024-02-29") << "the boxes keep their text";
}

}  // namespace
