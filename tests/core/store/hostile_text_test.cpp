// Text the user types reaches the ledger exactly: quotes, comment and statement marks,
// letters beyond ASCII and the longest notes round-trip, and a text too long for its column
// is refused by the server with nothing half-written.
#include <gtest/gtest.h>

#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "core/store/notes.h"
#include "core/store/repeaters_store.h"
#include "core/store/txnrows.h"
#include "support/store_test_support.h"

using namespace mintor;
using store_testing::StoreTest;

namespace {

// The fixture adds nothing to StoreTest.
class HostileTextTest : public StoreTest {};

// Each fits the 20- and 40-byte columns.
const QStringList kTexts = {
    "O'Brien",
    "''paired'' quotes",
    "'",
    "x'); delete from txn; --",
    "a -- b /* c */ ; d",
    "Zoë, Ærø & Łódź",
    "\\ back\\slash %_",
    "tab\there",
};

// For each text, the name and path take the whole text and desig takes its first 10 characters. A
// two-line note is queued with set_write_note before insert_acc. Reading back through acc and
// read_note must return every text exactly as typed, which shows quotes and comment marks are
// stored as data.
TEST_F(HostileTextTest, AccountTextsRoundTrip) {
    for (const QString& text : kTexts) {
        SCOPED_TRACE(text.toStdString());
        Tacc a;
        a.type2 = kTypeExternal;
        // init_acc fills the record's defaults before the texts are written over them.
        init_acc(core(), a);
        a.name = text;
        a.desig = text.left(10);
        a.path = text;
        set_write_note(core(), text + "\n" + text);
        ASSERT_TRUE(insert_acc(core(), a));
        Tacc b = acc(a.id);
        EXPECT_EQ(b.name, text);
        EXPECT_EQ(b.desig, text.left(10));
        EXPECT_EQ(b.path, text);
        EXPECT_EQ(read_note(core()), text + "\n" + text);
    }
    // Exactly one row per text: no text, including the delete statement, removed a row or added an
    // extra one.
    EXPECT_EQ(sql_int("select count(*) from account"), kTexts.size());
}

TEST_F(HostileTextTest, TransactionAndRepeaterTextsRoundTrip) {
    // A counter gives each repeater its own id, because a given id is kept by insert_rptr.
    int id = 0;
    for (const QString& text : kTexts) {
        SCOPED_TRACE(text.toStdString());
        TTxn t;
        init_txn(core(), t);
        t.type = 'C';
        t.ref = text.left(10);
        t.narrative = text;
        ASSERT_TRUE(insert_txn_row(core(), t));
        add_pstg(t.id, 1, "C", 0);
        TTxn r;
        ASSERT_TRUE(read_txn(core(), t.id, r));
        EXPECT_EQ(r.ref, text.left(10));
        EXPECT_EQ(r.narrative, text);

        TRptr m;
        m.id = ++id;
        m.ref = text.left(10);
        m.narrative = text;
        ASSERT_TRUE(insert_rptr(core(), m));
        TRptr rm;
        ASSERT_TRUE(read_rptr(core(), m.id, rm));
        EXPECT_EQ(rm.narrative, text);
    }
}

// Two notes of exactly 32000 characters are saved: one plain, and one full of quotes, comment
// marks and semicolons. The 10-character pattern repeats until the note reaches 32000, and
// truncate pins the length to 32000.
TEST_F(HostileTextTest, LongestNotesRoundTrip) {
    const QString plain(32000, QLatin1Char('n'));
    QString quoted;
    while (quoted.size() < 32000) quoted += QStringLiteral("it's -- ; ");
    quoted.truncate(32000);
    for (const QString& note : {plain, quoted}) {
        const int id = add_acc(kTypeExternal, "Long");
        Tacc a = acc(id);
        set_write_note(core(), note);
        // Any host messages are joined into the failure text, so a refused save shows why.
        ASSERT_TRUE(save_acc(core(), a)) << host.messages().join("|").toStdString();
        acc(id);
        EXPECT_EQ(read_note(core()).size(), 32000);
        EXPECT_EQ(read_note(core()), note);
    }
}

TEST_F(HostileTextTest, TextTooLongForItsColumnWritesNothing) {
    // lastaccid is kept so the test can show that the failed insert used up no account id, either
    // in the param row or in memory.
    const int lastaccid = core().params.lastaccid;
    Tacc a;
    a.type2 = kTypeExternal;
    init_acc(core(), a);
    // Each é takes 2 bytes in UTF-8, so 21 of them make 42 bytes.
    a.name = QString(21, QChar(0x00E9));  // 21 letters, 42 bytes: over the 40 the column holds
    EXPECT_FALSE(insert_acc(core(), a));
    ASSERT_EQ(host.messages().size(), 1);
    // The single message starts with the error class name and a CR LF.
    EXPECT_TRUE(host.messages()[0].startsWith("EDatabaseError\r\n"));
    EXPECT_EQ(a.id, 0) << "the record is as before";
    EXPECT_EQ(sql_int("select count(*) from account"), 0) << "no row left by the key-only insert";
    EXPECT_EQ(sql_int("select count(*) from movte"), 0);
    // The stored counter and the in-memory counter both still equal the value taken before the
    // failed insert.
    EXPECT_EQ(sql_int("select pmint from param where pmid = 5"), lastaccid);
    EXPECT_EQ(core().params.lastaccid, lastaccid);

    // a note over 32000 bytes on an existing account: the row keeps its old note
    const int id = add_acc(kTypeExternal, "Bank");
    Tacc b = acc(id);
    set_write_note(core(), "old");
    ASSERT_TRUE(save_acc(core(), b));
    b = acc(id);
    b.name = "Renamed";
    // This note is 32001 bytes, one more than the longest note that round-trips above.
    set_write_note(core(), QString(32001, QLatin1Char('x')));
    host.clear();
    EXPECT_FALSE(save_acc(core(), b));
    EXPECT_EQ(host.messages().size(), 1);
    // The failed save leaves note_changed set, and the row keeps both its old name and its old
    // note. The rename in the same save was not written either.
    EXPECT_TRUE(core().store.note_changed) << "the note still waits to be written";
    Tacc c = acc(id);
    EXPECT_EQ(c.name, "Bank");
    EXPECT_EQ(read_note(core()), "old");
}

}  // namespace
