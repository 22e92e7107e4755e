// The one list-window base, through one window of each family that stands on it: the
// templates (the first lists moved onto it), the channels (a list moved onto the one rows
// model), the external account list and the transaction search results. Each has the menu bar's
// Close and Refresh (F5), is closed with the other windows before a ledger exchange, keeps its
// size in FORMS.INI, follows a change to the ledger while it is shown (standing on the row it
// stood on) and reads its rows again when it is shown after one, opens its pop-up on the row
// clicked with the items that fit that row, and answers Enter and Delete.
#include <gtest/gtest.h>

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>

#include "core/db/transactions.h"
#include "core/reports/txn_search.h"
#include "forms/accounts/accs.h"
#include "forms/accounts/channels.h"
#include "forms/common/list_window.h"
#include "forms/common/mydbgridb.h"
#include "forms/main/mainhooks.h"
#include "forms/posting/ttemplates.h"
#include "forms/reports/search.h"
#include "forms/reports/searchr.h"
#include "qwellib/inifile.h"
#include "support/maintenance_fixture.h"
#include "tests/forms/forms_support.h"

using namespace mintor;
using namespace mintor::forms;

namespace posting_testing {
namespace {

// One window of a family: how to make it and show it, what it lists (column 0 of each row),
// a row added to the ledger behind its back, and what Enter and Delete do on its first row.
struct Family {
    const char* name;
    std::function<ListWindow*()> make;
    std::function<void(ListWindow*)> show;
    std::function<void()> add_row;
    QString added;              // the added row's text in column 0
    std::function<void()> on_enter;   // expectations after Enter
    std::function<void()> on_delete;  // expectations after Delete (empty: Delete is the grid's own)
};

class ListBase : public MaintenanceTest {
protected:
    void SetUp() override {
        MaintenanceTest::SetUp();
        open_forms_ini(folder + QStringLiteral("FORMS.INI"));
        core().run.bals_ccy = "GBP";
        a = stored(payment(1200, {2024, 2, 1}));
        b = stored(payment(3400, {2024, 2, 2}));
        sql(QStringLiteral("insert into ttemplate (txnid, ttname) values (%1, 'Groceries')").arg(a));
        sql(QStringLiteral("insert into ttemplate (txnid, ttname) values (%1, 'Rent')").arg(b));
        sql("insert into channel (chnum, accid, chname, chsts, chtype) values (8, " + QString::number(bank) +
            ", 'Standing order', 0, 'P')");
        commit_work(core());
        forms_testing::let_windows_follow();
        host.clear();
    }
    void TearDown() override {
        main_hooks().open_postings = nullptr;
        main_hooks().show_txn_details = nullptr;
        close_forms_ini();
        MaintenanceTest::TearDown();
    }
    std::vector<Family> families();
    int a = 0, b = 0;
    QList<int> opened;
};

std::vector<Family> ListBase::families() {
    return {
        {"Fttemplates",
         [] { return new TFttemplates; },
         [](ListWindow* w) { static_cast<TFttemplates*>(w)->show_for(0); },
         [this] { sql(QStringLiteral("insert into ttemplate (txnid, ttname) values (%1, 'Car')").arg(stored(payment(50, {2024, 2, 3})))); },
         "Car",
         [this] {
             // "Use template" enters a new transaction patterned on the row's
             EXPECT_EQ(opened, QList<int>{-1});
         },
         [this] { EXPECT_EQ(host.questions().value(0), "Delete template?"); }},
        {"FChannels",
         [] { return new TFChannels; },
         [this](ListWindow* w) { static_cast<TFChannels*>(w)->show_channels(acc(bank)); },
         [this] {
             sql("insert into channel (chnum, accid, chname, chsts, chtype) values (9, " + QString::number(bank) +
                 ", 'Cheque', 0, 'P')");
         },
         "Cheque",
         [] {},  // Enter is OK: the plain list closes
         {}},
        {"FAccs1",
         [] { return new TFAccs(1, 1); },
         [](ListWindow* w) {
             auto* l = static_cast<TFAccs*>(w);
             l->list_accs(kTypeExternal);
             l->AllRB->click();
         },
         [this] { add_acc(kTypeExternal, "Building society"); },
         "Building society",
         [this] { EXPECT_EQ(opened.size(), 1) << "the row's postings"; },
         [this] {
             // the bank has postings: the core's refusal
             EXPECT_TRUE(host.said_containing("Cannot delete ")) << host.messages().join("|").toStdString();
         }},
        {"FSearchR",
         [] { return new TFSearchR; },
         [](ListWindow* w) {
             TxnSearch s;
             s.kind = SearchKind::Cancelled;
             static_cast<TFSearchR*>(w)->run_search(s);
         },
         [this] { sql("update txn set cancelled = 1 where id = " + QString::number(stored(payment(70, {2024, 1, 9})))); },
         "2024-01-09",
         [this] { EXPECT_EQ(opened.size(), 1) << "the transaction's details"; },
         [this] { EXPECT_TRUE(host.questions().value(0).startsWith("Delete txn #")) << host.questions().join("|").toStdString(); }},
    };
}

TEST_F(ListBase, EveryFamilyHasTheBasesMenusKeysPopupAndPlace) {
    sql("update txn set cancelled = 1");  // the search results list the cancelled ones
    main_hooks().open_postings = [this](int id) { opened << id; };
    main_hooks().show_txn_details = [this](int id) { opened << id; };
    main_hooks().enter_new_txn = [this](TTxn&, int&) {
        opened << -1;
        return false;
    };
    for (const Family& f : families()) {
        SCOPED_TRACE(f.name);
        opened.clear();
        host.clear();
        std::unique_ptr<ListWindow> w(f.make());
        w->attach_core(&core());
        EXPECT_EQ(w->objectName(), QString::fromLatin1(f.name));
        auto* refresh = w->findChild<QAction*>(QStringLiteral("Refresh1"));
        ASSERT_NE(refresh, nullptr);
        EXPECT_EQ(refresh->shortcut(), QKeySequence(Qt::Key_F5));
        EXPECT_NE(w->findChild<QAction*>(QStringLiteral("Close1")), nullptr);
        const auto& closable = closable_forms();
        EXPECT_NE(std::find(closable.begin(), closable.end(), w.get()), closable.end()) << "closed before a ledger exchange";

        f.show(w.get());
        ASSERT_TRUE(w->isVisible());
        const int rows = w->Query1->rowCount();
        ASSERT_GT(rows, 0);

        // a change to the ledger while it is shown: the new row, the grid where it was
        go_to_grid_row(w->DBGrid1, rows - 1);
        const QVariant stood = w->current_key();
        f.add_row();
        commit_work(core());
        EXPECT_EQ(w->Query1->rowCount(), rows) << "nothing refreshes half-way through an operation";
        forms_testing::let_windows_follow();
        EXPECT_EQ(w->Query1->rowCount(), rows + 1);
        EXPECT_GE(forms_testing::row_with_text(w->DBGrid1, f.added), 0);
        EXPECT_EQ(w->current_key(), stood);

        // hidden, it reads nothing; shown again, it reads the ledger as it is
        w->hide();
        sql("delete from txn where id < 0");  // a change that lists nothing new
        commit_work(core());
        forms_testing::let_windows_follow();
        f.show(w.get());
        EXPECT_EQ(w->Query1->rowCount(), rows + 1);

        // the pop-up stands on the row clicked and fits its items to it
        const int added = forms_testing::row_with_text(w->DBGrid1, f.added);
        const QRect clicked = w->DBGrid1->visualRect(w->Query1->index(added, 0));
        w->open_popup(clicked.center(), false);
        EXPECT_EQ(w->current_row(), added);
        bool any_enabled = false;
        for (QAction* act : w->PopupMenu1->actions()) any_enabled = any_enabled || (act->isEnabled() && !act->isSeparator());
        EXPECT_TRUE(any_enabled);
        w->PopupMenu1->hide();

        // Enter and Delete are the window's own actions on the row
        QTest::keyClick(w->DBGrid1, Qt::Key_Return);
        f.on_enter();
        if (f.on_delete) {
            f.show(w.get());
            go_to_grid_row(w->DBGrid1, 0);
            host.clear();
            host.set_default_answer(false);  // whatever it asks: no
            QTest::keyClick(w->DBGrid1, Qt::Key_Delete);
            f.on_delete();
        }

        // its size is kept
        w->resize(w->width() + 37, w->height());
        const int width = w->width();
        w.reset();
        close_forms_ini();
        open_forms_ini(folder + QStringLiteral("FORMS.INI"));
        std::unique_ptr<ListWindow> again(f.make());
        EXPECT_EQ(again->width(), width);
    }
}

TEST_F(ListBase, ACommittingRefreshTellsNoOneAgain) {
    // every window refreshes once for an operation, whatever the others commit meanwhile
    TFttemplates w;
    w.attach_core(&core());
    w.show_for(0);
    int reads = 0;
    QObject::connect(w.Query1, &QAbstractItemModel::modelReset, [&] {
        ++reads;
        commit_work(core());
    });
    sql(QStringLiteral("update ttemplate set ttname = 'Weekly shop' where txnid = %1").arg(a));
    commit_work(core());
    forms_testing::let_windows_follow();
    forms_testing::let_windows_follow();
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(forms_testing::column_texts(w.DBGrid1), (QStringList{"Rent", "Weekly shop"}));
}

}  // namespace
}  // namespace posting_testing
