/*
 * Drives the main form's accounts pop-up by triggering its actions by object name, then checks the
 * windows those actions open, found by their object names. Before each list or search, choose_kind
 * sets the pop-up's kind, which the opened window then depends on. open_list shows every account
 * of a kind, and seek_and_open jumps to a name and opens its postings. search collects the result
 * rows, with any group appended. find_first_accounts runs these in order: the three lists, then
 * the "Find account" dialog, then the searches.
 */
#include "tests/journeys/find_accounts_step.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "core/db/sql.h"
#include "forms/accounts/accs.h"
#include "forms/accounts/acsrchr.h"
#include "forms/accounts/inpacc.h"
#include "forms/balances/pstgs.h"
#include "forms/main/ctrl.h"
#include "qwellib/text.h"

using namespace mintor;
using namespace mintor::forms;

namespace journeys {

namespace {

// Maps a kind to the object name of its radio action in the pop-up; any kind other than 1 or 6,
// such as 4, falls to the counterparties item.
const char* kind_item(int kind) {
    switch (kind) {
    case 1: return "External1";
    case 6: return "Internal1";
    default: return "Counterparties1";
    }
}

// The main form's accounts pop-up set to a kind (the radio item reopens the pop-up: it is
// closed again).
void choose_kind(TFCtrl* ctrl, int kind) {
    QAction* a = ctrl->findChild<QAction*>(QString::fromLatin1(kind_item(kind)));
    ASSERT_NE(a, nullptr);
    a->trigger();
    QApplication::processEvents();
    ctrl->PopupMenu1->close();
    ASSERT_EQ(ctrl->seltype(), kind);
}

// Gives the postings window's account label only when that window exists and is visible, otherwise
// a marker text, so a failed comparison shows a readable value.
QString shown_account() {
    return FPstgs && FPstgs->isVisible() ? FPstgs->AccNameLbl->text() : QStringLiteral("<no postings list>");
}

}  // namespace

int FindAccountsStep::id_of(const QString& name) {
    // The name is quoted into the SQL text with sql_quote, and query_int64's result is narrowed to
    // int.
    return int(query_int64(books(), QStringLiteral("select id from account where name = ") + qwel::sql_quote(name)));
}

TFAccs* FindAccountsStep::open_list(int kind) {
    choose_kind(main_form(), kind);
    trigger(main_form(), "select1");
    // Kind 1 opens FAccs1, 6 opens FAccs2, and any other kind opens FAccs3, matching kind_item's
    // fallback.
    QWidget* w = window(kind == 1 ? "FAccs1" : kind == 6 ? "FAccs2" : "FAccs3");
    auto* list = qobject_cast<TFAccs*>(w);
    EXPECT_TRUE(list && list->isVisible()) << kind;
    // AllRB shows every account of the kind, so that a later seek can reach any name.
    if (list) click(list, "AllRB");
    return list;
}

void FindAccountsStep::seek_and_open(TFAccs* list, const QString& name) {
    // set, not typed: typing into the name box opens "Find account"
    in<QLineEdit>(list, "Edit1")->setText(name.left(4));
    // Only the first four letters are set ("Current account" gives "Curr"), so the row check below
    // proves the jump landed on the full name.
    click(list, "JumpBtn");
    const AccListRow* row = list->row_at(list->current_row());
    ASSERT_NE(row, nullptr) << name.toStdString();
    EXPECT_EQ(row->name, name);
    // Enter on the grid opens the current row's postings list, which shown_account then reads.
    QTest::keyClick(in<QTableView>(list, "DBGrid1"), Qt::Key_Return);
    EXPECT_EQ(shown_account(), name);
}

QStringList FindAccountsStep::search(int kind, const QString& text) {
    choose_kind(main_form(), kind);
    // The answer is queued before Search2 fires, so the host supplies it when the pop-up asks for
    // the search text.
    host.answer(text);
    trigger(main_form(), "Search2");
    QStringList names;
    auto* results = qobject_cast<TFAcSrchR*>(window("FAcSrchR"));
    EXPECT_TRUE(results && results->isVisible()) << text.toStdString();
    if (!results) return names;
    auto* grid = in<QTableView>(results, "StringGrid1");
    for (int r = 0; grid && r < grid->model()->rowCount(); ++r) {
        QString n = grid->model()->index(r, 0).data().toString();
        const QString group = grid->model()->index(r, 1).data().toString();
        // A second column is appended in brackets, so "Food" with "GROUP" becomes "Food (GROUP)".
        if (!group.isEmpty()) n += QStringLiteral(" (") + group + QStringLiteral(")");
        names << n;
    }
    return names;
}

void FindAccountsStep::find_first_accounts() {
    for (const char* n : {"Current account", "Visa card", "Groceries", "Eating out", "Food", "Holiday fund", "Tesco",
                          "Acme Ltd"})
        ASSERT_GT(id_of(QString::fromLatin1(n)), 0) << n;

    // the three lists, each account sought by name and its postings opened
    TFAccs* ext = open_list(1);
    ASSERT_NE(ext, nullptr);
    EXPECT_EQ(ext->windowTitle(), "Select EXTERNAL ACCOUNT in currency " + books().run.bals_ccy);
    seek_and_open(ext, "Current account");
    seek_and_open(ext, "Visa card");
    ext->close();
    TFAccs* intl = open_list(6);
    ASSERT_NE(intl, nullptr);
    for (const char* n : {"Groceries", "Eating out", "Holiday fund"}) seek_and_open(intl, QString::fromLatin1(n));
    intl->close();
    TFAccs* cpty = open_list(4);
    ASSERT_NE(cpty, nullptr);
    seek_and_open(cpty, "Tesco");

    // typing into the counterparty list: "Find account" with the letter typed
    QString seeded;
    // The handler is registered before the key press below, because the modal dialog runs inside
    // that keyClick. It records the seeded text and clicks SearchBtn twice: first to search, then
    // to select.
    on_next_modal([&](QWidget* d) {
        auto* find = qobject_cast<TFinpacc*>(d);
        ASSERT_NE(find, nullptr);
        seeded = find->Edit1->text();
        click(find, "SearchBtn");  // "Search"
        auto* list = static_cast<QTableView*>(find->PageControl1->currentWidget());
        ASSERT_EQ(list->model()->rowCount(), 1);
        EXPECT_EQ(list->currentIndex().data().toString(), "Acme Ltd");
        click(find, "SearchBtn");  // "Select"
    });
    QTest::keyClick(in<QTableView>(cpty, "DBGrid1"), Qt::Key_A);
    EXPECT_EQ(seeded, "a");
    EXPECT_EQ(shown_account(), "Acme Ltd");
    cpty->close();

    // the name/notes search of the accounts pop-up, groups with their accounts (and the pot
    // every new ledger starts with)
    EXPECT_EQ(search(1, "card"), QStringList{"Visa card"});
    EXPECT_EQ(search(6, "o"), (QStringList{"Default pot", "Eating out", "Food (GROUP)", "Groceries", "Holiday fund"}));
    EXPECT_EQ(search(4, "LTD"), QStringList{"Acme Ltd"});
    // The last search leaves its results window open, so its title and first row can still be
    // checked.
    auto* results = qobject_cast<TFAcSrchR*>(window("FAcSrchR"));
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->windowTitle(), "Counterparty search results \"LTD\" - 1 item");
    auto* grid = in<QTableView>(results, "StringGrid1");
    grid->setCurrentIndex(grid->model()->index(0, 0));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(shown_account(), "Acme Ltd");
    results->close();
}

}  // namespace journeys
