// The program's own indexes: created when a ledger that lacks them is opened, once.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "core/db/connection.h"
#include "core/db/indexes.h"
#include "core/db/sql.h"
#include "core/db/transactions.h"
#include "support/ledger_fixture.h"

using namespace mintor;
using testing_support::LedgerTest;

namespace {

class IndexesTest : public LedgerTest {
protected:
    // name -> active, of the program's indexes found on the ledger
    QMap<QString, bool> found() {
        QMap<QString, bool> out;
        QSqlQuery q = open_query(core(), "select trim(rdb$index_name), coalesce(rdb$index_inactive, 0) from rdb$indices");
        while (q.next()) {
            for (const LedgerIndex& ix : program_indexes())
                if (q.value(0).toString() == QLatin1String(ix.name)) out.insert(q.value(0).toString(), q.value(1).toInt() == 0);
        }
        return out;
    }
    void reopen() {
        close_database(core());
        restart_core();
        open_ledger();
    }
};

TEST_F(IndexesTest, ALedgerWithoutThemGetsThemAtOpenAndKeepsItsVersion) {
    use_template(34);
    open_ledger();
    QMap<QString, bool> ix = found();
    ASSERT_EQ(ix.size(), program_indexes().size());
    for (auto it = ix.begin(); it != ix.end(); ++it) EXPECT_TRUE(it.value()) << it.key().toStdString();
    EXPECT_EQ(core().params.dbvn, 37);

    // a ledger that lost one gets that one back, and nothing is created when all are there
    sql("drop index txn_date2");
    commit_work(core());
    reopen();
    EXPECT_EQ(found().size(), program_indexes().size());
    EXPECT_TRUE(ensure_program_indexes(core()).isEmpty());
}

TEST_F(IndexesTest, AnIndexTheServerRefusesIsLeftOutAndTheLedgerStillOpens) {
    open_ledger();
    for (const char* name : {"txn_date2", "txn_id_desc"}) sql(QStringLiteral("drop index ") + QLatin1String(name));
    // another table's index already holds the name: creating txn_date2 must fail
    sql("create index txn_date2 on ccy (base)");
    commit_work(core());
    reopen();
    EXPECT_EQ(core().params.dbvn, 37);
    EXPECT_EQ(sql_int("select count(*) from rdb$indices where rdb$index_name = 'TXN_ID_DESC'"), 1);
    EXPECT_EQ(sql_int("select count(*) from rdb$indices where rdb$index_name = 'TXN_DATE2' and "
                      "rdb$relation_name = 'CCY'"),
              1);
    sql("insert into ccy (id, \"NAME\", base) values ('GBP', 'Pound', 1)");
    commit_work(core());
    EXPECT_EQ(sql_int("select count(*) from ccy"), 1) << "the transaction works after the refusal";
}

}  // namespace
