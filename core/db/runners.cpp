/*
 * Runs SQL through the core's named CoreQuery objects. run_sql replaces a query's text and ensures
 * a transaction. A select's result is kept open on the query; any other statement is executed and
 * recorded with note_statement.
 */
#include "core/db/runners.h"

#include <QSqlError>

#include "core/db/bulk.h"
#include "core/db/sql.h"
#include "core/db/transactions.h"

namespace mintor {

void set_sql(CoreQuery& query, const QString& text) {
    query.close();
    query.sql.clear();
    query.sql << text;
}

void run_sql(Core& core, CoreQuery& query, const QString& text) {
    set_sql(query, text);
    ensure_transaction(core);
    const QString statement = query.sql.join(QLatin1Char('\n'));
    QSqlQuery q(core.db());
    // Only the leading word decides. Non-select statements run forward-only; a select does not.
    const bool is_select = statement.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive);
    q.setForwardOnly(!is_select);
    // When the statement is refused, DbError is thrown after set_sql has already closed and
    // cleared the query.
    if (!q.exec(statement)) throw_db_error(statement, q.lastError());
    if (!is_select) {
        note_statement(core, statement);
        return;
    }
    query.rows = std::move(q);
    query.open = true;
    // An empty select leaves the query open with eof true.
    query.eof = !query.rows.first();
}

void run_q1(Core& core, const QString& text) { run_sql(core, core.store.q1, text); }

void run_cursor(Core& core, const QString& text) { run_sql(core, core.store.cursor, text); }

QString sql_lines(const QStringList& lines) { return lines.join(QLatin1Char('\n')); }

int count_rows(Core& core, const QString& table, const QString& condition) {
    QStringList lines{QStringLiteral("select count(*) as ct from ") + table};
    if (!condition.isEmpty()) lines << QStringLiteral("where ") + condition;
    // Goes through query_int64, so an empty result or a null count gives 0.
    return int(query_int64(core, sql_lines(lines)));
}

}  // namespace mintor
