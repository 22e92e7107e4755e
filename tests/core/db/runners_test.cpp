// The SQL runners over the core's named queries, and keeping a list's row across a refresh.
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <memory>
#include <vector>

#include "core/store/positions.h"
#include "core/db/runners.h"
#include "core/db/sql.h"
#include "qwellib/dialogs.h"
#include "support/store_test_support.h"

using namespace mintor;
using store_testing::StoreTest;

namespace {

// Fills the account table and reopens a plain query over it. Ids are inserted in the order given,
// so add_rows({3, 1, 2}) checks that the order comes from the query, not from insertion.
class RunnersTest : public StoreTest {
protected:
    void add_rows(std::initializer_list<int> ids) {
        for (int id : ids) sql(QStringLiteral("insert into account (id, name) values (%1, 'a%1')").arg(id));
    }
    // a scrollable query over the account ids, as a list form holds it
    QSqlQuery list() {
        // Each call runs a fresh query on the core's connection, so assigning it over an older one
        // stands for a list form refreshing its data.
        QSqlQuery q(core().db());
        EXPECT_TRUE(q.exec("select id from account order by id"));
        return q;
    }
};

TEST_F(RunnersTest, SelectOpensOnTheFirstRowOtherStatementsRun) {
    add_rows({3, 1, 2});
    // Leading spaces and an upper-case SELECT still open q1 as a row set, placed on its first row,
    // so the loop reads from there.
    run_q1(core(), "  SELECT id from account order by id");
    CoreQuery& q1 = core().store.q1;
    ASSERT_TRUE(q1.open);
    QList<int> ids;
    for (; !q1.at_end(); q1.next()) ids << field_int(q1.rows, "id");
    EXPECT_EQ(ids, (QList<int>{1, 2, 3}));

    // A statement that is not a select runs at once: the cursor stays closed and keeps the
    // statement text as its sql list.
    run_cursor(core(), "delete from account where id = 2");
    EXPECT_FALSE(core().store.cursor.open);
    EXPECT_EQ(core().store.cursor.sql, QStringList{"delete from account where id = 2"});
    EXPECT_EQ(sql_int("select count(*) from account"), 2);

    // An empty result still counts as open, with at_end true at once.
    run_q1(core(), "select id from account where id > 100");
    EXPECT_TRUE(core().store.q1.open);
    EXPECT_TRUE(core().store.q1.at_end()) << "no rows";

    set_sql(core().store.q1, "select 1 from rdb$database");
    EXPECT_FALSE(core().store.q1.open) << "set_sql closes";
    // A bad statement is reported by throwing DbError, not by a return value.
    EXPECT_THROW(run_q1(core(), "select nothing from nowhere"), DbError);
}

TEST_F(RunnersTest, CountRows) {
    add_rows({1, 2, 3, 4});
    // The third argument is a where clause; an empty one counts all rows, and a table with no rows
    // gives 0.
    EXPECT_EQ(count_rows(core(), "account", ""), 4);
    EXPECT_EQ(count_rows(core(), "account", "id > 2"), 2);
    EXPECT_EQ(count_rows(core(), "pstg", ""), 0);
}

TEST_F(RunnersTest, RowIsFoundAgainAfterARefresh) {
    add_rows({1, 2, 3, 4, 5});
    QSqlQuery q = list();
    QueryRows rows(q, "TFAccs", "AccTbl");
    ASSERT_TRUE(q.seek(2));  // id 3
    // The note holds the id of the current row, 3. After the refresh id 0 comes first, so row
    // index 2 would now be id 2; restore has to seek by id, not by index.
    remember_position(core(), &rows, "id");
    add_rows({0});
    q = list();  // the refresh
    EXPECT_TRUE(restore_position(core(), &rows, "id"));
    EXPECT_EQ(q.value(0).toInt(), 3);
    EXPECT_TRUE(host.events().empty());
    // A note is used once: a second restore without a new remember finds nothing and returns
    // false.
    EXPECT_FALSE(restore_position(core(), &rows, "id")) << "the note was used up";
}

TEST_F(RunnersTest, RowGoneMovesToTheOneThatFollowedIt) {
    add_rows({10, 20, 30});
    QSqlQuery q = list();
    QueryRows rows(q, "TFAccs", "AccTbl");
    ASSERT_TRUE(q.seek(1));  // id 20
    remember_position(core(), &rows, "id");
    sql("delete from account where id = 20");
    q = list();
    EXPECT_TRUE(restore_position(core(), &rows, "id"));
    EXPECT_EQ(q.value(0).toInt(), 30);
    // When the remembered id is gone, restore moves to the next id in order, flashes a notice and
    // still returns true.
    EXPECT_EQ(host.flash_text, "positioning at next");

    // the last row gone: no row follows it, the list ends on its last row
    ASSERT_TRUE(q.seek(1));  // id 30
    remember_position(core(), &rows, "id");
    sql("delete from account where id = 30");
    q = list();
    // Only id 10 is left: no id follows 30, restore returns false, and the query stands on 10.
    EXPECT_FALSE(restore_position(core(), &rows, "id"));
    EXPECT_EQ(q.value(0).toInt(), 10);
}

TEST_F(RunnersTest, TenListsAtMost) {
    add_rows({1, 2});
    std::vector<QSqlQuery> queries;
    std::vector<std::unique_ptr<QueryRows>> lists;
    // With room for all 11 reserved, push_back never reallocates, so each query stays where it was
    // when its QueryRows was made.
    queries.reserve(11);
    for (int i = 0; i < 11; ++i) {
        queries.push_back(list());
        queries.back().first();
        lists.push_back(std::make_unique<QueryRows>(queries.back(), "F", QStringLiteral("q%1").arg(i)));
    }
    for (int i = 0; i < 10; ++i) remember_position(core(), lists[i].get(), "id");
    // Ten entries are taken by lists 0 to 9; noting list 3 again updates its own entry instead of
    // needing an eleventh, so no message yet, and list 10 then finds the array full.
    remember_position(core(), lists[3].get(), "id");  // the same list again takes its own entry
    EXPECT_TRUE(host.messages().isEmpty());
    remember_position(core(), lists[10].get(), "id");
    EXPECT_EQ(host.messages(), QStringList{"Program error : core.posna_push array is full"});
    host.clear();
    // A null list is reported as a program error and restore returns false.
    EXPECT_FALSE(restore_position(core(), nullptr, "id"));
    EXPECT_EQ(host.messages(), QStringList{"Program error : core.b_popposn nil dataset"});
}

TEST_F(RunnersTest, TracesNameTheEntriesAndAnUnpushedList) {
    add_rows({1});
    QSqlQuery q = list();
    q.first();
    QueryRows rows(q, "TFRptrs", "RptrTbl");
    // With tracing on, the second remember updates entry 0 instead of adding one, the first
    // restore uses it up silently, and the second restore finds the list unpushed and names it by
    // form and table.
    qwel::set_trace(true);
    remember_position(core(), &rows, "id");
    remember_position(core(), &rows, "id");
    restore_position(core(), &rows, "id");
    restore_position(core(), &rows, "id");
    qwel::set_trace(false);
    EXPECT_EQ(host.messages(), (QStringList{"adding new array entry 0", "updating array entry 0",
                                            "core.posna_pop popping unpushed posn TFRptrs.RptrTbl"}));
}

}  // namespace
