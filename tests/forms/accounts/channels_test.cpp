// The channel list window and the channel details dialog, driven through their widgets on a
// real ledger: the chooser and its selection flag, the filter, the popup, "New", and the
// details dialog's modes, refusals and Cancel.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "core/db/sql.h"
#include "core/store/acctypes.h"
#include "core/store/channels.h"
#include "forms/accounts/channels.h"
#include "forms/common/mydbgridb.h"
#include "forms/common/rows_model.h"
#include "support/store_test_support.h"
#include "tests/forms/forms_support.h"

using namespace mintor;
using namespace mintor::forms;
using forms_testing::on_next_modal;

namespace {

// The rows as text "=" channel number.
QStringList items(const QTableView* list) {
    QStringList out;
    // The model is cast to RowsModel without a check, so this helper only suits lists built on
    // one; each row reads as its column-0 text, "=", then its key, e.g. "Cheque=1", with the "< no
    // channel >" row keyed 0.
    const auto* rows = static_cast<const RowsModel*>(list->model());
    for (int i = 0; i < rows->rowCount(); ++i) out << rows->text(i, 0) + "=" + rows->key(i).toString();
    return out;
}

void select(QTableView* list, const QString& text) { forms_testing::stand_on_text(list, text); }

// Gives the rectangle of column 0 on the row whose text matches; tests click its centre to hit
// that row.
QRect row_rect(const QTableView* list, const QString& text) {
    return list->visualRect(list->model()->index(forms_testing::row_with_text(list, text), 0));
}

// Each test starts with one external account "Bank" holding three open channels: 1 "Cheque" of
// type P with a note, 2 "Salary in" of type R and 3 "Debit Card" of type X, so every direction
// filter has something to show.
class ChannelForms : public store_testing::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // The forms file is opened before either form is built and closed only after both are
        // deleted in TearDown.
        open_forms_ini(folder + "FORMS.INI");
        dets = new TFChDets;
        list = new TFChannels;
        // Both forms run on the fixture's ledger, so what they write can be read back with sql and
        // channel_rows.
        dets->attach_core(&core());
        list->attach_core(&core());
        bank = acc(add_acc(kTypeExternal, "Bank"));
        sql("insert into channel (chnum, accid, chname, chnote, chsts, chtype) values (1, " + QString::number(bank.id) +
            ", 'Cheque', 'book 12', 0, 'P')");
        sql("insert into channel (chnum, accid, chname, chsts, chtype) values (2, " + QString::number(bank.id) +
            ", 'Salary in', 0, 'R')");
        sql("insert into channel (chnum, accid, chname, chsts, chtype) values (3, " + QString::number(bank.id) +
            ", 'Debit Card', 0, 'X')");
        // Clears what the host recorded during setup, so each test's message and question checks
        // see only its own steps.
        host.clear();
    }
    void TearDown() override {
        delete list;
        delete dets;
        close_forms_ini();
        StoreTest::TearDown();
    }
    // Dumps the channel table ordered by chnum, one line per row with six fields joined by "|"; a
    // null note reads as empty, so channel 2 gives "2|<bank id>|Salary in||0|R".
    QString channel_rows() {
        QStringList out;
        QSqlQuery q = open_query(core(), "select chnum, accid, chname, chnote, chsts, chtype from channel order by chnum");
        while (q.next()) {
            QStringList f;
            for (int i = 0; i < 6; ++i) f << q.value(i).toString();
            out << f.join("|");
        }
        return out.join("\n");
    }
    TFChDets* dets = nullptr;
    TFChannels* list = nullptr;
    Tacc bank;
};

TEST_F(ChannelForms, ChooserGivesTheChosenChannelOrNone) {
    TChannel rec;
    // The callback runs once the next modal window shows and must end it by clicking a button, or
    // choose_channel would not return.
    on_next_modal([&](QWidget* w) {
        EXPECT_EQ(w, list);
        EXPECT_EQ(list->windowTitle(), "Payment channels");
        EXPECT_EQ(list->Filter1->title(), "&FILTER");
        EXPECT_TRUE(list->JustPayt1->isChecked());
        EXPECT_EQ(list->Label1->text(), "Bank");
        // For type P, the list holds "< no channel >" first, then Cheque (P) and Debit Card (X);
        // Salary in (R) is left out, so type X channels count for both directions.
        EXPECT_EQ(items(list->ListBox1), (QStringList{"< no channel >=0", "Cheque=1", "Debit Card=3"}));
        select(list->ListBox1, "Cheque");
        list->OKBtn->click();
    });
    // On OK the record is filled from the chosen row, note included.
    ASSERT_TRUE(choose_channel(core(), bank, QLatin1Char('P'), rec));
    EXPECT_EQ(rec.chnum, 1);
    EXPECT_EQ(rec.chname, "Cheque");
    EXPECT_EQ(rec.chnote, "book 12");
    EXPECT_FALSE(list->isVisible());

    on_next_modal([&](QWidget*) {
        EXPECT_EQ(list->windowTitle(), "Receipt channels");
        // The receipt list swaps Cheque for Salary in, and still keeps "< no channel >" ahead of
        // the named rows.
        EXPECT_EQ(items(list->ListBox1), (QStringList{"< no channel >=0", "Debit Card=3", "Salary in=2"}));
        select(list->ListBox1, "< no channel >");
        list->OKBtn->click();
    });
    ASSERT_TRUE(choose_channel(core(), bank, QLatin1Char('R'), rec));
    EXPECT_EQ(rec.chnum, 0) << "\"< no channel >\" is no channel";

    on_next_modal([&](QWidget*) {
        EXPECT_EQ(list->windowTitle(), "Channels");
        // With X the title and filter caption are the plain ones; the filter caption is in
        // capitals only while a filter narrows the list.
        EXPECT_EQ(list->Filter1->title(), "&Filter");
        select(list->ListBox1, "Debit Card");
        list->CancelBtn->click();
    });
    // Presetting 99 shows that Cancel resets chnum to 0 and does not leave it alone.
    rec.chnum = 99;
    EXPECT_FALSE(choose_channel(core(), bank, QLatin1Char('X'), rec));
    EXPECT_EQ(rec.chnum, 0);

    // a double click picks at once
    on_next_modal([&](QWidget*) {
        select(list->ListBox1, "Debit Card");
        // The signal is emitted directly, so the pick goes through the double-click handler
        // without a real mouse event.
        emit list->ListBox1->doubleClicked(list->ListBox1->currentIndex());
    });
    ASSERT_TRUE(choose_channel(core(), bank, QLatin1Char('X'), rec));
    EXPECT_EQ(rec.chnum, 3);
    EXPECT_TRUE(host.messages().isEmpty());
}

// Cash has no channels, so with the flag set the chooser answers true with chnum 0 and never shows
// the window.
TEST_F(ChannelForms, SelectionFlagDecidesWhetherAnEmptyListShows) {
    const Tacc cash = acc(add_acc(kTypeExternal, "Cash"));
    TChannel rec;
    rec.chnum = 5;
    ASSERT_TRUE(list->selection_flag) << "set at start";
    EXPECT_TRUE(choose_channel(core(), cash, QLatin1Char('P'), rec));
    EXPECT_EQ(rec.chnum, 0);
    EXPECT_FALSE(list->isVisible());

    // with the flag cleared the empty list shows once, and then the flag is set again
    list->selection_flag = false;
    bool shown = false;
    on_next_modal([&](QWidget*) {
        shown = true;
        EXPECT_EQ(items(list->ListBox1), QStringList{"< no channel >=0"});
        list->OKBtn->click();
    });
    EXPECT_TRUE(choose_channel(core(), cash, QLatin1Char('P'), rec));
    EXPECT_TRUE(shown);
    EXPECT_EQ(rec.chnum, 0);
    EXPECT_TRUE(list->selection_flag);
    EXPECT_TRUE(choose_channel(core(), cash, QLatin1Char('P'), rec)) << "the next call is silent";

    // only a receipt channel: nothing to list for payments
    sql("insert into channel (chnum, accid, chname, chsts, chtype) values (9, " + QString::number(cash.id) +
        ", 'Till', 0, 'R')");
    EXPECT_TRUE(choose_channel(core(), cash, QLatin1Char('P'), rec));
    EXPECT_EQ(rec.chnum, 0);

    // not an external account: false, nothing shown
    const Tacc shop = acc(add_acc(kTypeCounterparty, "Shop"));
    EXPECT_FALSE(choose_channel(core(), shop, QLatin1Char('X'), rec));
    EXPECT_FALSE(list->isVisible());
}

TEST_F(ChannelForms, OneClickPicksInTheChooserOnly) {
    // With one-click select on, a single click picks a row in the chooser, but in the plain list
    // it only moves the current row.
    core().settings.one_click_select = true;
    TChannel rec;
    on_next_modal([&](QWidget*) {
        EXPECT_EQ(list->ListBox1->toolTip(), "One-click select : click once for drill-down / postings");
        const QRect r = row_rect(list->ListBox1, "Salary in");
        QTest::mouseClick(list->ListBox1->viewport(), Qt::LeftButton, {}, r.center());
    });
    ASSERT_TRUE(choose_channel(core(), bank, QLatin1Char('X'), rec));
    EXPECT_EQ(rec.chnum, 2);

    show_channels(core(), bank);
    ASSERT_TRUE(list->isVisible());
    // Row 1 is the first named channel, just below "< no channel >".
    const QRect r = list->ListBox1->visualRect(list->ListBox1->model()->index(1, 0));
    QTest::mouseClick(list->ListBox1->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_TRUE(list->isVisible()) << "in the plain list a click only selects";
    EXPECT_EQ(list->ListBox1->currentIndex().row(), 1);
}

// Closing channel 2 gives it the "(closed) " prefix; "< no channel >" stays first and the rest
// follow in text order, where "(" sorts ahead of letters, so "(closed) Salary in" comes before
// "Cheque".
TEST_F(ChannelForms, FilterAndClosedChannels) {
    sql("update channel set chsts = 1 where chnum = 2");
    show_channels(core(), bank);
    EXPECT_EQ(list->windowTitle(), "Channels");
    EXPECT_TRUE(list->PaytRcpt1->isChecked());
    EXPECT_EQ(items(list->ListBox1),
              (QStringList{"< no channel >=0", "(closed) Salary in=2", "Cheque=1", "Debit Card=3"}));

    // The menu action both stores the setting and refilters the list; any active filter
    // capitalises the caption.
    list->ExcludeClosed1->trigger();
    EXPECT_TRUE(core().settings.exclude_closed_channels);
    EXPECT_EQ(list->Filter1->title(), "&FILTER");
    EXPECT_EQ(items(list->ListBox1), (QStringList{"< no channel >=0", "Cheque=1", "Debit Card=3"}));

    // Receipt-only with closed channels excluded leaves only Debit Card, since Salary in is both
    // receipt and closed.
    list->JustRcpt1->trigger();
    EXPECT_EQ(list->windowTitle(), "Receipt channels");
    EXPECT_EQ(items(list->ListBox1), (QStringList{"< no channel >=0", "Debit Card=3"}));

    // Both filters switched off give the plain caption and all four rows back.
    list->ExcludeClosed1->trigger();
    list->PaytRcpt1->trigger();
    EXPECT_FALSE(core().settings.exclude_closed_channels);
    EXPECT_EQ(list->Filter1->title(), "&Filter");
    EXPECT_EQ(list->ListBox1->model()->rowCount(), 4);
}

TEST_F(ChannelForms, PopupClosesAndDeletesWithTheCoreRefusals) {
    // channel 1 is on a transaction
    sql("insert into txn (id, \"type\", accid1, chnum, amt, txndate) values (1, 'P', " + QString::number(bank.id) +
        ", 1, 100, 20240101)");
    show_channels(core(), bank);
    QTableView* l = list->ListBox1;
    const int commits = core().commit_count;

    // Opening the popup at a row makes that row current; the menu is hidden again so the test can
    // trigger its actions directly.
    auto popup_on = [&](const QString& text) {
        ASSERT_GE(forms_testing::row_with_text(l, text), 0) << text.toStdString();
        list->open_popup(row_rect(l, text).center(), false);
        list->PopupMenu1->hide();
    };
    popup_on("< no channel >");
    EXPECT_EQ(list->current_chnum(), 0);
    // The "< no channel >" row is no channel at all, so Delete is disabled on it.
    EXPECT_FALSE(list->DeleteChannel1->isEnabled());

    popup_on("Cheque");
    EXPECT_EQ(list->current_chnum(), 1);
    // The answer is queued before the action: the "Delete channel?" question is still asked, and
    // only then is the refusal about transactions shown.
    host.answer_yes();
    list->DeleteChannel1->trigger();
    EXPECT_EQ(host.messages(), QStringList{"Channel has transaction(s) - cannot delete"});
    host.answer_yes();
    list->CloseChannel1->trigger();
    // Closing renames the row and re-sorts it, "(closed) Cheque" now sorting between "< no channel
    // >" and "Debit Card", and the current row follows it.
    EXPECT_EQ(items(l), (QStringList{"< no channel >=0", "(closed) Cheque=1", "Debit Card=3", "Salary in=2"}));
    EXPECT_EQ(forms_testing::current_text(l), "(closed) Cheque");
    EXPECT_GT(core().commit_count, commits) << "a closed channel is committed";

    popup_on("Salary in");
    host.answer_yes();
    list->DeleteChannel1->trigger();
    EXPECT_EQ(items(l), (QStringList{"< no channel >=0", "(closed) Cheque=1", "Debit Card=3"}));
    EXPECT_EQ(sql_int("select count(*) from channel where chnum = 2"), 0);
    // All three questions are recorded in order, including the one for the refused delete.
    EXPECT_EQ(host.questions(), (QStringList{"Delete channel?", "Close channel - OK ?", "Delete channel?"}));
}

TEST_F(ChannelForms, NewFromTheListShowsItAtOnce) {
    show_channels(core(), bank);
    // Narrowing to payments first shows that "New" widens the list again when the new channel
    // would be hidden.
    list->JustPayt1->trigger();
    on_next_modal([&](QWidget* w) {
        ASSERT_EQ(w, dets);
        EXPECT_EQ(dets->mode(), QChar('N'));
        EXPECT_EQ(dets->Label6->text(), "new");
        EXPECT_EQ(dets->AccBox->text(), "Bank");
        EXPECT_EQ(dets->ComboBox1->currentText(), "Open");
        // Each mode gives the name box its own background: (128,255,255) in New, (255,255,128) in
        // Edit and white in Display.
        EXPECT_EQ(dets->Edit1->palette().color(QPalette::Base), QColor(128, 255, 255));
        QTest::keyClicks(dets->Edit1, "Standing Order");
        dets->RcptRdio->setChecked(true);
        dets->Memo1->setPlainText("rent\nmonthly");
        // The note tab caption is capitalised once the memo holds text, as it is for channel 1 in
        // display mode and not for channel 3.
        EXPECT_EQ(dets->PageControl1->tabText(1), "NOTE");
        dets->OKBtn->click();
    });
    // The new channel takes number 4, one past the highest stored, and is made the current row of
    // the list.
    list->New1->trigger();
    EXPECT_FALSE(dets->isVisible());
    EXPECT_EQ(list->windowTitle(), "Channels") << "all directions, so that the new receipt channel shows";
    EXPECT_EQ(items(list->ListBox1), (QStringList{"< no channel >=0", "Cheque=1", "Debit Card=3", "Salary in=2",
                                                  "Standing Order=4"}));
    EXPECT_EQ(forms_testing::current_text(list->ListBox1), "Standing Order");
    // The two-line memo is stored as it was typed, newline included, and type R comes from the
    // radio button.
    EXPECT_TRUE(channel_rows().endsWith("4|" + QString::number(bank.id) + "|Standing Order|rent\nmonthly|0|R"));

    // cancelled: nothing new
    const QString before = channel_rows();
    on_next_modal([&](QWidget*) {
        dets->Edit1->setText("Not wanted");
        dets->CancelBtn->click();
    });
    list->New1->trigger();
    EXPECT_EQ(channel_rows(), before);
    EXPECT_EQ(list->ListBox1->model()->rowCount(), 5);

    // frozen: refused before the dialog shows
    core().settings.db_frozen = true;
    list->New1->trigger();
    EXPECT_EQ(host.messages(), QStringList{"Cannot add channel, database is frozen"});
    EXPECT_FALSE(dets->isVisible());
}

TEST_F(ChannelForms, NewChannelRefusesAnEmptyOrOverLongName) {
    int result = -1;
    on_next_modal([&](QWidget*) {
        // An empty name is refused with the dialog kept open, so the same callback can go on to
        // test the other inputs.
        dets->OKBtn->click();
        EXPECT_EQ(host.messages(), QStringList{"Channel name must be specified"});
        EXPECT_TRUE(dets->isVisible()) << "stays open with its inputs";

        // the box takes no more than 20 bytes: ten accented letters, or twenty plain ones
        for (int i = 0; i < 15; ++i)
            QTest::sendKeyEvent(QTest::Click, dets->Edit1, Qt::Key_Eacute, QString("é"), Qt::NoModifier);
        EXPECT_EQ(dets->Edit1->text(), QString("é").repeated(10));
        dets->Edit1->clear();
        QTest::keyClicks(dets->Edit1, "abcdefghijklmnopqrstuvwxyz");
        EXPECT_EQ(dets->Edit1->text(), "abcdefghijklmnopqrst");

        // a text set past the box is still refused before anything is written
        dets->Edit1->setText(QString("é").repeated(11));
        dets->OKBtn->click();
        EXPECT_EQ(host.messages().last(),
                  "Channel name too long (22 bytes) - at most 20 bytes, where an accented letter takes 2");
        EXPECT_TRUE(dets->isVisible());
        EXPECT_EQ(sql_int("select count(*) from channel"), 3);

        // Leading and trailing spaces are trimmed before saving, so the row holds "Direct Debit"
        // with an empty note, type P and status 0.
        dets->Edit1->setText("  Direct Debit  ");
        dets->PaytRdio->setChecked(true);
        dets->OKBtn->click();
    });
    // new_channel returns the new channel number, 4 after the three fixture channels.
    result = new_channel(core(), bank.id);
    EXPECT_EQ(result, 4);
    EXPECT_TRUE(channel_rows().endsWith("4|" + QString::number(bank.id) + "|Direct Debit||0|P"));

    // an account that cannot be read gives 0 without showing anything
    EXPECT_EQ(new_channel(core(), 999), 0);
    EXPECT_FALSE(dets->isVisible());
}

TEST_F(ChannelForms, DetailsDisplayEditAndCancel) {
    // view_channel shows the dialog modelessly in display mode: the inputs and OK are disabled,
    // Cancel reads "Close", and only the Edit action is offered.
    view_channel(core(), 1);
    ASSERT_TRUE(dets->isVisible());
    EXPECT_FALSE(dets->isModal());
    EXPECT_EQ(dets->mode(), QChar('D'));
    EXPECT_EQ(dets->Label6->text(), "1");
    EXPECT_EQ(dets->AccBox->text(), "Bank");
    EXPECT_EQ(dets->Edit1->text(), "Cheque");
    EXPECT_EQ(dets->PageControl1->tabText(1), "NOTE");
    EXPECT_TRUE(dets->PaytRdio->isChecked());
    EXPECT_FALSE(dets->Edit1->isEnabled());
    EXPECT_FALSE(dets->OKBtn->isEnabled());
    EXPECT_EQ(dets->CancelBtn->text(), "Close");
    EXPECT_TRUE(dets->Edit2->isEnabled());
    EXPECT_EQ(dets->Edit1->palette().color(QPalette::Base), QColor(Qt::white));

    // a channel of type X ticks neither type button
    view_channel(core(), 3);
    EXPECT_FALSE(dets->PaytRdio->isChecked());
    EXPECT_FALSE(dets->RcptRdio->isChecked());
    EXPECT_EQ(dets->PageControl1->tabText(1), "Note");

    const QString before = channel_rows();
    // Edit mode enables the inputs and OK, turns Close back into Cancel and disables New.
    dets->Edit2->trigger();
    EXPECT_EQ(dets->mode(), QChar('E'));
    EXPECT_TRUE(dets->Edit1->isEnabled());
    EXPECT_TRUE(dets->OKBtn->isEnabled());
    EXPECT_EQ(dets->CancelBtn->text(), "Cancel");
    EXPECT_FALSE(dets->New1->isEnabled());
    EXPECT_EQ(dets->Edit1->palette().color(QPalette::Base), QColor(255, 255, 128));
    dets->Edit1->setText("Changed");
    dets->ComboBox1->setCurrentIndex(1);
    dets->RcptRdio->setChecked(true);
    // Cancel in edit mode reloads every field from the stored channel, and the table stays byte
    // for byte as before.
    dets->CancelBtn->click();
    EXPECT_TRUE(dets->isVisible()) << "Cancel in edit mode returns to display mode";
    EXPECT_EQ(dets->mode(), QChar('D'));
    EXPECT_EQ(dets->Edit1->text(), "Debit Card");
    EXPECT_EQ(dets->ComboBox1->currentText(), "Open");
    EXPECT_FALSE(dets->RcptRdio->isChecked());
    EXPECT_EQ(channel_rows(), before);

    // edit and save: the list showing that account follows once the operation is over
    show_channels(core(), bank);
    dets->Edit2->trigger();
    dets->Edit1->setText("Visa debit");
    dets->ComboBox1->setCurrentIndex(1);
    dets->OKBtn->click();
    EXPECT_FALSE(dets->isVisible());
    // The list refreshes only after the operation is over, so pending window updates must run
    // before it is checked.
    forms_testing::let_windows_follow();
    EXPECT_TRUE(channel_rows().contains("3|" + QString::number(bank.id) + "|Visa debit||1|X"));
    // The renamed closed channel sorts ahead of the open ones because of its "(closed) " prefix.
    EXPECT_EQ(items(list->ListBox1),
              (QStringList{"< no channel >=0", "(closed) Visa debit=3", "Cheque=1", "Salary in=2"}));

    // Close in display mode closes; a missing channel is reported and nothing shows
    view_channel(core(), 2);
    dets->CancelBtn->click();
    EXPECT_FALSE(dets->isVisible());
    // A missing channel is only reported; the dialog stays hidden, so one message is all the host
    // records.
    view_channel(core(), 42);
    EXPECT_FALSE(dets->isVisible());
    EXPECT_EQ(host.messages(), QStringList{"Channel not found 42"});
}

TEST_F(ChannelForms, DetailsDeleteCommitsAndCloses) {
    view_channel(core(), 2);
    // A "no" leaves the channel and the dialog untouched; the commit count is read only after it,
    // so just the accepted delete is measured.
    host.answer_no();
    dets->Delete1->trigger();
    EXPECT_TRUE(dets->isVisible());
    const int commits = core().commit_count;
    host.answer_yes();
    // Channel 2 has no transactions, so the delete goes through, is committed and closes the
    // dialog.
    dets->Delete1->trigger();
    EXPECT_FALSE(dets->isVisible());
    EXPECT_GT(core().commit_count, commits);
    EXPECT_EQ(sql_int("select count(*) from channel where chnum = 2"), 0);
}

TEST_F(ChannelForms, ChannelBoxListsEveryChannelThenTheDefault) {
    QComboBox box;
    box.addItem("stale");
    // The stale item is cleared first: three channels plus "<default channel>" give 4, with the
    // default last, keyed 0, and the first channel current.
    EXPECT_EQ(fill_channel_box(core(), bank.id, &box), 4);
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_EQ(box.itemText(3), "<default channel>");
    EXPECT_EQ(box.itemData(3).toInt(), 0);
    QStringList rest;
    for (int i = 0; i < 3; ++i) rest << box.itemText(i) + "=" + box.itemData(i).toString();
    // The order of the channel items is not checked, so they are sorted before comparing.
    rest.sort();
    EXPECT_EQ(rest, (QStringList{"Cheque=1", "Debit Card=3", "Salary in=2"}));

    const Tacc cash = acc(add_acc(kTypeExternal, "Cash"));
    // An account with no channels gets only the default entry, which is then current.
    EXPECT_EQ(fill_channel_box(core(), cash.id, &box), 1);
    EXPECT_EQ(box.currentText(), "<default channel>");
}

}  // namespace
