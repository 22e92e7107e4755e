// The account lists, the find-account picker and the name/notes search results over a real
// ledger, driven through their widgets: the browser and its filters, the picker round trips
// (an external account comes back with its channel), seek and the widening seek, typing into
// the list, favourites, defaults, "New", the popup's entries, the find-account tabs with the
// offer to create, and the search results.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "core/accounts/acc_defaults.h"
#include "core/store/acctypes.h"
#include "forms/accounts/accs.h"
#include "forms/accounts/acsrchr.h"
#include "forms/accounts/channels.h"
#include "forms/accounts/inpacc.h"
#include "forms/common/mydbgridb.h"
#include "forms/common/rows_model.h"
#include "forms/main/mainhooks.h"
#include "qwellib/dates.h"
#include "support/store_test_support.h"
#include "tests/forms/forms_support.h"

using namespace mintor;
using namespace mintor::forms;
using forms_testing::on_next_modal;

namespace {

// Fixed dormancy cutoff for the Recent and Dormant filters: Tesco (last posted 20240905) and Asda
// (20240910) fall after it and show under Recent, while Acme Ltd (20230105) falls before it and
// shows as dormant.
constexpr int kDormant = 20240601;

// Fixture with one browser/picker per list, the channel chooser, the find-account dialog and the
// search results, all attached to the test's core; the main hooks are replaced by recorders so
// each test can check which postings, details or group views were asked for.
class AccsFormTest : public store_testing::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // The forms ini is opened before any form is built and closed only after all of them are
        // deleted in TearDown.
        open_forms_ini(folder + "FORMS.INI");
        core().run.bals_ccy = "GBP";
        core().run.dormant_date = kDormant;
        // With one-click select off, a single click in the grid only moves the cursor; the first
        // test turns it on to show that a click then picks.
        core().settings.one_click_select = false;
        channels = new TFChannels;
        channels->attach_core(&core());
        // Each list takes two numbers; the counterparty list built with (3, 4) is the one whose
        // opening sets acclists.cur_list to 3 and cur_type to 4 in the first test.
        ext = new TFAccs(1, 1);
        intl = new TFAccs(2, 6);
        cpty = new TFAccs(3, 4);
        for (TFAccs* l : {ext, intl, cpty}) l->attach_core(&core());
        finder = new TFinpacc;
        finder->attach_core(&core());
        results = new TFAcSrchR;
        results->attach_core(&core());
        MainHooks& h = main_hooks();
        // Recorders stand in for the real postings, details and group forms; acc_details answers
        // with details_changes, which decides whether the browser reloads after the details call.
        h.open_postings = [this](int id) { opened << id; };
        h.acc_details = [this](int id) {
            details << id;
            return details_changes;
        };
        h.show_group = [this](int id, int btype) { groups << QString("%1/%2").arg(id).arg(btype); };
        // No new-account hook by default; the tests that press "New" or hit the offer to create
        // install their own.
        h.new_acc = nullptr;

        tesco = posted(kTypeCounterparty, "Tesco", 20240905);
        acme = posted(kTypeCounterparty, "Acme Ltd", 20230105);
        asda = posted(kTypeCounterparty, "Asda", 20240910);
        // Drops the messages raised while the three counterparties were made, so each test's host
        // checks see only its own prompts.
        host.clear();
    }
    // The hooks are reset before the forms are deleted so no recorder capturing this fixture
    // outlives it, and the forms go in the reverse order of their creation.
    void TearDown() override {
        MainHooks& h = main_hooks();
        h.open_postings = nullptr;
        h.acc_details = nullptr;
        h.show_group = nullptr;
        h.new_acc = nullptr;
        delete results;
        delete finder;
        delete cpty;
        delete intl;
        delete ext;
        delete channels;
        close_forms_ini();
        StoreTest::TearDown();
    }
    // An account opened long ago and last posted on last (its movte dates).
    int posted(int type2, const QString& name, int last, const QString& ccy = "GBP") {
        const int id = add_acc(type2, name, ccy);
        sql(QString("update account set opendate = 20190101 where id = %1").arg(id));
        sql(QString("update movte set firstpstgdate = 20190105, lastpstgdate = %1 where objid = %2").arg(last).arg(id));
        return id;
    }
    // Each row as "Name=Status", with an empty status for a plain active row, e.g. "Asda=", "Acme
    // Ltd=dormant" or "Tesco=favorite".
    static QStringList rows(TFAccs* list) {
        QStringList out;
        RowsModel* m = list->Query1;
        for (int r = 0; r < m->rowCount(); ++r) out << m->text(r, TFAccs::Name) + "=" + m->text(r, TFAccs::Status);
        return out;
    }
    // An empty string when the list has no current row, since row_at then gives null.
    static QString current_name(TFAccs* list) {
        const AccListRow* r = list->row_at(list->current_row());
        return r ? r->name : QString();
    }
    // Stands on the account in the picker when it shows ("ALL" first) and picks it with OK.
    static void pick_when_shown(int id, std::function<void()> before_ok = {}) {
        on_next_modal([id, before_ok](QWidget* d) {
            auto* list = qobject_cast<TFAccs*>(d);
            ASSERT_NE(list, nullptr);
            list->AllRB->click();
            ASSERT_TRUE(list->posn_at(id));
            if (before_ok) before_ok();
            list->OKBtn->click();
        });
    }
    // Adds a channel with status 0; the type letter decides which direction it is offered for,
    // e.g. a 'P' or 'X' channel is offered for a payment and an 'R' one is not.
    int channel(int acc, int chnum, const QString& name, char type) {
        sql(QString("insert into channel (chnum, accid, chname, chsts, chtype) values (%1, %2, '%3', 0, '%4')")
                .arg(chnum)
                .arg(acc)
                .arg(name)
                .arg(QChar::fromLatin1(type)));
        return chnum;
    }

    TFChannels* channels = nullptr;
    TFAccs* ext = nullptr;
    TFAccs* intl = nullptr;
    TFAccs* cpty = nullptr;
    TFinpacc* finder = nullptr;
    TFAcSrchR* results = nullptr;
    // Ids passed to the postings and details hooks, in call order; groups holds "id/btype" for
    // each drill-down.
    QList<int> opened, details;
    QStringList groups;
    bool details_changes = false;
    // Ids of the three counterparties SetUp makes, used as expected picks throughout.
    int tesco = 0, acme = 0, asda = 0;
};

TEST_F(AccsFormTest, TheBrowserOpensOnItsStartFilterAndAChosenRowOpensItsPostings) {
    list_accs(core(), kTypeCounterparty);
    EXPECT_TRUE(cpty->isVisible());
    EXPECT_EQ(core().acclists.cur_list, 3);
    EXPECT_EQ(core().acclists.cur_type, 4);
    EXPECT_TRUE(cpty->RecentRB->isChecked());
    EXPECT_EQ(cpty->windowTitle(), "Select COUNTERPARTY ");
    // Recent shows the two counterparties posted after kDormant, sorted by name; Acme Ltd is left
    // out.
    EXPECT_EQ(rows(cpty), (QStringList{"Asda=", "Tesco="}));
    EXPECT_EQ(cpty->CountLbl->text(), "2 items");
    EXPECT_EQ(cpty->RecentRB->toolTip(), "Opened or posted within the last 365 days");
    EXPECT_EQ(cpty->DormantRB->toolTip(), "Last posted more than 365 days ago");
    EXPECT_EQ(current_name(cpty), "Asda") << "an empty name box: the first row";

    // Enter in the grid, a double click, "OK": the postings list of the row
    cpty->DBGrid1->setCurrentIndex(cpty->Query1->index(1, 0));
    QTest::keyClick(cpty->DBGrid1, Qt::Key_Return);
    EXPECT_EQ(opened, (QList<int>{tesco}));
    EXPECT_TRUE(cpty->isVisible()) << "the browser stays open";

    // a user's filter click reloads; a single click picks only with one-click select on
    cpty->DormantRB->click();
    EXPECT_EQ(rows(cpty), (QStringList{"Acme Ltd=dormant"}));
    const QRect cell = cpty->DBGrid1->visualRect(cpty->Query1->index(0, 0));
    QTest::mouseClick(cpty->DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(opened, (QList<int>{tesco}));
    core().settings.one_click_select = true;
    QTest::mouseClick(cpty->DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(opened, (QList<int>{tesco, acme}));

    // Escape in the grid closes it; the next opening starts on Favorites when so set
    QTest::keyClick(cpty->DBGrid1, Qt::Key_Escape);
    EXPECT_FALSE(cpty->isVisible());
    // favs_or_recents_cpty 0 makes the next opening start on Favorites, which after the update
    // shows only Acme Ltd.
    core().settings.favs_or_recents_cpty = 0;
    sql(QString("update account set fav = 1 where id = %1").arg(acme));
    list_accs(core(), kTypeCounterparty);
    EXPECT_TRUE(cpty->FavRB->isChecked());
    EXPECT_EQ(rows(cpty), (QStringList{"Acme Ltd=favorite"}));
}

TEST_F(AccsFormTest, APickedExternalAccountComesBackWithItsChannelInTheCallersDirection) {
    const int current = posted(kTypeExternal, "Current account", 20240901);
    posted(kTypeExternal, "Euro wallet", 20240901, "USD");
    const int card = channel(current, 7, "Debit card", 'X');
    channel(current, 8, "Salary in", 'R');
    // Payment direction: the chooser should offer the card ('X') but not "Salary in" ('R').
    core().acclists.channel_direction = QLatin1Char('P');
    QStringList offered;
    pick_when_shown(current, [&] {
        // Queued inside before_ok because the chooser opens only after OK picks the account; it
        // stands on the card and confirms.
        on_next_modal([&](QWidget* d) {
            auto* chooser = qobject_cast<TFChannels*>(d);
            ASSERT_NE(chooser, nullptr);
            offered = forms_testing::column_texts(chooser->ListBox1);
            forms_testing::stand_on_text(chooser->ListBox1, "Debit card");
            chooser->OKBtn->click();
        });
    });
    ASSERT_TRUE(select_acc(core(), kTypeExternal));
    EXPECT_EQ(offered, (QStringList{"< no channel >", "Debit card"})) << "no receipt channel for a payment";
    EXPECT_EQ(core().acclists.last_read.id, current);
    EXPECT_EQ(core().acclists.sel_channel.chnum, card);
    EXPECT_EQ(ext->windowTitle(), "Select EXTERNAL ACCOUNT in currency GBP");
    // The picker filters on bals_ccy (GBP), so the USD "Euro wallet" is not listed.
    EXPECT_EQ(rows(ext), (QStringList{"Current account="})) << "only the selected currency";

    // cancelling the channel choice still picks the account, without a channel
    pick_when_shown(current, [&] {
        // Rejecting the chooser still leaves the account picked, with channel number 0.
        on_next_modal([](QWidget* d) { static_cast<QDialog*>(d)->reject(); });
    });
    ASSERT_TRUE(select_acc(core(), kTypeExternal));
    EXPECT_EQ(core().acclists.last_read.id, current);
    EXPECT_EQ(core().acclists.sel_channel.chnum, 0);
    EXPECT_TRUE(opened.isEmpty()) << "a picker opens no postings";
}

TEST_F(AccsFormTest, PickedInternalAccountsAndCounterpartiesAreLeftInTheirRecords) {
    const int food = posted(kTypeCategory, "Groceries", 20240901);
    const int pot = posted(kTypePot, "Holiday fund", 20240901);
    pick_when_shown(food);
    ASSERT_TRUE(select_acc(core(), kTypeCategory));
    EXPECT_EQ(core().acclists.sel_ctgy.id, food);
    // Categories and pots share the internal list, so both appear whichever of the two types was
    // asked for.
    EXPECT_EQ(rows(intl), (QStringList{"Groceries=", "Holiday fund="})) << "categories and pots together";

    pick_when_shown(acme);
    ASSERT_TRUE(select_acc(core(), kTypeCounterparty));
    EXPECT_EQ(core().acclists.sel_cpty.id, acme);
    EXPECT_EQ(core().acclists.last_read.id, acme);

    // the Default button picks the type's default: the category's for categories
    core().settings.default_ctgy_id = food;
    core().settings.default_pot_id = pot;
    // Default picks the type's own default, but both land in sel_ctgy: food for categories, pot
    // for pots.
    for (auto [type, want] : {std::pair{kTypeCategory, food}, std::pair{kTypePot, pot}}) {
        on_next_modal([](QWidget* d) { static_cast<TFAccs*>(d)->DefaultBtn->click(); });
        ASSERT_TRUE(select_acc(core(), type));
        EXPECT_EQ(core().acclists.sel_ctgy.id, want) << type;
    }
    // After the pot pass the internal list names the default pot, so the tooltip shows "Holiday
    // fund".
    EXPECT_EQ(intl->DefaultBtn->toolTip(), "Select the default Internal Account which is \"Holiday fund\"");

    // standing on an account; Escape: nothing picked
    on_next_modal([this](QWidget* d) {
        EXPECT_EQ(current_name(cpty), "Tesco");
        static_cast<QDialog*>(d)->reject();
    });
    EXPECT_FALSE(select_acc_at(core(), kTypeCounterparty, tesco));
    // Type 0 yields false, as does a counterparty group, which has no list and reports "Program
    // error : accs.init".
    EXPECT_FALSE(select_acc(core(), 0));
    host.clear();
    EXPECT_FALSE(select_acc(core(), kTypeCptyGroup));
    EXPECT_EQ(host.messages(), QStringList{"Program error : accs.init"});
}

TEST_F(AccsFormTest, TheWideningSeekFindsADormantNameAndTicksItsFilter) {
    list_accs(core(), kTypeCounterparty);
    // "ac" matches nothing under Recent, so the seek widens to Dormant, ticks that filter and
    // stands on Acme Ltd.
    cpty->Edit1->setText("ac");
    cpty->JumpBtn->click();
    EXPECT_TRUE(cpty->DormantRB->isChecked());
    EXPECT_EQ(current_name(cpty), "Acme Ltd");
    // nothing to widen under ALL: one try, the filter stays
    cpty->AllRB->click();
    cpty->Edit1->setText("zz");
    cpty->JumpBtn->click();
    EXPECT_TRUE(cpty->AllRB->isChecked());
    EXPECT_EQ(current_name(cpty), "Acme Ltd") << "not found: on the first row";
}

TEST_F(AccsFormTest, TypingInThePickerSearchesAllAccountsAndPicksTheFind) {
    // "t" typed in the grid opens "Find account" with it; the search there finds the dormant
    // "Acme Ltd" too, which the Recent list does not show
    QString seeded, title, tabs;
    on_next_modal([&](QWidget* d) {
        // Queued before the key press, since typing in the grid opens "Find account" at once,
        // seeded with the typed "t".
        on_next_modal([&](QWidget* f) {
            auto* find = qobject_cast<TFinpacc*>(f);
            ASSERT_NE(find, nullptr);
            seeded = find->Edit1->text();
            title = find->windowTitle();
            // Contains mode with "l" matches only "Acme Ltd" (via "Ltd"), which is dormant: tabs
            // read 0, 1 and 0, and the button turns into "Select", whose second click picks Acme.
            find->Edit1->setText("l");
            find->ContainsRB->click();
            find->SearchBtn->click();
            for (int i = 0; i < 3; ++i) tabs += find->PageControl1->tabText(i) + ";";
            EXPECT_EQ(find->SearchBtn->text(), "Select");
            find->SearchBtn->click();
        });
        QTest::keyClick(static_cast<TFAccs*>(d)->DBGrid1, 't');
    });
    ASSERT_TRUE(select_acc(core(), kTypeCounterparty));
    EXPECT_EQ(seeded, "t");
    EXPECT_EQ(title, "Counterparty search (old-style)");
    EXPECT_EQ(tabs, "Actives - 0;Dormants - 1;Closed - 0;");
    EXPECT_EQ(core().acclists.sel_cpty.id, acme);

    // typing into the name box does the same with the box's text
    on_next_modal([&](QWidget* d) {
        // Typing "a" into the name box opens the find dialog seeded with the box's text; rejecting
        // it returns to the list, which stays open until rejected too.
        on_next_modal([&](QWidget* f) {
            seeded = static_cast<TFinpacc*>(f)->Edit1->text();
            static_cast<QDialog*>(f)->reject();
        });
        QTest::keyClicks(static_cast<TFAccs*>(d)->Edit1, "a");
        // the find was cancelled: the list is still open
        EXPECT_TRUE(d->isVisible());
        static_cast<QDialog*>(d)->reject();
    });
    EXPECT_FALSE(select_acc(core(), kTypeCounterparty));
    EXPECT_EQ(seeded, "a");
}

TEST_F(AccsFormTest, FavouritesAndDefaultsFromThePopup) {
    list_accs(core(), kTypeCounterparty);
    ASSERT_TRUE(cpty->posn_at(tesco));
    // updateActions refreshes the popup's checked states for the current row before they are read.
    cpty->updateActions();
    EXPECT_FALSE(cpty->Favorite1->isChecked());
    // Marking a favourite writes fav = 1, reloads the row as "favorite" and also picks it, which
    // in the browser opens Tesco's postings; unmarking writes 0 and picks nothing.
    cpty->Favorite1->trigger();
    EXPECT_EQ(sql_int(QString("select fav from account where id = %1").arg(tesco)), 1);
    EXPECT_EQ(rows(cpty), (QStringList{"Asda=", "Tesco=favorite"}));
    EXPECT_EQ(opened, (QList<int>{tesco})) << "a new favourite is also picked";
    EXPECT_EQ(current_name(cpty), "Tesco");
    cpty->Favorite1->trigger();
    EXPECT_EQ(sql_int(QString("select fav from account where id = %1").arg(tesco)), 0);
    EXPECT_EQ(opened, (QList<int>{tesco}));

    // The yes answer confirms the question; the same action asked again on the default row offers
    // to unset it, clearing default_cpty_id to 0 and the tooltip to empty.
    host.answer_yes();
    cpty->DefaultMark1->trigger();
    EXPECT_EQ(host.questions(), QStringList{"Make selected item the default for this account type? - OK ?"});
    EXPECT_EQ(core().settings.default_cpty_id, tesco);
    EXPECT_EQ(cpty->DefaultBtn->toolTip(), "Select the default Counterparty which is \"Tesco\"");
    cpty->updateActions();
    EXPECT_TRUE(cpty->DefaultMark1->isChecked());
    host.clear();
    host.answer_yes();
    cpty->DefaultMark1->trigger();
    EXPECT_EQ(host.questions(), QStringList{"Unset Default marker for this item? - OK ?"});
    EXPECT_EQ(core().settings.default_cpty_id, 0);
    EXPECT_EQ(cpty->DefaultBtn->toolTip(), "");

    // in the internal list a pot becomes the default pot, whatever type the list was opened for
    const int pot = posted(kTypePot, "Holiday fund", 20240901);
    // -1 as the category default shows that marking a pot in the internal list sets only
    // default_pot_id, even though the list was opened for categories.
    core().settings.default_ctgy_id = -1;
    list_accs(core(), kTypeCategory);
    ASSERT_TRUE(intl->posn_at(pot));
    host.answer_yes();
    intl->DefaultMark1->trigger();
    EXPECT_EQ(core().settings.default_pot_id, pot);
    EXPECT_EQ(core().settings.default_ctgy_id, -1);
}

TEST_F(AccsFormTest, NewCreatesThroughTheNewAccountDialogSeededWithTheNameBox) {
    QStringList asked;
    // Records the type and seeded name; the 2010 opening date keeps the new account out of Recent,
    // so the browser must switch to ALL to stand on it.
    main_hooks().new_acc = [&](int type, const QString& name) {
        asked << QString("%1:%2").arg(type).arg(name);
        const int id = add_acc(type, name);
        sql(QString("update account set opendate = 20100101 where id = %1").arg(id));
        return id;
    };
    list_accs(core(), kTypeCounterparty);
    cpty->Edit1->setText("Boots");
    cpty->New1->trigger();
    // The name box text "Boots" seeds the dialog with counterparty type 4.
    EXPECT_EQ(asked, QStringList{"4:Boots"});
    EXPECT_TRUE(cpty->AllRB->isChecked());
    EXPECT_EQ(current_name(cpty), "Boots") << "the browser stands on it under ALL";
    EXPECT_TRUE(opened.isEmpty());

    // a picker picks it at once
    on_next_modal([](QWidget* d) {
        auto* list = static_cast<TFAccs*>(d);
        list->Edit1->setText("Lidl");
        list->New1->trigger();
    });
    ASSERT_TRUE(select_acc(core(), kTypeCounterparty));
    EXPECT_EQ(core().acclists.sel_cpty.name, "Lidl");

    // an account the list cannot show (another currency)
    main_hooks().new_acc = [&](int type, const QString& name) { return add_acc(type, name, "USD"); };
    list_accs(core(), kTypeExternal);
    host.clear();
    ext->New1->trigger();
    EXPECT_EQ(host.messages(), QStringList{"Program error : do_add.posn_at failed"});
}

TEST_F(AccsFormTest, DetailsCloseDeleteAndOptionsFromTheBrowser) {
    const int unused = add_acc(kTypeCounterparty, "Zebra crossings");
    list_accs(core(), kTypeCounterparty);
    cpty->AllRB->click();
    ASSERT_TRUE(cpty->posn_at(asda));
    // With details_changes true the browser reloads after the details call, so the rename done
    // beforehand appears as "Asda stores" and the cursor stays on it.
    details_changes = true;
    sql(QString("update account set name = 'Asda stores' where id = %1").arg(asda));
    cpty->Details1->trigger();
    EXPECT_EQ(details, (QList<int>{asda}));
    EXPECT_EQ(rows(cpty).first(), "Acme Ltd=dormant");
    EXPECT_TRUE(rows(cpty).contains("Asda stores=")) << "refreshed after a change";
    EXPECT_EQ(current_name(cpty), "Asda stores");

    // closing an account never posted: the date prompt decides
    ASSERT_TRUE(cpty->posn_at(unused));
    host.clear();
    // An account never posted closes on the date the prompt returns, here 20240930, and the row
    // then shows "closed".
    host.answer(qwel::Date{2024, 9, 30});
    cpty->CloseAcc1->trigger();
    EXPECT_EQ(sql_int(QString("select closedate from account where id = %1").arg(unused)), 20240930);
    EXPECT_TRUE(rows(cpty).contains("Zebra crossings=closed"));

    host.clear();
    // Every question the delete asks is answered yes, so the unused account is removed; the
    // questions are printed if it is not.
    host.set_default_answer(true);
    ASSERT_TRUE(cpty->posn_at(unused));
    cpty->Delete1->trigger();
    EXPECT_EQ(count("account", QString("id = %1").arg(unused)), 0) << host.questions().join(" | ").toStdString();
    EXPECT_FALSE(rows(cpty).join(",").contains("Zebra"));

    host.clear();
    // "30" sets dormant_after to 30 and the Recent tooltip follows.
    host.answer(QString("30"));
    cpty->Dormancy1->trigger();
    EXPECT_EQ(core().settings.dormant_after, 30);
    EXPECT_EQ(cpty->RecentRB->toolTip(), "Opened or posted within the last 30 days");
    // Answer 2 is "All acc types": all three start settings become 0 (Favorites); answer 1 then
    // sets only the counterparty start to 1.
    host.answer(2);
    cpty->StartFavs1->trigger();
    EXPECT_EQ(host.questions().last(), "Just for Counterparty or for all account types? [Just this/All acc types]");
    EXPECT_EQ(core().settings.favs_or_recents_cpty + core().settings.favs_or_recents_ext +
                  core().settings.favs_or_recents_int,
              0);
    host.answer(1);
    cpty->StartRecents1->trigger();
    EXPECT_EQ(core().settings.favs_or_recents_cpty, 1);
    EXPECT_EQ(core().settings.favs_or_recents_ext, 0);
}

TEST_F(AccsFormTest, FindAccountTabsAndTheOfferToCreate) {
    // "cur" matches four externals across currencies: the USD one and "Current account" are
    // active, "Current savings" (2023) is dormant, "Current old" is closed.
    const int current = posted(kTypeExternal, "Current account", 20240901);
    posted(kTypeExternal, "Current (dollars)", 20240901, "USD");
    const int shut = posted(kTypeExternal, "Current old", 20200101);
    sql(QString("update account set closedate = 20200301 where id = %1").arg(shut));
    posted(kTypeExternal, "Current savings", 20230101);
    channel(current, 3, "Cheque book", 'P');

    int tab = -1;
    QStringList items;
    QString channel_offered;
    on_next_modal([&](QWidget* d) {
        auto* find = qobject_cast<TFinpacc*>(d);
        ASSERT_NE(find, nullptr);
        find->SearchBtn->click();
        tab = find->PageControl1->currentIndex();
        // Items are read tab by tab, so the expected list runs actives, then dormants, then
        // closed; a foreign-currency name carries its currency.
        for (QTableView* l : {find->ActivesLB, find->DormantsLB, find->ClosedLB}) items << forms_testing::column_texts(l);
        EXPECT_EQ(find->ActivesLB->currentIndex().row(), 0);
        // Row 1 of the actives is "Current account"; row 1 of the chooser is "Cheque book", since
        // "< no channel >" is row 0.
        find->ActivesLB->setCurrentIndex(find->ActivesLB->model()->index(1, 0));
        on_next_modal([&](QWidget* c) {
            auto* chooser = qobject_cast<TFChannels*>(c);
            ASSERT_NE(chooser, nullptr);
            chooser->ListBox1->setCurrentIndex(chooser->ListBox1->model()->index(1, 0));
            channel_offered = forms_testing::current_text(chooser->ListBox1);
            chooser->OKBtn->click();
        });
        find->SearchBtn->click();
    });
    ASSERT_TRUE(find_acc(core(), kTypeExternal, "cur"));
    EXPECT_EQ(tab, 0);
    EXPECT_EQ(items, (QStringList{"Current (dollars) (USD)", "Current account", "Current savings", "Current old"}));
    EXPECT_EQ(core().acclists.last_read.id, current);
    EXPECT_EQ(channel_offered, "Cheque book");
    EXPECT_EQ(core().acclists.sel_channel.chnum, 3);

    // nothing matches: the new-account dialog, its name's first letter raised
    QStringList asked;
    int made = 0;
    main_hooks().new_acc = [&](int type, const QString& name) {
        asked << QString("%1:%2").arg(type).arg(name);
        made = add_acc(type, name);
        return made;
    };
    // "boots" matches nothing, so the search offers the new-account dialog with the first letter
    // raised: "4:Boots".
    on_next_modal([](QWidget* d) { static_cast<TFinpacc*>(d)->SearchBtn->click(); });
    ASSERT_TRUE(find_acc(core(), kTypeCounterparty, "boots"));
    EXPECT_EQ(asked, QStringList{"4:Boots"});
    EXPECT_EQ(core().acclists.last_read.id, made);
    // in contains mode the name is taken as typed; cancelled: the picker stays open
    main_hooks().new_acc = [&](int type, const QString& name) {
        asked << QString("%1:%2").arg(type).arg(name);
        return 0;
    };
    on_next_modal([](QWidget* d) {
        auto* find = static_cast<TFinpacc*>(d);
        find->ContainsRB->click();
        find->SearchBtn->click();
        EXPECT_TRUE(find->isVisible());
        EXPECT_EQ(find->PageControl1->tabText(0), "Actives - 0");
        find->Close1->trigger();
    });
    EXPECT_FALSE(find_acc(core(), kTypeCounterparty, "zzz"));
    EXPECT_EQ(asked.last(), "4:zzz");
}

TEST_F(AccsFormTest, MakeFavoriteInTheFindPickerMarksAndPicks) {
    on_next_modal([](QWidget* d) {
        auto* find = static_cast<TFinpacc*>(d);
        find->SearchBtn->click();
        // With "a", Asda is active and Acme Ltd dormant, so row 0 of the Dormants tab is Acme; the
        // popup is opened over that row, closed, and its action triggered directly, which marks
        // Acme as a favourite and picks it.
        find->PageControl1->setCurrentIndex(1);
        find->open_popup(find->DormantsLB, find->DormantsLB->visualRect(find->DormantsLB->model()->index(0, 0)).center(),
                         false);
        find->PopupMenu1->close();
        find->MakeFavorite1->trigger();
    });
    ASSERT_TRUE(find_acc(core(), kTypeCounterparty, "a"));
    EXPECT_EQ(core().acclists.last_read.id, acme);
    EXPECT_EQ(sql_int(QString("select fav from account where id = %1").arg(acme)), 1);
}

TEST_F(AccsFormTest, NameBoxesTakeNoMoreThanAnAccountNameHolds) {
    finder->show();
    finder->Edit1->setFocus();
    // 45 typed characters are cut to 40.
    QTest::keyClicks(finder->Edit1, QString(45, QLatin1Char('x')));
    EXPECT_EQ(finder->Edit1->text().size(), 40);
    finder->Edit1->clear();
    // Each "é" takes two bytes in UTF-8, so only 20 of the 25 are accepted: 40 bytes.
    for (int i = 0; i < 25; ++i)  // typed: two bytes each in the ledger
        QTest::sendKeyEvent(QTest::Click, finder->Edit1, Qt::Key_Eacute, QString(QChar(0xE9)), Qt::NoModifier);
    EXPECT_EQ(finder->Edit1->text().toUtf8().size(), 40);
    finder->hide();
}

TEST_F(AccsFormTest, NameNotesSearchResultsOpenPostingsOrDrillDown) {
    const int grp = add_acc(kTypeCptyGroup, "Supermarkets");
    // The group's note mentions Asda and Tesco, so a search for "as" finds Asda by name and the
    // group by its note: 2 items.
    sql(QString("update account set note = 'Tesco, Asda and the rest' where id = %1").arg(grp));
    host.answer(QString("as"));
    acc_text_search(core(), kTypeCounterparty);
    ASSERT_TRUE(results->isVisible());
    EXPECT_EQ(host.events().front().caption, "Counterparty name/notes search (new-style)");
    EXPECT_EQ(host.events().front().text, "Enter search text");
    EXPECT_EQ(results->windowTitle(), "Counterparty search results \"as\" - 2 items");
    ASSERT_EQ(results->Query1->rowCount(), 2);
    EXPECT_EQ(results->Query1->text(0, 0), "Asda");
    EXPECT_EQ(results->Query1->text(1, 1), "GROUP");
    EXPECT_FALSE(results->StringGrid1->isColumnHidden(2)) << "payer/ee for counterparties";
    EXPECT_TRUE(results->StringGrid1->isColumnHidden(3)) << "no currency for counterparties";

    // Return on Asda opens its postings; on the group row only drill-down is enabled, and it
    // reports the group with counterparty type 4.
    results->StringGrid1->setCurrentIndex(results->Query1->index(0, 0));
    QTest::keyClick(results->StringGrid1, Qt::Key_Return);
    EXPECT_EQ(opened, (QList<int>{asda}));
    results->StringGrid1->setCurrentIndex(results->Query1->index(1, 0));
    results->updateActions();
    EXPECT_TRUE(results->DrillDown1->isEnabled());
    EXPECT_FALSE(results->Postings1->isEnabled());
    results->DrillDown1->trigger();
    EXPECT_EQ(groups, QStringList{QString("%1/4").arg(grp)});

    // the prompt remembers the last text; "New search" forgets it
    host.clear();
    host.answer(QString("tes"));
    acc_text_search(core(), kTypeCounterparty);
    EXPECT_EQ(results->windowTitle(), "Counterparty search results \"tes\" - 2 items");
    EXPECT_EQ(core().acclists.search_text, "tes");
    host.answer(testing_support::Cancel{});
    results->NewSearch1->trigger();
    EXPECT_EQ(core().acclists.search_text, "");
}

}  // namespace
