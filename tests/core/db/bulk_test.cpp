// A bulk unit: writes sent together, single-row reads remembered until their table changes,
// and nothing left of it when anything inside fails or is abandoned.
#include <gtest/gtest.h>

#include <QSqlRecord>

#include "core/db/abandon.h"
#include "core/db/bulk.h"
#include "core/db/sql.h"
#include "core/db/transactions.h"
#include "core/db/undo.h"
#include "support/ledger_fixture.h"

using namespace mintor;
using testing_support::LedgerTest;

namespace {

class BulkTest : public LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        open_ledger();
        host.clear();
    }
    QString name_of(int id) {
        QSqlRecord row;
        if (!read_first_row(core(), QStringLiteral("select name from account where id=%1").arg(id), row)) return "-";
        return field_str(row, "name").trimmed();
    }
    void insert_account(int id, const QString& name) {
        exec_write(core(), QStringLiteral("insert into account (id, name) values (%1, %2)").arg(id).arg(sql_quote(name)));
    }
    static QString sql_quote(const QString& s) { return "'" + QString(s).replace("'", "''") + "'"; }
};

// Writes wait until a statement could see them: a read of another table goes first, a read of
// the written table sends them and sees them; texts with quotes and semicolons survive the
// block they travel in.
TEST_F(BulkTest, WritesWaitAndAreSeenByReadsOfTheirTable) {
    const UnitResult r = run_abandonable(core(), [&] {
        run_bulk(core(), [&] {
            for (int i = 0; i < 130; ++i)  // more than one block
                insert_account(9000 + i, QStringLiteral("O'Brien; #%1").arg(i));
            EXPECT_FALSE(core().bulk.pending.isEmpty());
            sql_int("select count(*) from ccy");  // another table: the writes may wait
            EXPECT_FALSE(core().bulk.pending.isEmpty());
            EXPECT_EQ(sql_int("select count(*) from account where id >= 9000"), 130);
            EXPECT_TRUE(core().bulk.pending.isEmpty());
            insert_account(9500, "last");
        });
        EXPECT_TRUE(core().bulk.pending.isEmpty()) << "sent when the bulk unit ends";
    });
    ASSERT_EQ(r, UnitResult::Done);
    commit_work(core());
    EXPECT_EQ(sql_int("select count(*) from account where id >= 9000"), 131);
    EXPECT_EQ(name_of(9042), "O'Brien; #42");
    EXPECT_FALSE(core().bulk.active);
}

// A remembered row is forgotten when its table is updated; a new row leaves a row found by its
// key as it was, but a lookup that found nothing, and any count, are asked again.
TEST_F(BulkTest, RememberedReadsFollowTheWrites) {
    sql("insert into account (id, name) values (8001, 'Before')");
    const UnitResult r = run_abandonable(core(), [&] {
        run_bulk(core(), [&] {
            EXPECT_EQ(name_of(8001), "Before");
            EXPECT_EQ(name_of(8002), "-");
            const qint64 count = sql_int("select count(*) from account");
            insert_account(8002, "New");
            EXPECT_EQ(core().bulk.rows.size(), 1) << "only the row found by its key stays remembered";
            EXPECT_EQ(name_of(8002), "New");
            EXPECT_EQ(sql_int("select count(*) from account"), count + 1);
            exec_write(core(), "update account set name='After' where id=8001");
            EXPECT_EQ(name_of(8001), "After");
            exec_write(core(), "delete from account where id=8002");
            EXPECT_EQ(name_of(8002), "-");
            // a statement the unit cannot place forgets everything
            EXPECT_EQ(name_of(8001), "After");
            exec_sql(core(), "execute block as begin update account set name='Block' where id=8001; end");
            EXPECT_EQ(name_of(8001), "Block");
        });
    });
    EXPECT_EQ(r, UnitResult::Done);
}

// Anything that stops inside a bulk unit stops all of it: a write refused by the server when
// its block is sent, or a refusal from a nested abandonable operation, which takes no
// savepoint of its own there. The operation around the bulk unit undoes everything, the error
// is reported once, and the core is ready for the next operation.
TEST_F(BulkTest, AFailureOrRefusalInsideLeavesNothing) {
    const UnitResult failed = run_abandonable(core(), [&] {
        run_bulk(core(), [&] {
            insert_account(7001, "kept?");
            exec_write(core(), "insert into ccy (id, base) values ('QQQ', 0)");
            exec_write(core(), "insert into ccy (id, base) values ('QQQ', 0)");  // duplicate key
            insert_account(7002, "after");
        });
    });
    EXPECT_EQ(failed, UnitResult::Failed);
    EXPECT_EQ(host.messages().size(), 1);
    EXPECT_FALSE(core().bulk.active);
    EXPECT_TRUE(core().bulk.pending.isEmpty());
    EXPECT_EQ(core().undo_depth, 0);
    EXPECT_EQ(sql_int("select count(*) from account where id in (7001, 7002)"), 0);
    EXPECT_EQ(sql_int("select count(*) from ccy where id = 'QQQ'"), 0);

    const UnitResult abandoned = run_abandonable(core(), [&] {
        run_bulk(core(), [&] {
            insert_account(7003, "first");
            const UnitResult inner = run_abandonable(core(), [&] {
                insert_account(7004, "second");
                throw Abandon{};
            });
            if (inner != UnitResult::Done) throw Abandon{};
        });
    });
    EXPECT_EQ(abandoned, UnitResult::Abandoned);
    commit_work(core());
    EXPECT_EQ(sql_int("select count(*) from account where id in (7003, 7004)"), 0);

    // and the next operation writes as usual
    EXPECT_TRUE(run_undoable(core(), [&] { insert_account(7005, "plain"); }));
    commit_work(core());
    EXPECT_EQ(sql_int("select count(*) from account where id = 7005"), 1);
}

// A commit inside the unit sends what waits before it: what it committed stays when the unit
// is abandoned after it.
TEST_F(BulkTest, CommitSendsPendingWrites) {
    const UnitResult r = run_abandonable(core(), [&] {
        run_bulk(core(), [&] {
            insert_account(6001, "committed");
            commit_work(core());
            throw Abandon{};
        });
    });
    EXPECT_EQ(r, UnitResult::Abandoned);
    EXPECT_EQ(sql_int("select count(*) from account where id = 6001"), 1);
}

}  // namespace
