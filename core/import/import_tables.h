#pragma once
// The tables the statement import keeps, beside the ledger's own (whose version they do not
// change): created the first time an import needs them, and read as empty until then.
//   impbankid  the bank's transaction ids (OFX FITID) already imported into an account:
//              accid, bankid, txnid (the transaction the line became or confirmed)
//   imprule    the payee rules: id, pattern (text the statement line contains, in lower
//              case), cptyid (a counterparty, or an external account for a transfer), ctgyid
//              (a category or pot, 0 none), learned (1 when an import made it)
//   impmap     the CSV column mapping remembered per external account: accid, mapping

#include <QString>

#include "core/db/core.h"

namespace mintor {

// True when the table exists in the open ledger (names as above).
bool import_table_exists(Core& core, const QString& table);
// True when all three exist.
bool import_tables_exist(Core& core);
// Creates those missing and commits them (a table can be used once its creation is
// committed). A database error goes to the caller (DbError).
void ensure_import_tables(Core& core);

}  // namespace mintor
