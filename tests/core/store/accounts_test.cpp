// Account rows: ids that never return, every column written and read back, the refusals,
// derived group fields, the optimistic lock, movements and group members.
#include <gtest/gtest.h>

#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "core/db/connection.h"
#include "core/store/notes.h"
#include "core/db/params.h"
#include "core/db/sql.h"
#include "support/store_test_support.h"

using namespace mintor;
using store_testing::StoreTest;

namespace {

class AccountsTest : public StoreTest {};

// One row of the id table: the counter stored in param row pmid 5, the highest id already present,
// and the id the next new account must get.
struct IdCase {
    int lastaccid;
    int highest;  // highest account id present (0 = none)
    int expected;
};

// A new id is one above the larger of the stored counter and the highest existing id. That id is
// written back to the param row and to core().params. For example, {57, 40} gives 58, {0, 40}
// gives 41, {12, 0} gives 13 and {0, 0} gives 1.
TEST_F(AccountsTest, NewIdsLieAboveHighestRowAndLastaccid) {
    const IdCase cases[] = {{57, 40, 58}, {0, 40, 41}, {40, 40, 41}, {39, 40, 41}, {0, 0, 1}, {12, 0, 13}};
    for (const IdCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "lastaccid " << c.lastaccid << " highest " << c.highest);
        // Both tables are emptied in each case, so only the case's single row, if any, counts as
        // the highest id.
        sql("delete from account");
        sql("delete from movte");
        if (c.highest > 0) sql(QStringLiteral("insert into account (id, name) values (%1, 'old')").arg(c.highest));
        // The counter is changed in the table and then reread, so core().params starts from the
        // case's value.
        sql(QStringLiteral("update param set pmint = %1 where pmid = 5").arg(c.lastaccid));
        ASSERT_TRUE(read_params(core()));
        EXPECT_EQ(add_acc(kTypeExternal, "New"), c.expected);
        EXPECT_EQ(sql_int("select pmint from param where pmid = 5"), c.expected);
        EXPECT_EQ(core().params.lastaccid, c.expected);
    }
}

// The counter keeps rising past a deleted row. If A gets n and B gets n + 1 and B is deleted, C
// still gets n + 2, not n + 1.
TEST_F(AccountsTest, DeletedIdIsNeverGivenAgain) {
    const int a = add_acc(kTypeExternal, "A");
    const int b = add_acc(kTypeExternal, "B");
    sql(QStringLiteral("delete from account where id = %1").arg(b));
    EXPECT_EQ(add_acc(kTypeExternal, "C"), b + 1);
    EXPECT_EQ(b, a + 1);
}

// Sets every field to a non-default value, inserts the account, reads it back and compares each
// field. This covers a negative balance, a stamp with zero milliseconds, a note with a line break
// and a path with spaces.
TEST_F(AccountsTest, EveryColumnRoundTrips) {
    const int pot = add_acc(kTypePot, "Pot");
    Tacc a;
    a.type2 = kTypeCounterparty;
    init_acc(core(), a);
    a.ccy = "USD";
    a.name = "Acme";
    a.desig = "main";
    a.bfdbal = -12345;
    a.bfdval = 67890;
    a.grpid = 0;
    a.reconciled = "2024-02-29";
    a.opendate = {2020, 1, 2};
    a.closedate = {2030, 12, 31};
    a.rprts = qwel::Stamp{{2023, 5, 6}, {7, 8, 9}, 0};
    a.allownegbal = false;
    a.allowposbal = true;
    a.accwith = 77;
    // The flag is stored as 999, not 1, as the column check below shows; reading back treats any
    // value above 0 as true.
    a.sweepto = true;
    a.cptypays = true;
    a.cptyrcvs = false;
    a.payerdftpot = pot;
    // The value is stored and read back unchanged, even though this id names no account created in
    // the test.
    a.payeedftpot = pot + 100;
    a.fav = true;
    a.path = " Top : Sub :";
    // This fills the note buffer and sets note_changed. The insert writes the note and clears the
    // flag.
    set_write_note(core(), "first line\nsecond line");
    ASSERT_TRUE(insert_acc(core(), a));
    EXPECT_FALSE(core().store.note_changed) << "the write clears the note-changed flag";
    EXPECT_EQ(a.name_as_read, "Acme");

    Tacc b;
    ASSERT_TRUE(read_acc(core(), a.id, b));
    EXPECT_EQ(b.id, a.id);
    EXPECT_EQ(b.ccy, "USD");
    EXPECT_EQ(b.type2, kTypeCounterparty);
    // btype is not set above; the insert derives it from type2, and for this type it equals the
    // type code.
    EXPECT_EQ(b.btype, kTypeCounterparty);
    EXPECT_FALSE(b.isgrp);
    EXPECT_EQ(b.name, "Acme");
    EXPECT_EQ(b.name_as_read, "Acme");
    EXPECT_EQ(b.desig, "main");
    EXPECT_EQ(b.bfdbal, -12345);
    EXPECT_EQ(b.bfdval, 67890);
    EXPECT_EQ(b.reconciled, "2024-02-29");
    EXPECT_EQ(b.reconciled_date, (qwel::Date{2024, 2, 29}));
    EXPECT_EQ(b.opendate, (qwel::Date{2020, 1, 2}));
    EXPECT_EQ(b.closedate, (qwel::Date{2030, 12, 31}));
    // Inserting an account also adds its movte row with 99999999 as both posting dates. The read
    // takes the posting dates from that row.
    EXPECT_EQ(b.firstpstgdate, kOpenDateRec) << "from the movte row added with the account";
    EXPECT_EQ(b.lastpstgdate, kOpenDateRec);
    EXPECT_EQ(b.rprts, a.rprts);
    EXPECT_FALSE(b.allownegbal);
    EXPECT_TRUE(b.allowposbal);
    EXPECT_EQ(b.accwith, 77);
    EXPECT_TRUE(b.sweepto);
    EXPECT_EQ(sql_int(QStringLiteral("select sweepto from account where id = %1").arg(a.id)), 999);
    EXPECT_TRUE(b.cptypays);
    EXPECT_FALSE(b.cptyrcvs);
    EXPECT_EQ(b.payerdftpot, pot);
    EXPECT_EQ(b.payeedftpot, pot + 100);
    EXPECT_TRUE(b.fav);
    EXPECT_EQ(b.path, " Top : Sub :");
    // createts is set by the insert and survives the read; editts is stamped by the write itself,
    // so it only has to be non-null.
    EXPECT_EQ(b.createts, a.createts);
    EXPECT_FALSE(qwel::is_null_date(b.editts.date));
    EXPECT_EQ(read_note(core()), "first line\nsecond line");
    EXPECT_EQ(count("movte", QStringLiteral("objid = %1 and firstpstgdate = 99999999 and lastpstgdate = 99999999").arg(a.id)), 1);
}

// The note is stored only when note_changed is set. Filling write_note directly leaves the flag
// clear, so the later write keeps "kept".
TEST_F(AccountsTest, NoteIsWrittenOnlyWhenChanged) {
    const int id = add_acc(kTypeExternal, "Bank");
    Tacc a = acc(id);
    set_write_note(core(), "kept");
    ASSERT_TRUE(save_acc(core(), a));
    a = acc(id);
    core().store.write_note = "not meant to be stored";  // buffer filled, flag not set
    ASSERT_TRUE(write_acc(core(), a));
    acc(id);
    EXPECT_EQ(read_note(core()), "kept");
}

// An empty message means the write must succeed and report nothing.
struct RefusalCase {
    int type2;
    const char* ccy;
    const char* message;  // empty: written
};

// Pots and categories must be in the base currency, GBP, and any currency code must be exactly
// three letters ("GB" and "GBPX" fail). Externals and counterparties may be foreign. A refused
// insert reports id 0 and leaves no account row, no movte row and an unchanged counter.
TEST_F(AccountsTest, CurrencyRefusalsWriteNothing) {
    const RefusalCase cases[] = {
        {kTypeCategory, "USD", "Program error : Writing Pot/Ctgy 0 with ccy USD not base-ccy"},
        {kTypePot, "USD", "Program error : Writing Pot/Ctgy 0 with ccy USD not base-ccy"},
        {kTypeExternal, "USD", ""},
        {kTypeCounterparty, "USD", ""},
        {kTypeCategory, "GBP", ""},
        {kTypeExternal, "GB", "Program error : Writing account 0 with invalid ccy code GB"},
        {kTypeExternal, "GBPX", "Program error : Writing account 0 with invalid ccy code GBPX"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type2 << " " << c.ccy);
        host.clear();
        // Counts and the counter are taken before each case, so a refusal can be shown to have
        // written nothing at all.
        const qint64 accounts = sql_int("select count(*) from account");
        const qint64 movte = sql_int("select count(*) from movte");
        const int lastaccid = core().params.lastaccid;
        Tacc a;
        a.type2 = c.type2;
        init_acc(core(), a);
        a.ccy = c.ccy;
        a.name = "X";
        const bool ok = insert_acc(core(), a);
        // A non-empty message marks the cases that must be refused.
        if (*c.message) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(host.messages(), QStringList{c.message});
            EXPECT_EQ(a.id, 0);
            EXPECT_EQ(sql_int("select count(*) from account"), accounts) << "no blank row left behind";
            EXPECT_EQ(sql_int("select count(*) from movte"), movte);
            EXPECT_EQ(core().params.lastaccid, lastaccid);
        } else {
            EXPECT_TRUE(ok);
            EXPECT_TRUE(host.messages().isEmpty());
        }
    }
    // an existing category changed to a foreign currency is refused too
    Tacc cat = acc(add_acc(kTypeCategory, "Food"));
    host.clear();
    cat.ccy = "USD";
    EXPECT_FALSE(save_acc(core(), cat));
    EXPECT_TRUE(host.said(QStringLiteral("Program error : Writing Pot/Ctgy %1 with ccy USD not base-ccy").arg(cat.id)));
    EXPECT_EQ(acc(cat.id).ccy, "GBP");
}

// btype and isgrp are worked out from type2 on every write, whatever the record held. The group
// codes 8, 9 and 10 map to btypes 1, 4 and 6 with isgrp set. The other codes shown keep btype
// equal to type2 and are not groups.
TEST_F(AccountsTest, GroupFieldsAreDerivedFromTheTypeCode) {
    struct Case {
        int type2, btype;
        bool isgrp;
    };
    const Case cases[] = {{8, 1, true}, {9, 4, true}, {10, 6, true}, {1, 1, false},
                          {3, 3, false}, {11, 11, false}, {5, 5, false}, {7, 7, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type2);
        Tacc a;
        a.type2 = c.type2;
        init_acc(core(), a);
        a.name = "G";
        // Deliberately wrong values, so the stored and in-memory results can only come from the
        // derivation.
        a.btype = 99;  // whatever the caller put there
        a.isgrp = !c.isgrp;
        ASSERT_TRUE(insert_acc(core(), a));
        EXPECT_EQ(sql_int(QStringLiteral("select btype from account where id = %1").arg(a.id)), c.btype);
        EXPECT_EQ(sql_int(QStringLiteral("select isgrp from account where id = %1").arg(a.id)), c.isgrp ? 1 : 0);
        EXPECT_EQ(sql_int(QStringLiteral("select type2 from account where id = %1").arg(a.id)), c.type2)
            << "unknown codes are written back unchanged";
        // The derived btype is also written into the caller's record, not only into the row.
        EXPECT_EQ(a.btype, c.btype);
    }
}

// Saves use an optimistic lock on the record as it was read. Once a record has been saved, saving
// it again is refused as "Downdating" and the row keeps the first save. A record read afresh saves
// again at once.
TEST_F(AccountsTest, SecondSaveFromTheSameRecordIsRefused) {
    const int id = add_acc(kTypeExternal, "Bank");
    Tacc a = acc(id);
    a.name = "Bank 1";
    ASSERT_TRUE(save_acc(core(), a));
    a.name = "Bank 2";
    EXPECT_FALSE(save_acc(core(), a));
    EXPECT_EQ(host.messages(), QStringList{QStringLiteral("Program error : Downdating account #%1 \"Bank 2\"").arg(id)});
    EXPECT_EQ(acc(id).name, "Bank 1");
    // a record read afresh saves again, however soon
    Tacc b = acc(id);
    b.name = "Bank 3";
    EXPECT_TRUE(save_acc(core(), b));
    Tacc c = acc(id);
    c.name = "Bank 4";
    EXPECT_TRUE(save_acc(core(), c));
    EXPECT_EQ(acc(id).name, "Bank 4");
}

// Two copies read before either save: the first save wins, and the second is refused because the
// row changed after it was read.
TEST_F(AccountsTest, RecordReadBeforeAnotherWriteIsRefused) {
    const int id = add_acc(kTypeCounterparty, "Shop");
    Tacc first = acc(id), second = acc(id);
    first.desig = "one";
    ASSERT_TRUE(save_acc(core(), first));
    second.desig = "two";
    EXPECT_FALSE(save_acc(core(), second));
    EXPECT_EQ(acc(id).desig, "one");
}

// save_acc and write_acc both return false for a deleted row and report it, and neither recreates
// the row, so the table stays empty.
TEST_F(AccountsTest, SavingAGoneAccountReportsIt) {
    const int id = add_acc(kTypeExternal, "Gone");
    Tacc a = acc(id);
    sql(QStringLiteral("delete from account where id = %1").arg(id));
    EXPECT_FALSE(save_acc(core(), a));
    EXPECT_EQ(host.messages(), QStringList{QStringLiteral("Account not found %1").arg(id)});
    host.clear();
    EXPECT_FALSE(write_acc(core(), a)) << "not reported as written";
    EXPECT_EQ(host.messages(), QStringList{QStringLiteral("Account not found %1").arg(id)});
    EXPECT_EQ(sql_int("select count(*) from account"), 0);
}

// The stamp is stored without its milliseconds and the save still succeeds, but the drop is
// reported.
TEST_F(AccountsTest, MillisecondsAreReportedAndDropped) {
    const int id = add_acc(kTypeExternal, "Bank");
    Tacc a = acc(id);
    a.rprts = qwel::Stamp{{2024, 1, 2}, {3, 4, 5}, 678};
    ASSERT_TRUE(save_acc(core(), a));
    EXPECT_EQ(host.messages(), QStringList{"Program error : Non-zero milliseconds will not be written to the db grrr"});
    EXPECT_EQ(acc(id).rprts, (qwel::Stamp{{2024, 1, 2}, {3, 4, 5}, 0}));
}

// A failed read clears the record to its initial state, with the base currency GBP. read_acc stays
// silent for any id, while read_acc_or_report adds the "not found" message.
TEST_F(AccountsTest, ReadingAMissingAccount) {
    Tacc a;
    a.name = "left over";
    EXPECT_FALSE(read_acc(core(), 999, a));
    EXPECT_TRUE(a.name.isEmpty()) << "the record is cleared";
    EXPECT_EQ(a.ccy, "GBP");
    EXPECT_FALSE(read_acc(core(), 0, a));
    EXPECT_TRUE(host.messages().isEmpty());
    EXPECT_FALSE(read_acc_or_report(core(), 999, a));
    EXPECT_EQ(host.messages(), QStringList{"Account not found 999"});
}

// A hand-written row with an empty currency, null dates and no movte row checks how the reader
// fills these gaps.
TEST_F(AccountsTest, StoredQuirksAreReadAsTheyMean) {
    sql("insert into account (id, name, ccy, type2, sweepto, opendate, path) values (5, 'Raw', '', 1, 1, null, null)");
    Tacc a = acc(5);
    EXPECT_EQ(a.ccy, "XXX") << "an empty currency";
    EXPECT_TRUE(a.sweepto) << "any value above 0";
    EXPECT_EQ(qwel::date_to_int(a.opendate), 0);
    EXPECT_EQ(qwel::date_to_int(a.firstpstgdate), 0) << "no movte row";
    EXPECT_TRUE(qwel::is_null_date(a.createts.date));
}

// read_movt reads the amounts row ('A') of the asked currency, not the values row ('V'). For
// accounts other than counterparties the balance is the sum of its five columns: 1 + 20 - 300 +
// 4000 + 50000 = 53721.
TEST_F(AccountsTest, MovementReadsTheAmountsRow) {
    const int bank = add_acc(kTypeExternal, "Dollars", "USD");
    const int cpty = add_acc(kTypeCounterparty, "Shop", "USD");
    // a foreign account has an amounts row and a values row in the same currency
    sql(QStringLiteral("insert into movtg (accid, ccy, amtval, bfd, prepdnet, pdpayts, pdrcpts, pdtfrs) values "
                       "(%1, 'USD', 'V', 9000, 9000, 9000, 9000, 9000)")
            .arg(bank));
    sql(QStringLiteral("insert into movtg (accid, ccy, amtval, bfd, prepdnet, pdpayts, pdrcpts, pdtfrs) values "
                       "(%1, 'USD', 'A', 1, 20, -300, 4000, 50000)")
            .arg(bank));
    sql(QStringLiteral("insert into movtg (accid, ccy, amtval, bfd, prepdnet, pdpayts) values (%1, 'USD', 'A', 5, 5, 5)")
            .arg(cpty));
    Tmovt m;
    ASSERT_TRUE(read_movt(core(), bank, "USD", m));
    EXPECT_EQ(m.id, bank);
    EXPECT_EQ(m.bfd, 1);
    EXPECT_EQ(m.pdtfrs, 50000);
    EXPECT_EQ(m.balance, 1 + 20 - 300 + 4000 + 50000);
    EXPECT_EQ(m.ccy, "USD");
    ASSERT_TRUE(read_movt(core(), cpty, "USD", m));
    EXPECT_EQ(m.balance, 0) << "counterparties carry no balance here";
    // A currency with no row still reads successfully, with zero amounts. Only id 0 or an unknown
    // account id make the read fail.
    ASSERT_TRUE(read_movt(core(), bank, "GBP", m));
    EXPECT_EQ(m.bfd, 0) << "no row in that currency";
    EXPECT_FALSE(read_movt(core(), 0, "USD", m));
    EXPECT_FALSE(read_movt(core(), 4242, "USD", m));
}

// Members come back in id order whatever order the update named them in, and an account outside
// the group is not listed.
TEST_F(AccountsTest, GroupMembersInIdOrder) {
    const int grp = add_acc(kTypeExternalGroup, "Banks");
    const int a = add_acc(kTypeExternal, "A"), b = add_acc(kTypeExternal, "B");
    add_acc(kTypeExternal, "Outside");
    sql(QStringLiteral("update account set grpid = %1 where id in (%2, %3)").arg(grp).arg(b).arg(a));
    CoreQuery& q = open_group_members(core(), grp);
    QList<int> ids;
    for (; !q.at_end(); q.next()) ids << field_int(q.rows, "id");
    EXPECT_EQ(ids, (QList<int>{a, b}));
    // A group id of 0 is reported as a program error, yet the returned query is still opened.
    CoreQuery& top = open_group_members(core(), 0);
    EXPECT_TRUE(host.said("Program error : open_q2grp"));
    EXPECT_TRUE(top.open) << "still opened";
}

// The sweep and opening-balance pot ids are saved with the ledger settings on close, and on
// opening the pots are read into core().store. An id of 0 loads nothing and leaves an empty
// record.
TEST_F(AccountsTest, SweepAndOpeningBalancePotsAreReadAtOpen) {
    const int sweep = add_acc(kTypePot, "Sweep pot");
    const int opening = add_acc(kTypePot, "Opening balances");
    // The pots are committed before the close, so they are there when the ledger is reopened.
    commit_work(core());
    core().settings.sweep_to_pot_id = sweep;
    core().settings.opening_bal_pot_id = opening;
    close_database(core());  // saves the ledger ini
    restart_core();
    open_ledger();
    EXPECT_EQ(core().store.sweep_pot.id, sweep);
    EXPECT_EQ(core().store.sweep_pot.name, "Sweep pot");
    EXPECT_EQ(core().store.opening_bal_pot.name, "Opening balances");

    core().settings.opening_bal_pot_id = 0;
    close_database(core());
    restart_core();
    open_ledger();
    EXPECT_EQ(core().store.opening_bal_pot.id, 0) << "an id of 0 leaves an empty record";
    EXPECT_TRUE(core().store.opening_bal_pot.name.isEmpty());
}

}  // namespace
