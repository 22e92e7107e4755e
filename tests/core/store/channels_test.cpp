// Channels: numbers over all accounts, the stored texts and their widths, the chooser's and
// the channel box's items, and closing and deleting with their refusals, each refusal and
// failure leaving the ledger as it was.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "core/store/acctypes.h"
#include "core/store/channels.h"
#include "support/maintenance_fixture.h"
#include "support/store_test_support.h"

using namespace mintor;

namespace {

// Renders each item as "text=number", so one list comparison checks the texts, their order and the
// channel numbers.
QStringList texts(const std::vector<ChannelItem>& items) {
    QStringList out;
    for (const ChannelItem& i : items) out << i.text + "=" + QString::number(i.chnum);
    return out;
}

class ChannelsTest : public store_testing::StoreTest {
protected:
    // Adds two external accounts, then clears the host so messages from the setup do not count in
    // any test.
    void SetUp() override {
        StoreTest::SetUp();
        bank = add_acc(kTypeExternal, "Bank");
        card = add_acc(kTypeExternal, "Card account");
        host.clear();
    }
    // Writes a new channel; its number.
    int add(int accid, const QString& name, char type = 'X', int sts = 0, const QString& note = QString()) {
        // By default the new channel has type 'X' and status 0. The record starts with number 0,
        // and the write fills in the number it was given.
        TChannel c;
        init_channel(c);
        c.accid = accid;
        c.chname = name;
        c.chtype = QLatin1Char(type);
        c.chsts = sts;
        c.chnote = note;
        // The failure message names the channel, so a failed write in a long setup is easy to
        // place.
        EXPECT_TRUE(write_channel(core(), c)) << name.toStdString();
        return c.chnum;
    }
    // One "chnum|accid|chname|chsts|chtype" line per channel, in number order. Comparing this
    // string before and after a refused call proves nothing was written.
    QString rows() {
        QStringList out;
        QSqlQuery q = open_query(core(), "select chnum, accid, chname, chsts, chtype from channel order by chnum");
        while (q.next())
            out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                               q.value(3).toString(), q.value(4).toString()}
                       .join("|");
        return out.join("\n");
    }
    int bank = 0, card = 0;
};

// Numbers are one above the highest channel of any account, starting from 1. A hand-inserted 10
// makes the next number 11, and the gap below it is not filled.
TEST_F(ChannelsTest, NumbersRunOverAllAccountsFromOne) {
    EXPECT_EQ(next_chnum(core()), 1);
    EXPECT_EQ(add(bank, "Cheque"), 1);
    EXPECT_EQ(add(bank, "Debit Card"), 2);
    EXPECT_EQ(add(card, "Card"), 3) << "another account's first channel takes the next number, not 1";
    sql("insert into channel (chnum, accid, chname, chsts, chtype) values (10, " + QString::number(card) +
        ", 'Ten', 0, 'X')");
    EXPECT_EQ(add(bank, "Standing Order"), 11);
}

TEST_F(ChannelsTest, TextsAreStoredExactlyAndReadBack) {
    // 20 bytes of UTF-8 exactly, quotes, and a long note beyond ASCII
    const QString name = "Zoë's débit  card'";
    // Limits are counted in UTF-8 bytes, so these guards make sure the name sits exactly at the
    // 20-byte limit and the note lies between 16383 bytes and kChannelNoteBytes.
    ASSERT_EQ(name.toUtf8().size(), 20);
    const QString note = QString("Łódź 'note' -- ; ").repeated(1500);
    ASSERT_GT(note.toUtf8().size(), 16383);
    ASSERT_LE(note.toUtf8().size(), kChannelNoteBytes);
    const int n = add(bank, name, 'R', 1, note);

    TChannel c;
    ASSERT_TRUE(read_channel(core(), n, c));
    EXPECT_EQ(c.chnum, n);
    EXPECT_EQ(c.chname, name);
    EXPECT_EQ(c.chnote, note);
    EXPECT_EQ(c.accid, bank);
    EXPECT_EQ(c.chsts, 1);
    EXPECT_EQ(c.chtype, QChar('R'));

    // Rewriting a read channel updates its row in place: the number stays and every changed field
    // is stored.
    c.chname = "Renamed";
    c.chtype = QLatin1Char('P');
    c.chsts = 0;
    ASSERT_TRUE(write_channel(core(), c));
    EXPECT_EQ(c.chnum, n) << "an existing channel keeps its number";
    EXPECT_EQ(rows(), QString::number(n) + "|" + QString::number(bank) + "|Renamed|0|P");
    EXPECT_TRUE(host.messages().isEmpty());
}

// Names over 20 bytes and notes over 32000 bytes are refused before any write. Ten "é" take 20
// bytes, so one more letter makes 21, and 16001 "é" make 32002 bytes. The record keeps number 0
// and the table is unchanged.
TEST_F(ChannelsTest, TooLongTextsAreRefusedBeforeAnythingIsWritten) {
    add(bank, "Cheque");
    const QString before = rows();
    struct Case {
        QString name, note, message;
    };
    const Case cases[] = {
        {QString("abcdefghijklmnopqrstu"), QString(),
         "Channel name too long (21 bytes) - at most 20 bytes, where an accented letter takes 2"},
        // ten letters, but twenty-one bytes
        {QString("éééééééééé") + "x", QString(),
         "Channel name too long (21 bytes) - at most 20 bytes, where an accented letter takes 2"},
        {QString("Cheque"), QString("é").repeated(16001),
         "Channel note too long (32002 bytes) - at most 32000 bytes, where an accented letter takes 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        host.clear();
        TChannel rec;
        init_channel(rec);
        rec.accid = bank;
        rec.chname = c.name;
        rec.chnote = c.note;
        EXPECT_FALSE(write_channel(core(), rec));
        EXPECT_EQ(host.messages(), QStringList{c.message});
        EXPECT_EQ(rec.chnum, 0);
        EXPECT_EQ(rows(), before);
    }
    // an existing channel renamed too long keeps its stored name
    TChannel c;
    ASSERT_TRUE(read_channel(core(), 1, c));
    c.chname = QString("x").repeated(21);
    EXPECT_FALSE(write_channel(core(), c));
    EXPECT_EQ(rows(), before);
}

// read_channel stays silent, while read_channel_msg reports. A record with a number that has no
// row is written as an update, which finds nothing and inserts nothing. Close and delete report
// the missing channel without asking for confirmation first.
TEST_F(ChannelsTest, MissingChannelsAreReported) {
    TChannel c;
    EXPECT_FALSE(read_channel(core(), 42, c));
    EXPECT_TRUE(host.messages().isEmpty());
    EXPECT_FALSE(read_channel_msg(core(), 42, c));
    EXPECT_EQ(host.messages(), QStringList{"Channel not found 42"});
    EXPECT_EQ(c.chnum, 0);

    host.clear();
    c.chnum = 42;
    c.accid = bank;
    c.chname = "Ghost";
    EXPECT_FALSE(write_channel(core(), c)) << "an update of a missing row is not a write";
    EXPECT_EQ(host.messages(), QStringList{"Channel not found 42"});
    EXPECT_EQ(rows(), "");

    host.clear();
    EXPECT_FALSE(close_channel(core(), 42));
    EXPECT_FALSE(delete_channel(core(), 42));
    EXPECT_EQ(host.messages(), (QStringList{"Channel not found 42", "Channel not found 42"}));
    EXPECT_TRUE(host.questions().isEmpty());
}

// The chooser always starts with "< no channel >" (0). Direction 'P' drops type 'R' channels and
// 'R' drops type 'P'; 'X' channels appear in both, and direction 'X' lists every channel. Closed
// channels carry "(closed) " and are dropped when open_only is set. The order ignores letter case,
// as "cheque" before "Debit card" shows.
TEST_F(ChannelsTest, ChooserItemsByDirectionAndStatus) {
    const int cheque = add(bank, "cheque", 'P');
    const int salary = add(bank, "Salary in", 'R');
    const int debit = add(bank, "Debit card", 'X');
    const int old = add(bank, "Old book", 'P', 1);
    add(card, "Other account's", 'X');
    const QString none = "< no channel >=0";
    auto item = [](const char* text, int n) { return QString::fromUtf8(text) + "=" + QString::number(n); };
    struct Case {
        char direction;
        bool open_only;
        QStringList items;
    };
    const Case cases[] = {
        {'X', false, {none, item("(closed) Old book", old), item("cheque", cheque), item("Debit card", debit),
                      item("Salary in", salary)}},
        {'P', false, {none, item("(closed) Old book", old), item("cheque", cheque), item("Debit card", debit)}},
        {'R', false, {none, item("Debit card", debit), item("Salary in", salary)}},
        {'X', true, {none, item("cheque", cheque), item("Debit card", debit), item("Salary in", salary)}},
        {'P', true, {none, item("cheque", cheque), item("Debit card", debit)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.direction) + (c.open_only ? " open only" : ""));
        EXPECT_EQ(texts(channel_list_items(core(), bank, c.open_only, QLatin1Char(c.direction))), c.items);
    }
    // an account without channels lists only "< no channel >"
    const int cash = add_acc(kTypeExternal, "Cash");
    EXPECT_EQ(texts(channel_list_items(core(), cash, false, QLatin1Char('X'))), QStringList{none});

    // the channel box: every channel of the account, then the default
    QStringList box = texts(channel_box_items(core(), bank));
    ASSERT_EQ(box.size(), 5);
    EXPECT_EQ(box.last(), "<default channel>=0");
    box.removeLast();
    box.sort();
    EXPECT_EQ(box, (QStringList{item("Debit card", debit), item("Old book", old), item("Salary in", salary),
                                item("cheque", cheque)}));
    EXPECT_EQ(texts(channel_box_items(core(), cash)), QStringList{"<default channel>=0"});
}

// A frozen ledger refuses writing, closing and deleting with its own message for each, before any
// confirmation question, and changes nothing.
TEST_F(ChannelsTest, FrozenLedgerRefusesEveryWriteBeforeAsking) {
    const int n = add(bank, "Cheque");
    const QString before = rows();
    core().settings.db_frozen = true;
    TChannel c;
    init_channel(c);
    c.accid = bank;
    c.chname = "New";
    EXPECT_FALSE(write_channel(core(), c));
    EXPECT_FALSE(close_channel(core(), n));
    EXPECT_FALSE(delete_channel(core(), n));
    EXPECT_EQ(host.messages(), (QStringList{"Cannot save channel, database is frozen",
                                            "Cannot close channel, database is frozen",
                                            "Cannot delete channel, database is frozen"}));
    EXPECT_TRUE(host.questions().isEmpty());
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(c.chnum, 0);
}

// Closing and deleting a channel that transactions, templates and repeaters use.
class ChannelUseTest : public posting_testing::MaintenanceTest {
protected:
    // Adds channel 8 of type 'P' to Bank, next to the fixture's channel 7, and clears the host so
    // each test starts with no messages.
    void SetUp() override {
        MaintenanceTest::SetUp();
        // the fixture's ledger has channel 7 "Card" on Bank
        sql("insert into channel (chnum, accid, chname, chsts, chtype) values (8, " + QString::number(bank) +
            ", 'Cheque', 0, 'P')");
        host.clear();
    }
    int status(int chnum) { return int(sql_int("select chsts from channel where chnum = " + QString::number(chnum))); }
    bool exists(int chnum) { return sql_int("select count(*) from channel where chnum = " + QString::number(chnum)) == 1; }
};

// The question is asked and answered before the template check runs. Closing is refused and names
// the template. Deleting is refused because the template's transaction uses the channel.
TEST_F(ChannelUseTest, TemplateRefusesCloseAndDelete) {
    TTxn t = payment(2500, {2024, 2, 1});
    t.chnum = 8;
    const int id = stored(t);
    // The doubled quotes are SQL escapes, so the stored name, and the one in the message, is Milk
    // 'n' bread.
    sql("insert into ttemplate (txnid, ttname) values (" + QString::number(id) + ", 'Milk ''n'' bread')");
    const QString before = snapshot();

    host.answer_yes();
    EXPECT_FALSE(close_channel(core(), 8));
    EXPECT_EQ(host.questions(), QStringList{"Close channel - OK ?"});
    EXPECT_EQ(host.messages(), QStringList{"Channel is in template \"Milk 'n' bread\" - cannot close"});
    EXPECT_EQ(status(8), 0);

    host.clear();
    host.answer_yes();
    EXPECT_FALSE(delete_channel(core(), 8));
    EXPECT_EQ(host.questions(), QStringList{"Delete channel?"});
    EXPECT_EQ(host.messages(), QStringList{"Channel has transaction(s) - cannot delete"});
    EXPECT_TRUE(exists(8));
    EXPECT_EQ(snapshot(), before);
}

// A transaction blocks deletion but not closing: the channel is marked closed (status 1) and stays
// on the transaction.
TEST_F(ChannelUseTest, TransactionRefusesDeleteButNotClose) {
    TTxn t = payment(2500, {2024, 2, 1});
    t.chnum = 8;
    stored(t);
    host.answer_yes();
    EXPECT_FALSE(delete_channel(core(), 8));
    EXPECT_EQ(host.messages(), QStringList{"Channel has transaction(s) - cannot delete"});
    host.clear();
    host.answer_yes();
    EXPECT_TRUE(close_channel(core(), 8)) << "a closed channel stays on its old transactions";
    EXPECT_EQ(status(8), 1);
    EXPECT_TRUE(host.messages().isEmpty());
}

// A repeater blocks deletion, and the message names its id, but the channel can still be closed.
TEST_F(ChannelUseTest, RepeaterRefusesDeleteOnly) {
    sql("insert into rptr (id, chnum, accid1, freq, rptactive) values (5, 8, " + QString::number(bank) + ", 'M', 1)");
    host.answer_yes();
    EXPECT_FALSE(delete_channel(core(), 8));
    EXPECT_EQ(host.messages(), QStringList{"Channel in Repeater #5 - cannot delete"});
    EXPECT_TRUE(exists(8));
    host.clear();
    host.answer_yes();
    EXPECT_TRUE(close_channel(core(), 8));
    EXPECT_EQ(status(8), 1);
}

// Answering no returns false without any change or message. Answering yes closes the channel
// (status 1) or deletes only channel 8.
TEST_F(ChannelUseTest, UnusedChannelClosesAndDeletesOnlyWhenConfirmed) {
    host.answer_no();
    EXPECT_FALSE(close_channel(core(), 8));
    host.answer_no();
    EXPECT_FALSE(delete_channel(core(), 8));
    EXPECT_EQ(status(8), 0);
    EXPECT_TRUE(host.messages().isEmpty());

    host.answer_yes();
    EXPECT_TRUE(close_channel(core(), 8));
    EXPECT_EQ(status(8), 1);
    host.answer_yes();
    EXPECT_TRUE(delete_channel(core(), 8));
    EXPECT_FALSE(exists(8));
    EXPECT_TRUE(exists(7));
    EXPECT_TRUE(host.messages().isEmpty());
}

// The trigger refuses any update that sets the name "Refused". A new channel's write includes such
// an update, so the refusal also undoes the row that the write inserted. One database error is
// reported, and the record gets back number 0.
TEST_F(ChannelUseTest, ServerRefusalUndoesTheWholeWrite) {
    fail_when("channel", "before update", "new.chname = 'Refused'");
    const QString before = snapshot() + QString::number(sql_int("select count(*) from channel"));
    TChannel c;
    init_channel(c);
    c.accid = bank;
    c.chname = "Refused";
    EXPECT_FALSE(write_channel(core(), c));
    EXPECT_TRUE(reported_one_database_error());
    EXPECT_EQ(c.chnum, 0) << "the record is as it was";
    EXPECT_EQ(snapshot() + QString::number(sql_int("select count(*) from channel")), before)
        << "the inserted row went with the refused update";
    host.clear();
    c.chname = "Accepted";
    EXPECT_TRUE(write_channel(core(), c));
    // The refused write left nothing behind, so the next number is one above channel 8, the
    // highest still stored.
    EXPECT_EQ(c.chnum, 9);
}

}  // namespace
