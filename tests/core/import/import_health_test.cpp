// The healthcheck over the statement import's tables: no scan before an import made them,
// and then the rows that point at nothing are found and removed by the repair.

#include <gtest/gtest.h>

#include "core/import/import_tables.h"
#include "core/upkeep/healthcheck.h"
#include "support/posting_fixture.h"

using namespace mintor;

namespace posting_testing {

class ImportHealth : public PostingTest {
protected:
    // Sets the host to answer every question yes and asks for a full scan that counts as already
    // confirmed, so neither pass stops to ask; fix picks repair_db over a plain healthcheck, and
    // both share the same settings and return the log's lines.
    QStringList run(bool fix) {
        host.set_default_answer(true);
        HealthRun r;
        r.full_scan = true;
        r.confirmed = true;
        fix ? repair_db(core(), r) : healthcheck(core(), r);
        return r.log.lines();
    }
    static QString n(qint64 v) { return QString::number(v); }
};

TEST_F(ImportHealth, TheTablesAreScannedWhenPresentAndTheirStrayRowsRepaired) {
    // Before ensure_import_tables the import tables do not exist, so the scan must leave the
    // IMPORT section out entirely.
    EXPECT_TRUE(run(false).filter("IMPORT").isEmpty()) << "a ledger never imported into has nothing to scan";
    ensure_import_tables(core());
    // Four rows follow: a bank id naming txn 999, which does not exist, a sound rule 1, rule 2
    // with a category of 0, and a mapping on shop. That makes the "4 record(s)" counted below,
    // three of which are reported as stray.
    sql("insert into impbankid (accid, bankid, txnid) values (" + n(bank) + ", 'GONE', 999)");
    sql("insert into imprule (id, pattern, cptyid, ctgyid, learned) values (1, 'shop', " + n(shop) + ", " + n(food) + ", 0)");
    sql("insert into imprule (id, pattern, cptyid, ctgyid, learned) values (2, 'bad', " + n(food) + ", 0, 0)");
    sql("insert into impmap (accid, mapping) values (" + n(shop) + ", 'sep=,')");
    const QStringList log = run(false);
    EXPECT_TRUE(log.contains(" IMPORT : 4 record(s)")) << log.join("\n").toStdString();
    for (const QString& f : {"Imported bank id has no txn " + n(bank) + "-999", QStringLiteral("Import rule has no account 2"),
                             "Import mapping has no external account " + n(shop)})
        EXPECT_TRUE(log.contains("Housekeeping (for auto-repair) : " + f)) << f.toStdString();
    EXPECT_TRUE(log.filter("rule has no account 1").isEmpty()) << "a sound rule is left alone";
    run(true);
    // After the repair only rule 1 is left, so the three tables hold a single row between them,
    // and a later scan reports no housekeeping at all.
    EXPECT_EQ(sql_int("select count(*) from impbankid") + sql_int("select count(*) from imprule") +
                  sql_int("select count(*) from impmap"),
              1);
    EXPECT_TRUE(run(false).filter("Housekeeping").isEmpty());
}

}  // namespace posting_testing
