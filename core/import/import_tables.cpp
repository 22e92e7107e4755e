/*
 * Creates on demand the three tables the statement import keeps, checking for each in the
 * database's catalogue of relations (rdb$relations) before creating it. The three entries of
 * kTables drive both the check and the creation, so a table added there is handled by both
 * functions. The bank-id table gets its index in the same step as the table itself.
 */
#include "core/import/import_tables.h"

#include "core/db/sql.h"
#include "core/db/transactions.h"

namespace mintor {

namespace {
// A table's name in upper case, the form in which the catalogue is searched, and the statement
// that creates it.
struct ImportTable {
    const char* name;
    const char* definition;
};
const ImportTable kTables[] = {
    {"IMPBANKID", "create table impbankid (accid integer not null, bankid varchar(80) not null, txnid integer)"},
    {"IMPRULE", "create table imprule (id integer not null primary key, pattern varchar(80) not null, cptyid integer, "
                "ctgyid integer, learned smallint)"},
    {"IMPMAP", "create table impmap (accid integer not null primary key, mapping varchar(255))"},
};
// Leads with accid, the column match_statement filters on when it loads an account's stored bank
// ids.
const char* kIndex = "create index impbankid_acc on impbankid (accid, bankid)";
}  // namespace

bool import_table_exists(Core& core, const QString& table) {
    // The name is upper-cased because the catalogue keeps unquoted names that way: "impbankid" is
    // found as "IMPBANKID".
    return query_int64(core, QStringLiteral("select count(*) from rdb$relations where rdb$relation_name = '") +
                                 table.toUpper() + QStringLiteral("'")) > 0;
}

bool import_tables_exist(Core& core) {
    for (const ImportTable& t : kTables)
        if (!import_table_exists(core, QString::fromLatin1(t.name))) return false;
    return true;
}

void ensure_import_tables(Core& core) {
    // A commit only follows when something was created, so calling this on a ledger that has all
    // three tables commits nothing.
    bool created = false;
    for (const ImportTable& t : kTables) {
        if (import_table_exists(core, QString::fromLatin1(t.name))) continue;
        exec_sql(core, QString::fromLatin1(t.definition));
        if (QLatin1String(t.name) == QLatin1String("IMPBANKID")) exec_sql(core, QString::fromLatin1(kIndex));
        created = true;
    }
    if (created) commit_work(core);
}

}  // namespace mintor
