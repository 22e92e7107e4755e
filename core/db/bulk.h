#pragma once
// A bulk unit: many records written as one operation (a statement import, a repeater's
// instances), fast. Inside it
// - writes whose row count nobody needs (exec_write) are sent to the server together, up to
//   a few dozen in one EXECUTE BLOCK, before the next statement that reads or asks;
// - single-row reads (read_first_row, query_value) are remembered by their text until a
//   write to one of the tables they read (or any statement the unit cannot place) forgets them;
// - nested operations take no savepoints of their own: whatever fails or is abandoned inside
//   stops the whole bulk unit, and the operation enclosing it undoes everything it wrote.
// Outside a bulk unit these functions run their statements at once, as exec_sql and
// open_query do.

#include <QSqlRecord>
#include <functional>

#include "core/db/core.h"

namespace mintor {

// Runs op as a bulk unit inside the current undoable operation (run_undoable or
// run_abandonable must enclose it). Its pending writes are sent before it returns; an
// exception from op (or from sending them) leaves with nothing of it pending or remembered.
void run_bulk(Core& core, const std::function<void()>& op);

bool bulk_active(const Core& core);

// A statement that changes rows and whose row count is not needed.
void exec_write(Core& core, const QString& sql);

// The row of a lookup by key (at most one row matches); false when there is none.
bool read_first_row(Core& core, const QString& sql, QSqlRecord& row);

// Sends the pending writes (nothing outside a bulk unit). Every path that sends a statement
// calls it first (through ensure_transaction), so reads see the unit's writes.
void flush_writes(Core& core);
// The same before the statement sql, when it may see or change what they write: a read of
// other tables goes first.
void flush_writes_for(Core& core, const QString& sql);

// Told of every statement sent outside exec_write: remembered reads of the tables it writes
// are forgotten.
void note_statement(Core& core, const QString& sql);

// The first row of any query (query_value), remembered inside a bulk unit.
bool read_any_first_row(Core& core, const QString& sql, QSqlRecord& row);

}  // namespace mintor
