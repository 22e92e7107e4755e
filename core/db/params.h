#pragma once
// The ledger's own parameters: the rows of table param (version, start and end dates,
// name, highest account id).

#include "core/db/core.h"

namespace mintor {

enum ParamId { kParamDbvn = 1, kParamStartDate = 2, kParamEndDate = 3, kParamName = 4, kParamLastAccId = 5 };

// Reads every param row into core.params (a missing row leaves its value unset: version 0,
// no dates, last account id 0, and the name the ledger ini gave, else empty); reconciles the
// dates with the ledger ini.
// False when the select fails or no version greater than 0 was found.
bool read_params(Core& core);
void write_param(Core& core, int pmid, const QString& name, int value);
void write_db_dates(Core& core);
void write_dbvn(Core& core, int n);
// The database-name edit: stores and commits the new name.
void write_db_name(Core& core, const QString& name);
// The main form's "Edit" button: asks "Edit database name" (at most the 255 bytes of its
// param row) starting at the present name, then write_db_name. False when cancelled, too
// long, or stopped by a database error (reported).
bool edit_db_name(Core& core);

}  // namespace mintor
