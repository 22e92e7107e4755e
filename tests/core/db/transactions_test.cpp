// The connection's long transaction: a retaining commit publishes the work and keeps the
// transaction with its snapshot; a plain commit ends it; whether one is open follows the
// driver through closing and reopening the connection.
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "core/db/connection.h"
#include "core/db/sql.h"
#include "core/db/transactions.h"
#include "core/db/undo.h"
#include "support/ledger_fixture.h"

using namespace mintor;
using testing_support::LedgerTest;

namespace {

// A second client of the same ledger, committing each statement on its own.
class OtherClient {
public:
    explicit OtherClient(const QString& path) {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name_);
        d.setDatabaseName(path);
        d.setUserName(QStringLiteral("SYSDBA"));
        d.setPassword(testing_support::fb_password());
        EXPECT_TRUE(d.open()) << d.lastError().text().toStdString();
    }
    ~OtherClient() {
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
    }
    qint64 count(const QString& where) {
        QSqlQuery q(QSqlDatabase::database(name_, false));
        EXPECT_TRUE(q.exec(QStringLiteral("select count(*) from ccy where ") + where)) << q.lastError().text().toStdString();
        return q.next() ? q.value(0).toLongLong() : -1;
    }
    void exec(const QString& sql) {
        QSqlQuery q(QSqlDatabase::database(name_, false));
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
    }

private:
    QString name_ = QStringLiteral("other-client");
};

class TransactionsTest : public LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        open_ledger();
        host.clear();
    }
    qint64 count(const QString& where) { return sql_int(QStringLiteral("select count(*) from ccy where ") + where); }
};

TEST_F(TransactionsTest, RetainingCommitPublishesTheWorkAndKeepsTheSnapshot) {
    OtherClient other(ledger_path);
    sql("insert into ccy (id, \"NAME\", base) values ('EUR', 'Euro', 1)");
    EXPECT_EQ(other.count("id = 'EUR'"), 0) << "not committed yet";

    commit_retaining(core());
    EXPECT_TRUE(transaction_active(core()));
    EXPECT_EQ(other.count("id = 'EUR'"), 1) << "committed";

    // the other client's later work is not seen: the transaction keeps the snapshot it started with
    other.exec("insert into ccy (id, \"NAME\", base) values ('USD', 'Dollar', 0)");
    EXPECT_EQ(count("id = 'USD'"), 0);
    EXPECT_EQ(count("id = 'EUR'"), 1);

    // still the one long transaction: an operation's undo works in it, and nothing autocommits
    EXPECT_FALSE(run_undoable(core(), [&] {
        exec_sql(core(), "insert into ccy (id, \"NAME\", base) values ('GBP', 'Pound', 0)");
        exec_sql(core(), "insert into no_such_table values (1)");
    }));
    sql("insert into ccy (id, \"NAME\", base) values ('CHF', 'Franc', 0)");
    EXPECT_EQ(other.count("id in ('GBP', 'CHF')"), 0);
    EXPECT_EQ(count("id = 'GBP'"), 0);

    // a plain commit ends it; the next statement starts a new one, which sees the other client's work
    commit_transaction(core());
    EXPECT_FALSE(transaction_active(core()));
    EXPECT_EQ(other.count("id = 'CHF'"), 1);
    EXPECT_EQ(count("id = 'USD'"), 1);
    EXPECT_TRUE(transaction_active(core()));
    commit_work(core());
    EXPECT_TRUE(transaction_active(core()));
}

TEST_F(TransactionsTest, CommitsWithoutATransactionDoNothing) {
    commit_transaction(core());
    ASSERT_FALSE(transaction_active(core()));
    const int commits = core().commit_count;
    commit_retaining(core());
    commit_transaction(core());
    EXPECT_FALSE(transaction_active(core()));
    EXPECT_EQ(core().commit_count, commits);
}

TEST_F(TransactionsTest, ClosingTheConnectionEndsTheTransactionFirst) {
    OtherClient other(ledger_path);
    sql("insert into ccy (id, \"NAME\", base) values ('EUR', 'Euro', 1)");
    close_connection(core());
    EXPECT_FALSE(transaction_active(core()));
    EXPECT_FALSE(database_open(core()));
    EXPECT_EQ(other.count("id = 'EUR'"), 1) << "committed before disconnecting";

    // the same connection again: a new transaction starts, and the work in it is its own
    ASSERT_TRUE(core().db().open());
    EXPECT_FALSE(transaction_active(core()));
    sql("insert into ccy (id, \"NAME\", base) values ('USD', 'Dollar', 0)");
    EXPECT_TRUE(transaction_active(core()));
    EXPECT_EQ(other.count("id = 'USD'"), 0);
    commit_work(core());
    EXPECT_EQ(other.count("id = 'USD'"), 1);

    // opening again over an open ledger ends its transaction before it disconnects
    sql("insert into ccy (id, \"NAME\", base) values ('GBP', 'Pound', 0)");
    open_ledger();
    EXPECT_EQ(other.count("id = 'GBP'"), 1);
    sql("insert into ccy (id, \"NAME\", base) values ('CHF', 'Franc', 0)");
    EXPECT_EQ(other.count("id = 'CHF'"), 0) << "inside the new long transaction";
}

}  // namespace
