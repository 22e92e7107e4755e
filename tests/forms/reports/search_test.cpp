// The search dialog and the results window, driven through their widgets on a real ledger:
// the dialog's choices and prompts, the results in search and journal mode, and every action
// on a result, each checked on the ledger, the dialogs asked and the commit that follows.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "core/db/sql.h"
#include "core/db/transactions.h"
#include "core/posting/txn_write.h"
#include "core/repeaters/repeaters.h"
#include "core/store/repeaters_store.h"
#include "core/reports/journal.h"
#include "forms/common/mydbgridb.h"
#include "forms/main/mainhooks.h"
#include "forms/reports/search.h"
#include "forms/common/rows_model.h"
#include "forms/reports/searchr.h"
#include "forms/tools/clpbd2.h"
#include "support/posting_fixture.h"
#include "tests/forms/forms_support.h"

using namespace mintor;
using namespace mintor::forms;

namespace posting_testing {
namespace {

// Each test starts with a fresh search dialog and results window attached to the ledger core. It
// also has four stored payments: a is 10.00 on 2024-03-01 with ref R1, b is 20.00 on 2024-03-02, c
// is 10.00 on 2024-03-02, and d is 50.00 on 2024-04-20. Amounts are held in pence, so 1000 is
// shown as 10.00.
class SearchForms : public PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        // The forms INI is opened before either window is built, and it is closed only after both
        // are deleted in TearDown.
        open_forms_ini(folder + "FORMS.INI");
        dialog = new TFSearch;
        results = new TFSearchR;
        dialog->attach_core(&core());
        results->attach_core(&core());
        a = stored(payment(1000, {2024, 3, 1}, "Tesco superstore", "R1"));
        b = stored(payment(2000, {2024, 3, 2}, "Rent"));
        c = stored(payment(1000, {2024, 3, 2}, "Corner shop"));
        d = stored(payment(5000, {2024, 4, 20}, "Tesco petrol"));
        // Drops whatever the host recorded while the fixtures were saved, so each test's checks on
        // questions and messages start from nothing.
        host.clear();
    }
    void TearDown() override {
        // The hooks are shared by every test through main_hooks(), and tests set them to lambdas
        // that capture their locals by reference. Left set, the next test could call into a
        // finished test's stack.
        MainHooks& h = main_hooks();
        h.show_txn_details = nullptr;
        h.edit_txn = nullptr;
        h.pick_account = nullptr;
        h.acc_text_search = nullptr;
        delete results;
        delete dialog;
        close_forms_ini();
        PostingTest::TearDown();
    }
    // save_txn fills in t's id. A failed save is only recorded as a test failure, and the test
    // carries on with whatever id t then holds.
    int stored(TTxn t) {
        EXPECT_TRUE(save_txn(core(), t));
        return t.id;
    }
    // Bank is account 1, shop is account 2 (accid2) and food is account 4 (accid4), as the assign
    // test reads back. The ref stays empty unless given.
    TTxn payment(qint64 amt, Date date, const QString& narrative, const QString& ref = QString()) {
        TTxn t = txn('P', bank, shop, food, amt, date);
        t.narrative = narrative;
        t.ref = ref;
        return t;
    }
    // The ids the window lists, and the id of its current row.
    QList<int> listed() {
        QList<int> out;
        for (const SearchRow& r : results->rows()) out << r.id;
        return out;
    }
    // 0 stands for "no current row".
    int current_id() { return results->current() ? results->current()->id : 0; }
    QString cell(int row, SearchCol col) {
        // This is the displayed text, so amounts read as "10.00" and repeated journal dates read
        // as empty.
        return results->Query1->text(row, int(col));
    }
    qint64 value(const QString& column, int id) {
        // Reads one stored field straight from the txn table, not from the window, so checks see
        // what actually reached the ledger.
        return sql_int("select " + column + " from txn where id = " + QString::number(id));
    }
    // Runs a search from the dialog.
    void search_for(QRadioButton* rb, const QString& text) {
        show_txn_search(core());
        rb->click();
        dialog->Edit1->setText(text);
        dialog->OKBtn->click();
    }
    // Every transaction (an id range with both ends left blank).
    void list_all() {
        host.answer(QString());
        host.answer(QString());
        search_for(dialog->IdRangeRB, "");
    }

    TFSearch* dialog = nullptr;
    TFSearchR* results = nullptr;
    // The ids of the four fixture payments, in the order they were stored.
    int a = 0, b = 0, c = 0, d = 0;
};

TEST_F(SearchForms, DialogChoicesDriveTheTextBox) {
    show_txn_search(core());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), "Transaction Search");
    EXPECT_TRUE(dialog->AmountRB->isChecked()) << "Amount by default";
    EXPECT_TRUE(dialog->Edit1->isEnabled());
    // Regenerate starts ticked but stays greyed out until Instances is chosen.
    EXPECT_TRUE(dialog->RegenCB->isChecked());
    EXPECT_FALSE(dialog->RegenCB->isEnabled());

    dialog->CancelledRB->click();
    EXPECT_FALSE(dialog->Edit1->isEnabled());
    dialog->IdRangeRB->click();
    EXPECT_FALSE(dialog->Edit1->isEnabled());
    dialog->InstancesRB->click();
    EXPECT_TRUE(dialog->Edit1->isEnabled());
    EXPECT_TRUE(dialog->RegenCB->isEnabled()) << "only while Instances is chosen";
    EXPECT_EQ(dialog->InstancesRB->toolTip(), "Enter master id");
    dialog->BatchRB->click();
    EXPECT_FALSE(dialog->RegenCB->isEnabled());

    // the dates open the calendar on the box
    host.answer(Date{2024, 3, 2});
    dialog->JournalRB->click();
    EXPECT_EQ(dialog->Edit1->text(), "2024-03-02");
    host.answer(testing_support::Cancel{});
    dialog->InputDateRB->click();
    EXPECT_EQ(dialog->Edit1->text(), "2024-03-02") << "a cancelled calendar leaves the box";
    EXPECT_EQ(dialog->chosen_kind(), SearchKind::InputDate);
    EXPECT_TRUE(host.messages().isEmpty());

    // a search without its text keeps the dialog up
    dialog->AmountRB->click();
    dialog->Edit1->clear();
    dialog->OKBtn->click();
    // The message is shared by every kind that needs text, and the dialog is not closed.
    EXPECT_EQ(host.messages(), QStringList{"Amount / id / journal date / straddle date / text missing"});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(results->isVisible());
}

TEST_F(SearchForms, AmountSearchListsAndClosesTheDialog) {
    search_for(dialog->AmountRB, "10.00");
    EXPECT_FALSE(dialog->isVisible());
    ASSERT_TRUE(results->isVisible());
    EXPECT_EQ(results->windowTitle(), "Transaction search results  :  Amount = 10.00");
    // 10.00 matches a and c but not b, which is also dated 2024-03-02.
    EXPECT_EQ(listed(), (QList<int>{a, c}));
    EXPECT_EQ(current_id(), c) << "on the last row";
    // The value is the sum of the listed amounts: 10.00 + 10.00 = 20.00.
    EXPECT_EQ(results->SummaryLbl->text(), "2 item(s),  value 20.00");
    EXPECT_FALSE(results->Journal1->menuAction()->isEnabled()) << "the Journal menu is for the journal";
    EXPECT_EQ(cell(0, SearchCol::Account1), "Bank");
    EXPECT_EQ(cell(0, SearchCol::Amount), "10.00");

    // New search shows the dialog again with an empty box
    results->NewSearch1->trigger();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->Edit1->text().isEmpty());
}

TEST_F(SearchForms, TextSearchOffersTheInternalAccountsToo) {
    QString asked;
    // The hook receives the account type as a number and the search text. It runs only after the
    // question is answered yes.
    main_hooks().acc_text_search = [&](int type, const QString& text) { asked = QString::number(type) + ":" + text; };
    host.answer_yes();
    search_for(dialog->TextRB, "TESCO");
    // "TESCO" finds "Tesco superstore" and "Tesco petrol", so the narrative match ignores case.
    EXPECT_EQ(listed(), (QList<int>{a, d}));
    EXPECT_EQ(host.questions(), QStringList{"Also search for Internal Accounts relating to \"TESCO\" ?"});
    EXPECT_EQ(asked, "6:TESCO");
}

TEST_F(SearchForms, IdRangeAsksItsEndsAndATransactionIdShowsIt) {
    // The kind is chosen before show_txn_search, and it is still chosen when OK is pressed.
    dialog->IdRangeRB->click();
    host.answer(QString::number(b));
    host.answer(QString());  // blank: to the highest id
    show_txn_search(core());
    dialog->OKBtn->click();
    EXPECT_EQ(host.questions(), (QStringList{"Start of range", "End of range (blank for max)"}));
    EXPECT_EQ(listed(), (QList<int>{b, c, d}));
    // A blank end becomes 2147483647, the largest 32-bit int, and that value appears in the title.
    EXPECT_EQ(results->windowTitle(), QStringLiteral("Transaction search results  :  Transaction id range %1 - 2147483647").arg(b));

    int shown = 0;
    main_hooks().show_txn_details = [&](int id) { shown = id; };
    const int commits = core().commit_count;
    // A single transaction id brings up the details hook instead of a list.
    search_for(dialog->TxnIdRB, QString::number(c));
    EXPECT_EQ(shown, c);
    EXPECT_FALSE(results->isVisible()) << "no list: the results window closes";
    EXPECT_EQ(core().commit_count, commits + 1) << "committed, keeping the transaction";
}

TEST_F(SearchForms, JournalFromTheMainMenuMovesByBlocks) {
    // With a spread of one month, the journal for 2024-03-02 covers 2024-02-02 to 2024-04-02. That
    // takes in feb, a, b and c but not d (04-20) or may.
    core().settings.journal_block_size = 1;
    const int feb = stored(payment(1, {2024, 2, 10}, "February"));
    const int may = stored(payment(2, {2024, 5, 10}, "May"));
    host.answer(Date{2024, 3, 2});
    ASSERT_TRUE(main_hooks().journal);
    main_hooks().journal();
    // The journal asks its date through a calendar before anything is listed.
    EXPECT_EQ(host.events().front().kind, "date");
    EXPECT_EQ(results->windowTitle(), "Transaction search results  :  Journal 2024-03-02");
    EXPECT_EQ(listed(), (QList<int>{feb, a, b, c}));
    // b and c share the journal date, and the row stands on the first of them.
    EXPECT_EQ(current_id(), b) << "the first of the journal date";
    EXPECT_EQ(cell(2, SearchCol::Date), "2024-03-02");
    EXPECT_EQ(cell(3, SearchCol::Date), "") << "each date once";
    EXPECT_TRUE(results->Journal1->menuAction()->isEnabled());
    emit results->Journal1->aboutToShow();
    EXPECT_EQ(results->Bsize1->text(), "Journal spread = 1 month either side of date");

    // Each move is twice the spread. 03-02 moves to 05-02, whose window 04-02 to 06-02 holds d and
    // may.
    results->NextBlock1->trigger();
    EXPECT_EQ(results->windowTitle(), "Transaction search results  :  Journal 2024-05-02");
    EXPECT_EQ(listed(), (QList<int>{d, may}));
    results->PrevBlock1->trigger();
    EXPECT_EQ(results->windowTitle(), "Transaction search results  :  Journal 2024-03-02");
    EXPECT_EQ(listed(), (QList<int>{feb, a, b, c}));

    // jumping inside the block moves the row; outside it runs the journal there
    host.answer(Date{2024, 2, 20});
    results->JumpToDate1->trigger();
    EXPECT_EQ(results->windowTitle(), "Transaction search results  :  Journal 2024-03-02") << "inside: no new search";
    EXPECT_EQ(current_id(), a);
    // 04-15 lies outside 02-02 to 04-02, so the journal runs again there. Its window 03-15 to
    // 05-15 holds d and may, and the row lands on d.
    host.answer(Date{2024, 4, 15});
    results->JumpToDate1->trigger();
    EXPECT_EQ(results->windowTitle(), "Transaction search results  :  Journal 2024-04-15");
    EXPECT_EQ(listed(), (QList<int>{d, may}));
    EXPECT_EQ(current_id(), d);
    // 05-01 lies inside the new window, so the row moves to may (05-10) with no new search.
    host.answer(Date{2024, 5, 1});
    results->JumpToDate1->trigger();
    EXPECT_EQ(current_id(), may);

    // the spread is asked and used by the next journal, not this one
    host.answer(QString("2"));
    // The new spread is saved to the settings at once, but the list is not re-run. The menu text
    // is rebuilt only when the menu is about to show.
    results->Bsize1->trigger();
    EXPECT_EQ(core().settings.journal_block_size, 2);
    EXPECT_EQ(listed().size(), 2) << "not run again";
    emit results->Journal1->aboutToShow();
    EXPECT_EQ(results->Bsize1->text(), "Journal spread = 2 months either side of date");

    // closing makes the current row's date the journal date
    results->set_current_row(0);
    results->Close1->trigger();
    EXPECT_FALSE(results->isVisible());
    EXPECT_EQ(core().run.journal_date, (Date{2024, 4, 20}));
}

TEST_F(SearchForms, QuickEditsCancelAndDeleteChangeTheLedgerAndCommit) {
    list_all();
    ASSERT_EQ(listed(), (QList<int>{a, b, c, d}));
    // Row 1 is b.
    results->set_current_row(1);
    int commits = core().commit_count;

    // "25.50" is stored as 2550 pence. The list is then re-run with the row kept on b.
    host.answer(QString("25.50"));
    results->EditAmt1->trigger();
    EXPECT_EQ(value("amt", b), 2550);
    EXPECT_EQ(cell(1, SearchCol::Amount), "25.50") << "the list is run again";
    EXPECT_EQ(current_id(), b);
    EXPECT_GT(core().commit_count, commits);

    host.answer(QString("Rent for March"));
    results->EditDesc1->trigger();
    EXPECT_EQ(cell(1, SearchCol::Description), "Rent for March");
    host.answer(QString("SO-3"));
    results->EditRef1->trigger();
    EXPECT_EQ(cell(1, SearchCol::Ref), "SO-3");

    // the cancel item says what it will do for the row
    results->updateActions();
    EXPECT_EQ(results->CancelTxn1->text(), "Cancel transaction");
    host.answer_yes();
    commits = core().commit_count;
    results->CancelTxn1->trigger();
    EXPECT_EQ(value("cancelled", b), 1);
    // Cancelling keeps the transaction and its postings but zeroes every posting amount. It also
    // prefixes the description with "Cancelled - ".
    EXPECT_EQ(sql_int("select count(*) from pstg where txnid = " + QString::number(b) + " and amt <> 0"), 0);
    EXPECT_EQ(cell(1, SearchCol::Description), "Cancelled - Rent for March");
    EXPECT_GT(core().commit_count, commits);
    results->updateActions();
    EXPECT_EQ(results->CancelTxn1->text(), "Uncancel transaction");
    // A no answer leaves b cancelled. The last two questions show that the uncancel was asked.
    host.answer_no();
    results->CancelTxn1->trigger();
    EXPECT_EQ(value("cancelled", b), 1) << "not confirmed";
    EXPECT_EQ(host.questions().mid(host.questions().size() - 2),
              (QStringList{"Cancel transaction?", "Uncancel transaction?"}));

    // deleting stands on the next row afterwards
    host.clear();
    host.answer_yes();
    results->DeleteTxn1->trigger();
    EXPECT_EQ(host.questions(), QStringList{"Delete txn #" + QString::number(b) + " ?"});
    EXPECT_EQ(sql_int("select count(*) from txn where id = " + QString::number(b)), 0);
    EXPECT_EQ(listed(), (QList<int>{a, c, d}));
    // After b is deleted from the middle, the row moves to the next entry, c, which now sits at
    // row 1.
    EXPECT_EQ(current_id(), c);
    // at the end, on the previous one
    results->set_current_row(2);
    host.answer_yes();
    results->DeleteTxn1->trigger();
    EXPECT_EQ(listed(), (QList<int>{a, c}));
    EXPECT_EQ(current_id(), c);
}

TEST_F(SearchForms, BatchesFromTheList) {
    list_all();
    results->set_current_row(2);  // c joins a's batch
    // The answer is the batch number. Both c and a end up carrying a's id as batchnum.
    host.answer(QString::number(a));
    results->AddToBatch1->trigger();
    EXPECT_EQ(value("batchnum", c), a);
    EXPECT_EQ(value("batchnum", a), a);
    // Batched rows are marked "B" in the list, and b at row 1 stays blank.
    EXPECT_EQ(cell(2, SearchCol::Batch), "B");
    EXPECT_EQ(cell(1, SearchCol::Batch), "");
    results->updateActions();
    EXPECT_TRUE(results->ViewBatch1->isEnabled());
    results->set_current_row(1);
    results->updateActions();
    EXPECT_FALSE(results->ViewBatch1->isEnabled()) << "only for batched rows";
    EXPECT_FALSE(results->RemoveFromBatch1->isEnabled());

    results->set_current_row(2);
    results->ViewBatch1->trigger();
    // Viewing a batch lists only its members, with the batch number in the title.
    EXPECT_EQ(results->windowTitle(), QStringLiteral("Transaction search results  :  Batch %1").arg(a));
    EXPECT_EQ(listed(), (QList<int>{a, c}));

    // un-batching c leaves a batch of one, which is offered when it is listed
    results->set_current_row(1);
    host.clear();
    host.answer_yes();
    results->RemoveFromBatch1->trigger();
    EXPECT_EQ(host.questions(), QStringList{"Un-batch transaction " + QString::number(c) + " - OK ?"});
    EXPECT_EQ(value("batchnum", c), 0);
    EXPECT_EQ(listed(), QList<int>{a});
    host.clear();
    host.answer_yes();
    // A batch of one is offered for un-batching when it is listed. On a yes answer the batch is
    // cleared and no window is left open.
    search_batch(core(), a);
    EXPECT_EQ(host.questions(), QStringList{"Transaction " + QString::number(a) + " is in a batch of 1, OK to un-batch ?"});
    EXPECT_EQ(value("batchnum", a), 0);
    EXPECT_FALSE(results->isVisible());
}

TEST_F(SearchForms, AssignToTheSelectionOrTheWholeList) {
    search_for(dialog->AmountRB, "10.00");  // a and c
    const int fees_acc = fees;
    int asked_type = 0;
    // The hook gets the account type to offer, and it returns the chosen id through its reference
    // argument.
    main_hooks().pick_account = [&](int type2, int& id) {
        asked_type = type2;
        id = fees_acc;
        return true;
    };
    results->set_current_row(0);
    // Answer 1 picks "to selection" and answer 2 picks "to whole list". Setting the current row
    // selects only a.
    host.answer(1);  // to selection
    results->AssignCtgy1->trigger();
    EXPECT_EQ(asked_type, 3);
    EXPECT_TRUE(host.questions().contains("Assign Internal Account \"Fees\" ... [to selection/to whole list]"));
    EXPECT_EQ(value("accid4", a), fees);
    // c was listed but not selected, so it keeps food.
    EXPECT_EQ(value("accid4", c), food);
    EXPECT_EQ(cell(0, SearchCol::Account4), "Fees");
    // Reassigning accounts marks the ledger as needing a rebalance.
    EXPECT_TRUE(core().run.rebal_needed);

    const int employer_acc = employer;
    main_hooks().pick_account = [&](int, int& id) {
        id = employer_acc;
        return true;
    };
    host.answer(2);  // to whole list
    results->AssignCpty1->trigger();
    EXPECT_EQ(value("accid2", a), employer);
    EXPECT_EQ(value("accid2", c), employer);
    // The whole list means the search results, a and c, so b, which was never listed, keeps shop.
    EXPECT_EQ(value("accid2", b), shop);

    results->DBGrid1->clearSelection();
    host.clear();
    host.answer(1);
    results->AssignCtgy1->trigger();
    // With nothing selected, "to selection" stops at a message.
    EXPECT_EQ(host.messages(), QStringList{"No items selected (use CTRL+Click to select)"});

    // without the account pickers, a plain chooser of the open categories and pots
    main_hooks().pick_account = nullptr;
    QString chooser_title;
    // The callback runs on the next modal window to open. It chooses Food in the combo box and
    // presses OK.
    forms_testing::on_next_modal([&chooser_title](QWidget* d) {
        chooser_title = d->windowTitle();
        auto* box = d->findChild<QComboBox*>(QStringLiteral("ComboBox1"));
        ASSERT_NE(box, nullptr);
        // Shop is a counterparty, so it is not offered in the category chooser.
        EXPECT_LT(box->findText(QStringLiteral("Shop")), 0);  // a counterparty
        box->setCurrentIndex(box->findText(QStringLiteral("Food")));
        d->findChild<QDialogButtonBox*>(QStringLiteral("Buttons"))->button(QDialogButtonBox::Ok)->click();
    });
    host.answer(2);
    results->AssignCtgy1->trigger();
    EXPECT_EQ(chooser_title, "Assign Category");
    EXPECT_EQ(value("accid4", a), food);
    EXPECT_EQ(value("accid4", c), food);
}

TEST_F(SearchForms, ViewAndFullEditGoThroughTheirWindows) {
    list_all();
    // without the windows, said so as the main form does
    results->set_current_row(0);
    // Without the hooks, both actions fall back to a "not supported" message.
    results->ViewTxn1->trigger();
    results->EditFull1->trigger();
    EXPECT_EQ(host.messages(), (QStringList{"View transaction : this facility not currently supported",
                                            "Edit transaction : this facility not currently supported"}));

    int shown = 0, edited = 0;
    main_hooks().show_txn_details = [&](int id) { shown = id; };
    main_hooks().edit_txn = [&](int id) {
        edited = id;
        sql("update txn set narrative = 'Edited' where id = " + QString::number(id));
        return true;
    };
    results->set_current_row(3);
    // Double-clicking a cell shows the details of that row's transaction, here d.
    emit results->DBGrid1->doubleClicked(results->Query1->index(3, 2));
    EXPECT_EQ(shown, d);
    const int commits = core().commit_count;
    results->EditFull1->trigger();
    EXPECT_EQ(edited, d);
    // The edit hook changes the narrative directly, and the list is re-run so the change shows up.
    EXPECT_EQ(cell(3, SearchCol::Description), "Edited");
    EXPECT_GT(core().commit_count, commits);
}

TEST_F(SearchForms, RefreshNavigationAndExport) {
    list_all();
    results->set_current_row(1);
    // The database is changed behind the window's back. Refresh re-reads it and keeps the row on
    // b.
    sql("update txn set narrative = 'Changed elsewhere' where id = " + QString::number(b));
    results->Refresh1->trigger();
    EXPECT_EQ(current_id(), b);
    EXPECT_EQ(cell(1, SearchCol::Description), "Changed elsewhere");

    results->First1->trigger();
    EXPECT_EQ(results->current_row(), 0);
    results->Last1->trigger();
    EXPECT_EQ(results->current_row(), 3);
    // Scrolling moves up to nine rows and stops at either end. From row 3 it reaches row 0, and
    // from row 0 it reaches row 3.
    results->ScrollUp1->trigger();
    EXPECT_EQ(results->current_row(), 0) << "by up to nine rows";
    results->ScrollDown1->trigger();
    EXPECT_EQ(results->current_row(), 3);

    // The clipboard form is built before the export so that it can be read back afterwards.
    TFClpBd2 clip;
    results->Export1->trigger();
    const QStringList lines = clip.export_lines();
    // There are four leading lines: the title prefixed "MINTOR " comes first and the column titles
    // come fourth. The four listed transactions follow them.
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[0], results->windowTitle().prepend("MINTOR "));
    EXPECT_EQ(lines[3], search_col_titles().join("\t"));
    // a's row is tab separated: date, id, an empty field, type, ref, the three accounts, another
    // empty field, amount and currency.
    EXPECT_TRUE(lines[4].startsWith("2024-03-01\t" + QString::number(a) + "\t\tPayt/Purch\tR1\tBank\tShop\tFood\t\t10.00\tGBP"));
}

TEST_F(SearchForms, InstancesSearchChecksForMissingOnes) {
    TRptr m;
    m.freq = 'M';
    m.rptinc = 1;
    m.startdate = {2024, 1, 5};
    m.type = 'P';
    m.amt = 700;
    m.ccy = "GBP";
    m.accid1 = bank;
    m.accid2 = shop;
    m.accid4 = food;
    m.rptactive = true;
    // A monthly repeater from 2024-01-05 with a horizon of 2024-03-31 generates instances.
    // Instance 2 is then removed, postings first, and the removal is committed.
    ASSERT_TRUE(insert_rptr(core(), m));
    core().run.horizon = {2024, 3, 31};
    ASSERT_GT(gen_rptr_insts(core(), m), 0);
    sql("delete from pstg where txnid in (select id from txn where masterid = " + QString::number(m.id) +
        " and instance = 2)");
    sql("delete from txn where masterid = " + QString::number(m.id) + " and instance = 2");
    commit_work(core());
    host.clear();

    // The regenerate question takes a 'Y' answer rather than a yes button.
    host.answer('Y');
    const int commits = core().commit_count;
    search_for(dialog->InstancesRB, QString::number(m.id));
    // Searching by master id finds the gap at instance 2 and offers to regenerate it. The result
    // is not re-listed, so a message points to Refresh.
    EXPECT_EQ(host.questions(), QStringList{"Regenerate missing instance #2 ?"});
    EXPECT_EQ(host.messages(), QStringList{"Use Refresh to confirm instance has been regenerated OK"});
    EXPECT_GT(core().commit_count, commits);
    results->Refresh1->trigger();
    EXPECT_EQ(listed().size(), 4);
    // A regenerated instance shows as "master id-instance number".
    EXPECT_EQ(cell(1, SearchCol::Instance), QString::number(m.id) + "-2");

    // untick: no check
    sql("delete from pstg where txnid in (select id from txn where masterid = " + QString::number(m.id) +
        " and instance = 3)");
    sql("delete from txn where masterid = " + QString::number(m.id) + " and instance = 3");
    host.clear();
    show_txn_search(core());
    dialog->InstancesRB->click();
    // With Regenerate unticked, the missing instance 3 is not asked about, and the list is simply
    // one row shorter.
    dialog->RegenCB->setChecked(false);
    dialog->Edit1->setText(QString::number(m.id));
    dialog->OKBtn->click();
    EXPECT_EQ(listed().size(), 3);
    EXPECT_TRUE(host.questions().isEmpty());
}

}  // namespace
}  // namespace posting_testing
