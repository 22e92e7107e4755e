/*
 * Keeps the CSV mapping of each account as one text row in impmap, in the form made by
 * CsvMapping::to_text and read back by from_text. Loading returns false and leaves mapping as it
 * was when the table is absent or the account has no row. Saving replaces the account's row or
 * adds one.
 */
#include "core/import/csv_mapping_store.h"

#include "core/db/sql.h"
#include "core/import/import_tables.h"
#include "qwellib/text.h"

namespace mintor {

bool load_csv_mapping(Core& core, int accid, CsvMapping& mapping) {
    if (!import_table_exists(core, QStringLiteral("impmap"))) return false;
    const QString text =
        query_value(core, QStringLiteral("select mapping from impmap where accid=") + QString::number(accid)).toString();
    if (text.isEmpty()) return false;
    mapping = CsvMapping::from_text(text);
    return true;
}

void save_csv_mapping(Core& core, int accid, const CsvMapping& mapping) {
    ensure_import_tables(core);
    exec_sql(core, QStringLiteral("update or insert into impmap (accid, mapping) values (%1, %2) matching (accid)")
                       .arg(accid)
                       .arg(qwel::sql_quote(mapping.to_text())));
}

}  // namespace mintor
