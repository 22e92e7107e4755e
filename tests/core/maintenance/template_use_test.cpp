// Using templates: the date a new transaction from a template takes, an active repeater's
// instance that is not copied, renaming (trimmed, not blank, within the column) and deleting
// a template while its transaction stays.
#include <gtest/gtest.h>

#include "core/maintenance/template_use.h"
#include "core/repeaters/repeater_make.h"
#include "support/maintenance_fixture.h"

using namespace mintor;

namespace posting_testing {
namespace {

class TemplateUseTest : public MaintenanceTest {
protected:
    // Inserts a ttemplate row directly, without going through make_template and its questions, so
    // a template exists without scripting any host answers.
    void add_template(int txnid, const QString& name) {
        sql("insert into ttemplate (txnid, ttname) values (" + QString::number(txnid) + ", '" + name + "')");
    }
};

TEST_F(TemplateUseTest, PatternTakesTheDateOfTheLastTransactionEntered) {
    // The pattern's own date is never kept: with no new transaction recorded in this run the date
    // is today, and once core().run.last_new_txn_id names a stored transaction both txndate and
    // actualtxndate come from that transaction.
    const int pattern = stored(payment(4200, {2024, 1, 5}));
    TTxn rec;
    ASSERT_EQ(template_pattern(core(), pattern, rec), TemplatePattern::Ready);
    EXPECT_EQ(rec.txndate, qwel::today()) << "nothing entered in this run yet";

    const int last = stored(payment(100, {2024, 2, 10}));
    // Records the 2024-02-10 payment as the last transaction entered, which is what
    // template_pattern reads to choose the date.
    core().run.last_new_txn_id = last;
    ASSERT_EQ(template_pattern(core(), pattern, rec), TemplatePattern::Ready);
    EXPECT_EQ(rec.txndate, (Date{2024, 2, 10}));
    EXPECT_EQ(rec.actualtxndate, (Date{2024, 2, 10}));
    EXPECT_EQ(rec.amt, 4200) << "every other field is the pattern's";
    // rec.id stays the pattern's id; only the dates are replaced.
    EXPECT_EQ(rec.id, pattern);

    // An id with no stored transaction gives Missing, not Ready.
    EXPECT_EQ(template_pattern(core(), 999, rec), TemplatePattern::Missing);
}

TEST_F(TemplateUseTest, ActiveRepeaterInstanceIsNotCopied) {
    TTxn t;
    ASSERT_TRUE(read_txn(core(), stored(payment(3000, {2024, 1, 15})), t));
    // The scripted answer is consumed by the prompt that make_rptr_from_txn raises.
    host.answer(QString("30.00"));
    ASSERT_TRUE(make_rptr_from_txn(core(), t, 'M'));
    TTxn rec;
    // An instance of an active repeater gives RepeaterInstance, yet rec is still filled far enough
    // to carry the repeater's masterid.
    EXPECT_EQ(template_pattern(core(), t.id, rec), TemplatePattern::RepeaterInstance);
    EXPECT_EQ(rec.masterid, t.masterid);
    // Clearing rptactive in the table alone changes the result, so the repeater's state is read at
    // each call.
    sql("update rptr set rptactive = 0 where id = " + QString::number(t.masterid));
    EXPECT_EQ(template_pattern(core(), t.id, rec), TemplatePattern::Ready) << "an inactive repeater's instance is";
}

TEST_F(TemplateUseTest, RenameAndDelete) {
    const int id = stored(payment(100, {2024, 1, 5}));
    add_template(id, "Old");
    // Leading and trailing spaces are trimmed before the name is stored.
    EXPECT_TRUE(rename_template(core(), id, "  New name "));
    ASSERT_EQ(template_rows(core()).size(), 1u);
    EXPECT_EQ(template_rows(core())[0].ttname, "New name");

    // A name of spaces only trims to empty and is refused with a message, leaving the stored name
    // unchanged.
    EXPECT_FALSE(rename_template(core(), id, "   "));
    EXPECT_EQ(host.messages(), QStringList{"Template name cannot be blank"});
    host.clear();
    // 256 characters is one more than the 255-wide name column, so the name is refused.
    EXPECT_FALSE(rename_template(core(), id, QString(256, QChar('x'))));
    EXPECT_EQ(host.messages().size(), 1) << "wider than the column: refused before the database";
    EXPECT_EQ(template_rows(core())[0].ttname, "New name");

    // While db_frozen is set, deleting is refused with a message; the flag is cleared again so
    // that the next delete succeeds.
    core().settings.db_frozen = true;
    host.clear();
    EXPECT_FALSE(delete_template(core(), id));
    EXPECT_EQ(host.messages(), QStringList{"Cannot delete template, database is frozen"});
    core().settings.db_frozen = false;
    EXPECT_TRUE(delete_template(core(), id));
    EXPECT_TRUE(template_rows(core()).empty());
    // Deleting removes only the ttemplate row; the transaction it pointed to is still counted.
    EXPECT_EQ(sql_int("select count(*) from txn where id = " + QString::number(id)), 1) << "the transaction stays";
}

}  // namespace
}  // namespace posting_testing
