#pragma once
// The CSV column mapping remembered per external account (table impmap, import_tables.h):
// read before an import from that account's bank, written after one.

#include "core/db/core.h"
#include "core/import/csv_reader.h"

namespace mintor {

// The account's mapping into mapping; false (mapping untouched) when none is remembered.
bool load_csv_mapping(Core& core, int accid, CsvMapping& mapping);
// Remembers the mapping for the account (creating the import tables when needed); not committed.
void save_csv_mapping(Core& core, int accid, const CsvMapping& mapping);

}  // namespace mintor
