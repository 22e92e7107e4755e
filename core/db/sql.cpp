/*
 * Wraps the core's connection. Every statement first goes through ensure_transaction_for, and a
 * driver refusal becomes a DbError carrying the statement, the native code and the error text.
 * exec_sql records each executed statement with note_statement. While bulk_active is set,
 * query_value reads through read_any_first_row instead. The field helpers turn nulls into 0 or
 * empty text.
 */
#include "core/db/sql.h"

#include <QSqlError>
#include <QSqlRecord>

#include "core/db/bulk.h"
#include "core/db/transactions.h"

namespace mintor {

DbError::DbError(QString sql, QString native_code, QString message)
    : std::runtime_error(message.toStdString()),
      sql_(std::move(sql)),
      code_(std::move(native_code)),
      message_(std::move(message)) {}

// Only the fixed class name and the message go into the report; the SQL and the code stay on the
// object.
QString DbError::report() const { return QStringLiteral("EDatabaseError") + QStringLiteral("\r\n") + message_; }

void throw_db_error(const QString& sql, const QSqlError& e) {
    // The database text comes first. When the driver text is not already part of it, the driver
    // text goes on the line above. For example, driver text D and database text B give "D",
    // newline, "B".
    QString msg = e.databaseText();
    if (msg.isEmpty()) msg = e.driverText();
    else if (!e.driverText().isEmpty() && !msg.contains(e.driverText()))
        msg = e.driverText() + QStringLiteral("\n") + msg;
    throw DbError(sql, e.nativeErrorCode(), msg);
}

namespace {

[[noreturn]] void raise(const QString& sql, const QSqlError& e) { throw_db_error(sql, e); }

QSqlQuery prepare_on(Core& core, const QString& sql) {
    // The statement text goes to ensure_transaction_for before the query exists, so a transaction
    // is in place when it runs.
    ensure_transaction_for(core, sql);
    QSqlQuery q(core.db());
    q.setForwardOnly(true);
    return q;
}

}  // namespace

int exec_sql(Core& core, const QString& sql) {
    QSqlQuery q = prepare_on(core, sql);
    if (!q.exec(sql)) raise(sql, q.lastError());
    note_statement(core, sql);
    // the driver has no row count for schema statements (and warns when asked)
    const QString head = sql.trimmed().left(6).toLower();
    if (head.startsWith(QLatin1String("alter")) || head.startsWith(QLatin1String("create")) ||
        head.startsWith(QLatin1String("drop")))
        return 0;
    // For all other statements this is the driver's count; for example, an update that touches
    // three rows returns 3.
    return q.numRowsAffected();
}

QSqlQuery open_query(Core& core, const QString& sql) {
    QSqlQuery q = prepare_on(core, sql);
    if (!q.exec(sql)) raise(sql, q.lastError());
    return q;
}

QVariant query_value(Core& core, const QString& sql, const QVariant& dflt) {
    if (!bulk_active(core)) {
        QSqlQuery q = open_query(core, sql);
        // No row gives dflt. A first value that is null is returned as null here; query_int64 maps
        // it to dflt.
        if (!q.next()) return dflt;
        return q.value(0);
    }
    QSqlRecord row;
    if (!read_any_first_row(core, sql, row)) return dflt;
    return row.value(0);
}

qint64 query_int64(Core& core, const QString& sql, qint64 dflt) {
    QVariant v = query_value(core, sql, dflt);
    // So count or max over no rows, or a null result, gives dflt.
    return v.isNull() ? dflt : v.toLongLong();
}

namespace {
// A column's value, with null as 0 or empty text.
int int_or_0(const QVariant& v) { return v.isNull() ? 0 : v.toInt(); }
qint64 int64_or_0(const QVariant& v) { return v.isNull() ? 0 : v.toLongLong(); }
QString text_or_empty(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }
}  // namespace

int field_int(const QSqlQuery& q, const QString& name) { return int_or_0(q.value(name)); }
qint64 field_int64(const QSqlQuery& q, const QString& name) { return int64_or_0(q.value(name)); }
QString field_str(const QSqlQuery& q, const QString& name) { return text_or_empty(q.value(name)); }

double field_float(const QSqlQuery& q, const QString& name) {
    QVariant v = q.value(name);
    // Unlike the other helpers, field_float has no QSqlRecord version.
    return v.isNull() ? 0.0 : v.toDouble();
}

bool field_is_null(const QSqlQuery& q, const QString& name) { return q.value(name).isNull(); }

int field_int(const QSqlRecord& r, const QString& name) { return int_or_0(r.value(name)); }
qint64 field_int64(const QSqlRecord& r, const QString& name) { return int64_or_0(r.value(name)); }
QString field_str(const QSqlRecord& r, const QString& name) { return text_or_empty(r.value(name)); }
bool field_is_null(const QSqlRecord& r, const QString& name) { return r.value(name).isNull(); }

}  // namespace mintor
