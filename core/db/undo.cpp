#include "core/db/undo.h"

#include <QSqlError>
#include <QSqlQuery>

#include "core/db/abandon.h"
#include "core/db/bulk.h"
#include "core/db/sql.h"
#include "core/db/transactions.h"
#include "qwellib/dialogs.h"

namespace mintor {

namespace {

void savepoint_statement(Core& core, const QString& sql) {
    QSqlQuery q(core.db());
    if (!q.exec(sql)) {
        throw DbError(sql, q.lastError().nativeErrorCode(), q.lastError().databaseText());
    }
}

// Whether a unit takes a savepoint of its own. The outermost unit always does. A nested unit
// whose failure can only go on to the unit around it (a database error, or an Abandon that
// only an abandonable unit stops) leaves the undoing to that unit: a savepoint would cost two
// statements for nothing. A nested abandonable unit stops an Abandon and its caller goes on,
// so it needs its own, except inside a bulk unit, where anything that stops stops the bulk
// unit whole (bulk.h).
bool own_savepoint(const Core& core, bool stops_abandon) {
    if (core.undo_depth == 0) return true;
    if (core.bulk.active) return false;
    return stops_abandon;
}

bool run_unit(Core& core, const std::function<void()>& op, bool stops_abandon) {
    const bool savepoint = own_savepoint(core, stops_abandon);
    // a savepoint goes after the writes a bulk unit has pending; without one they may wait on
    if (savepoint || !transaction_active(core)) ensure_transaction(core);
    const QString name = QStringLiteral("MINTOR_OP%1").arg(core.undo_depth + 1);
    if (savepoint) savepoint_statement(core, QStringLiteral("SAVEPOINT ") + name);
    ++core.undo_depth;
    const int commits = core.commit_count;
    try {
        op();
    } catch (const DbError& e) {
        --core.undo_depth;
        if (savepoint && core.commit_count == commits) {
            try {
                savepoint_statement(core, QStringLiteral("ROLLBACK TO SAVEPOINT ") + name);
                savepoint_statement(core, QStringLiteral("RELEASE SAVEPOINT ") + name + QStringLiteral(" ONLY"));
            } catch (const DbError&) {
                // the report below is what the user needs; a failed undo adds nothing they can act on
            }
        }
        if (core.undo_depth > 0) throw;
        qwel::show_msg(e.report());
        return false;
    } catch (...) {
        --core.undo_depth;
        if (savepoint && core.commit_count == commits) {
            try {
                savepoint_statement(core, QStringLiteral("ROLLBACK TO SAVEPOINT ") + name);
            } catch (const DbError&) {
            }
        }
        throw;
    }
    --core.undo_depth;
    if (!savepoint || core.commit_count != commits) return true;
    flush_writes(core);  // the unit's writes belong inside its savepoint
    savepoint_statement(core, QStringLiteral("RELEASE SAVEPOINT ") + name + QStringLiteral(" ONLY"));
    return true;
}

}  // namespace

bool run_undoable(Core& core, const std::function<void()>& op) { return run_unit(core, op, false); }

UnitResult run_abandonable(Core& core, const std::function<void()>& op) {
    try {
        return run_unit(core, op, true) ? UnitResult::Done : UnitResult::Failed;
    } catch (const Abandon&) {
        // the unit rolled its savepoint back (or left that to the unit around it) before
        // letting the refusal through
        return UnitResult::Abandoned;
    }
}

}  // namespace mintor
