// The actions on one transaction, defined once and used by the postings list, the search
// results, the transaction details window and the balances view: each window offers the
// shared action under its own name and caption, with its own window's enabled rules and
// questions (the lists ask before a cancel, the details window where the transaction is in
// view does not; the search results confirm an un-batch), the operation is committed, and the
// window follows (standing on the transaction, on the row after one deleted, or closing).
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QTableView>
#include <functional>

#include "core/balances/rebalance.h"
#include "core/reports/txn_search.h"
#include "forms/balances/bals.h"
#include "forms/balances/pstgs.h"
#include "forms/common/mydbgridb.h"
#include "forms/common/txn_actions.h"
#include "forms/main/mainhooks.h"
#include "forms/posting/dptxn.h"
#include "forms/reports/search.h"
#include "forms/reports/searchr.h"
#include "support/maintenance_fixture.h"
#include "tests/forms/forms_support.h"

using namespace mintor;
using namespace mintor::forms;

namespace posting_testing {
namespace {

// Builds one postings list, one search-results window and one details window on the same core, and
// stores three committed payments of 1100, 2200 and 3300 dated 1, 2 and 3 February 2024. Every
// test walks windows(), which wraps each window as a Window of lambdas plus its TxnMenu. The tests
// reach each window only through TxnMenu::action(), triggering the shared action and then reading
// the ledger and the window's position back. Each loop therefore checks one definition against
// three owners, in the order postings, results, details. The host records every question and
// message and hands out the answers queued on it.
class SharedTxnActions : public MaintenanceTest {
protected:
    void SetUp() override {
        MaintenanceTest::SetUp();
        open_forms_ini(folder + QStringLiteral("FORMS.INI"));
        core().run.bals_ccy = "GBP";
        core().settings.default_pot_id = savings;
        postings = new TFPstgs;
        postings->attach_core(&core());
        results = search_results(core());
        details = new Tfdptxn;
        details->attach_core(&core());
        first = stored(payment(1100, {2024, 2, 1}));
        second = stored(payment(2200, {2024, 2, 2}));
        third = stored(payment(3300, {2024, 2, 3}));
        commit_work(core());
        // Forgets whatever the setup showed or asked, so each test's host.questions() and
        // host.messages() start empty.
        host.clear();
    }
    void TearDown() override {
        delete details;
        delete FSearch;
        delete results;
        delete postings;
        close_forms_ini();
        MaintenanceTest::TearDown();
    }

    // A window standing on a transaction, and its shared actions.
    struct Window {
        const char* name;
        std::function<void(int txnid)> stand_on;
        std::function<int()> standing_on;  // the transaction it shows or stands on (0 when none)
        std::function<bool()> shown;
        // The window's shared-action menu; its action() gives nullptr for an action the window
        // does not offer, as the table and the batch test below rely on.
        TxnMenu* txn;
    };
    // Gives the windows in a fixed order: postings list, search results, details. The tests index
    // them by position (w[0], i == 1 for the search results, ids[i]), so reordering this list
    // breaks those tests.
    std::vector<Window> windows() {
        return {
            {"postings list",
             [this](int id) {
                 // Opens the bank's postings positioned at the transaction. A failed assertion
                 // here returns from the lambda only, and is reported against the calling test.
                 postings->open_postings_at(bank, id);
                 ASSERT_EQ(postings->current_posting()->txnid, id);
             },
             [this] { return postings->current_posting() ? postings->current_posting()->txnid : 0; },
             [this] { return postings->isVisible(); }, postings->findChild<TxnMenu*>()},
            {"search results",
             [this](int id) {
                 TxnSearch s;
                 s.kind = SearchKind::IdRange;
                 s.first_id = first;
                 // The id range runs past the third payment, so all three stored transactions come
                 // back as rows and the loop below can pick the one asked for.
                 s.last_id = third + 10;
                 ASSERT_TRUE(results->run_search(s));
                 // Scans every row for the id and makes the matching row current.
                 for (int r = 0; r < int(results->rows().size()); ++r)
                     if (results->rows()[size_t(r)].id == id) results->set_current_row(r);
                 ASSERT_EQ(results->current()->id, id);
             },
             [this] { return results->current() ? results->current()->id : 0; },
             [this] { return results->isVisible(); }, results->Txn},
            {"transaction details", [this](int id) { ASSERT_TRUE(details->show_txn_details(id)); },
             [this] { return details->record().id; }, [this] { return details->isVisible(); }, details->Txn},
        };
    }
    TFPstgs* postings = nullptr;
    TFSearchR* results = nullptr;
    Tfdptxn* details = nullptr;
    int first = 0, second = 0, third = 0;
};

TEST_F(SharedTxnActions, EachWindowOffersTheOneDefinitionUnderItsOwnNames) {
    // One row per shared action, naming the QAction each window exposes for it. nullptr marks an
    // action the window lacks: NewFrom in the search results and RemoveFromBatch in the postings
    // list. Comparing pointers shows the menu hands out each window's own named actions, and the
    // three captions below keep their own text and accelerators.
    const struct {
        TxnAction action;
        QAction* postings;
        QAction* results;
        QAction* details;
    } names[] = {
        {TxnAction::QuickAmount, postings->QuickAmount1, results->EditAmt1, details->Amount1},
        {TxnAction::QuickDescription, postings->QuickDescription1, results->EditDesc1, details->Description1},
        {TxnAction::EditFull, postings->EditFull1, results->EditFull1, details->EditFull1},
        {TxnAction::Cancel, postings->CancelTxn1, results->CancelTxn1, details->CancelTxn1},
        {TxnAction::Delete, postings->DeleteTxn1, results->DeleteTxn1, details->Delete1},
        {TxnAction::AddToBatch, postings->AddToBatch1, results->AddToBatch1, details->AddToBatch1},
        {TxnAction::NewFrom, postings->NewTxn1, nullptr, details->New1},
        {TxnAction::RemoveFromBatch, nullptr, results->RemoveFromBatch1, details->RemoveFromBatch1},
    };
    const std::vector<Window> w = windows();
    for (const auto& n : names) {
        EXPECT_EQ(w[0].txn->action(n.action), n.postings);
        EXPECT_EQ(w[1].txn->action(n.action), n.results);
        EXPECT_EQ(w[2].txn->action(n.action), n.details);
    }
    EXPECT_EQ(postings->QuickAmount1->text(), "- amount");
    EXPECT_EQ(results->EditAmt1->text(), "- &amount");
    EXPECT_EQ(details->Amount1->text(), "&Amount");
}

TEST_F(SharedTxnActions, CancelAsksInTheListsAndNotWhereTheTransactionIsInView) {
    // One expected question list per window, in windows() order. The two lists ask before
    // cancelling and before uncancelling; the details window asks nothing.
    const QStringList asked[] = {{"Cancel transaction?", "Uncancel transaction?"},
                                 {"Cancel transaction?", "Uncancel transaction?"},
                                 {}};
    int i = 0;
    for (const Window& w : windows()) {
        SCOPED_TRACE(w.name);
        host.clear();
        w.stand_on(second);
        // update() refreshes the caption from the transaction's state, so it is called before each
        // text check; the second call, after the cancel, turns the caption to Uncancel.
        w.txn->update();
        EXPECT_EQ(w.txn->action(TxnAction::Cancel)->text(), "Cancel transaction");
        // A default answer of yes covers both questions a list asks, so the cancel and the
        // uncancel both go through.
        host.set_default_answer(true);
        w.txn->action(TxnAction::Cancel)->trigger();
        EXPECT_TRUE(read(second).cancelled);
        EXPECT_EQ(w.standing_on(), second) << "the window follows, on the transaction";
        w.txn->update();
        EXPECT_EQ(w.txn->action(TxnAction::Cancel)->text(), "Uncancel transaction");
        w.txn->action(TxnAction::Cancel)->trigger();
        EXPECT_FALSE(read(second).cancelled);
        // Checked after both triggers, so the lists must have asked exactly two questions and the
        // details window none.
        EXPECT_EQ(host.questions(), asked[i++]);
    }
}

TEST_F(SharedTxnActions, BatchesAndTheSearchResultsConfirmAnUnbatch) {
    int i = 0;
    for (const Window& w : windows()) {
        SCOPED_TRACE(w.name);
        host.clear();
        w.stand_on(first);
        // Answers the batch-number prompt with the transaction's own id.
        host.answer(QString::number(first));  // "Batch number": a batch of its own
        w.txn->action(TxnAction::AddToBatch)->trigger();
        const int batch = read(first).batchnum;
        EXPECT_GT(batch, 0);
        // Only windows offering RemoveFromBatch take this branch; the postings list gets nullptr
        // and goes to the else branch.
        if (QAction* remove = w.txn->action(TxnAction::RemoveFromBatch)) {
            w.txn->update();
            ASSERT_TRUE(remove->isEnabled());
            // i == 1 is the search results, the only window whose un-batch asks. The other windows
            // get no answer queued and must not ask.
            if (i == 1) host.answer_yes();  // the search results confirm
            remove->trigger();
            EXPECT_EQ(read(first).batchnum, 0);
            EXPECT_EQ(host.questions().contains("Un-batch transaction " + QString::number(first) + " - OK ?"), i == 1)
                << host.questions().join(" | ").toStdString();
        } else {
            // Clears the batch by SQL so the next window starts from an unbatched transaction.
            sql("update txn set batchnum = 0 where id = " + QString::number(first));
        }
        ++i;
    }
}

TEST_F(SharedTxnActions, DeleteLeavesEachWindowWhereItsDescriptionSays) {
    // Each window deletes a different transaction, first, second and third in turn, because one
    // deleted by an earlier window is gone.
    const int ids[] = {first, second, third};
    int i = 0;
    for (const Window& w : windows()) {
        SCOPED_TRACE(w.name);
        const int id = ids[i];
        host.clear();
        w.stand_on(id);
        host.answer_yes();
        w.txn->action(TxnAction::Delete)->trigger();
        EXPECT_EQ(host.questions(), QStringList{"Delete txn #" + QString::number(id) + " ?"});
        EXPECT_EQ(sql_int("select count(*) from txn where id = " + QString::number(id)), 0);
        // The two lists (i 0 and 1) stay open on a neighbouring row. The details window (i 2) was
        // showing the deleted transaction, so it closes.
        if (i < 2)
            EXPECT_NE(w.standing_on(), 0) << "on a neighbour";
        else
            EXPECT_FALSE(w.shown()) << "the details window closes";
        ++i;
    }
}

TEST_F(SharedTxnActions, TheBalancesViewAndThePostingsListSweepThroughTheSameForm) {
    // Rebalanced first so the balances view has figures to show.
    ASSERT_TRUE(rebalance(core()));
    QList<TTxn> offered;
    // Records each record offered to the sweep form and returns false. Nothing is saved, so the
    // bank balance is unchanged for the second sweep.
    main_hooks().sweep_input = [&](Core&, TTxn& rec, SweepSlots&) {
        offered << rec;
        return false;  // cancelled in the form
    };
    TFBals view;
    view.attach_core(&core());
    view.show_balances(kTypeExternal);
    view.ValsBtnClick();
    ASSERT_TRUE(view.posn_at(bank));
    view.PopupMenu1Popup();
    host.answer(1);  // via Sale/Rcpt
    view.Sweep1->trigger();

    postings->open_postings(bank);
    postings->Button2Click();  // Statement
    go_to_grid_row(postings->DBGrid1, postings->Query1->rowCount() - 1);
    postings->PopupMenu1Popup();
    host.answer(1);
    postings->Sweep1->trigger();
    // Cleared before the assertions, so an ASSERT failing below cannot leave the hook set for
    // later tests.
    main_hooks().sweep_input = nullptr;

    ASSERT_EQ(offered.size(), 2);
    for (const TTxn& t : offered) {
        EXPECT_EQ(t.accid1, bank);
        // 6600 is 1100 + 2200 + 3300, the three payments stored in SetUp; both routes offer the
        // same record.
        EXPECT_EQ(t.amt, 6600) << "the bank's balance brought to nothing";
        EXPECT_EQ(t.ref, "sweep");
    }
}

}  // namespace
}  // namespace posting_testing
