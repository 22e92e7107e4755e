#include "core/db/bulk.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <utility>

#include "core/db/sql.h"
#include "core/db/transactions.h"

namespace mintor {

namespace {

// An EXECUTE BLOCK takes a few hundred statements at most; these bounds keep it well within
// that and its text short.
constexpr int kBlockStatements = 48;
constexpr qsizetype kBlockChars = 24000;

// A statement the unit cannot place: everything remembered goes, the list of tables too (it
// may have made one).
void forget_all(BulkState& b) {
    b.rows.clear();
    b.readers.clear();
    b.tables.clear();
    b.tables_read = false;
}

// A write to the table: the reads it may change are forgotten. New rows change neither a row
// already found by its key nor, so, its lookup; they may change everything else (a lookup that
// found nothing, a count, a maximum).
void forget_table(BulkState& b, const QString& table, bool insert) {
    auto it = b.readers.find(table);
    if (it == b.readers.end()) return;
    QSet<QString>& statements = it.value();
    for (auto s = statements.begin(); s != statements.end();) {
        const auto row = b.rows.constFind(*s);
        if (row == b.rows.constEnd()) {
            s = statements.erase(s);
        } else if (insert && row->found && row->by_key) {
            ++s;
        } else {
            b.rows.erase(row);
            s = statements.erase(s);
        }
    }
}

// The ledger's tables, read the first time the unit needs them (straight through the driver:
// nothing pending is sent for it, and the catalogue is none of the unit's writes).
const QSet<QString>& ledger_tables(Core& core) {
    BulkState& b = core.bulk;
    if (b.tables_read) return b.tables;
    const QString sql = QStringLiteral("select lower(trim(rdb$relation_name)) from rdb$relations "
                                       "where coalesce(rdb$system_flag, 0) = 0");
    QSqlQuery q(core.db());
    q.setForwardOnly(true);
    if (!q.exec(sql)) throw_db_error(sql, q.lastError());
    while (q.next()) b.tables.insert(q.value(0).toString());
    b.tables_read = true;
    return b.tables;
}

// The ledger's tables a statement names (any word that is a table name: a column of the same
// name only makes it forgotten sooner).
QSet<QString> tables_named(Core& core, const QString& sql) {
    const QSet<QString>& tables = ledger_tables(core);
    static const QRegularExpression word(QStringLiteral("[A-Za-z_][A-Za-z0-9_$]*"));
    QSet<QString> out;
    for (auto it = word.globalMatch(sql); it.hasNext();) {
        const QString w = it.next().captured(0).toLower();
        if (tables.contains(w)) out.insert(w);
    }
    return out;
}

bool is_select(const QString& sql) {
    return sql.left(40).trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive);
}

struct WriteTarget {
    QString table;  // empty: a statement that may write anywhere
    bool insert = false;
};

WriteTarget write_target(const QString& sql) {
    static const QRegularExpression write(
        QStringLiteral("^\\s*(insert\\s+into|update\\s+or\\s+insert\\s+into|update|delete\\s+from|merge\\s+into)\\s+"
                       "\"?([A-Za-z_][A-Za-z0-9_$]*)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = write.match(sql.left(120));
    if (!m.hasMatch()) return {};
    const QString verb = m.captured(1).toLower();
    return {m.captured(2).toLower(), verb.startsWith(QLatin1String("insert"))};
}

const RememberedRow* remembered(const Core& core, const QString& sql) {
    const BulkState& b = core.bulk;
    if (!b.active) return nullptr;
    const auto it = b.rows.constFind(sql);
    return it == b.rows.constEnd() ? nullptr : &it.value();
}

bool read_row(Core& core, const QString& sql, QSqlRecord& row, bool by_key) {
    if (const RememberedRow* r = remembered(core, sql)) {
        row = r->row;
        return r->found;
    }
    QSqlQuery q = open_query(core, sql);
    RememberedRow r;
    r.found = q.next();
    r.by_key = by_key;
    if (r.found) r.row = q.record();
    row = r.row;
    BulkState& b = core.bulk;
    if (b.active) {
        b.rows.insert(sql, r);
        for (const QString& t : tables_named(core, sql)) b.readers[t].insert(sql);
    }
    return r.found;
}

}  // namespace

bool bulk_active(const Core& core) { return core.bulk.active; }

void run_bulk(Core& core, const std::function<void()>& op) {
    BulkState& b = core.bulk;
    if (b.active) {  // a bulk unit inside another is part of it
        op();
        return;
    }
    flush_writes(core);
    b = BulkState{};
    try {
        b.active = true;
        op();
        flush_writes(core);
    } catch (...) {
        b = BulkState{};
        throw;
    }
    b = BulkState{};
}

void note_statement(Core& core, const QString& sql) {
    BulkState& b = core.bulk;
    if (!b.active || is_select(sql)) return;
    const WriteTarget w = write_target(sql);
    if (w.table.isEmpty()) forget_all(b);
    else forget_table(b, w.table, w.insert);
}

void exec_write(Core& core, const QString& sql) {
    BulkState& b = core.bulk;
    if (!b.active) {
        exec_sql(core, sql);
        return;
    }
    note_statement(core, sql);
    const WriteTarget w = write_target(sql);
    b.pending_tables.insert(w.table.isEmpty() ? QStringLiteral("*") : w.table);
    b.pending << sql;
    b.pending_chars += sql.size();
    if (b.pending.size() >= kBlockStatements || b.pending_chars >= kBlockChars) flush_writes(core);
}

void flush_writes(Core& core) {
    BulkState& b = core.bulk;
    if (b.pending.isEmpty()) return;
    const QStringList statements = std::exchange(b.pending, QStringList());
    b.pending_chars = 0;
    b.pending_tables.clear();
    const QString sql = statements.size() == 1
                            ? statements.front()
                            : QStringLiteral("execute block as begin\n") + statements.join(QStringLiteral(";\n")) +
                                  QStringLiteral(";\nend");
    ensure_transaction(core);
    QSqlQuery q(core.db());
    q.setForwardOnly(true);
    if (!q.exec(sql)) throw_db_error(sql, q.lastError());
}

void flush_writes_for(Core& core, const QString& sql) {
    BulkState& b = core.bulk;
    if (b.pending.isEmpty()) return;
    if (!is_select(sql) || b.pending_tables.contains(QStringLiteral("*")) ||
        tables_named(core, sql).intersects(b.pending_tables))
        flush_writes(core);
}

bool read_first_row(Core& core, const QString& sql, QSqlRecord& row) { return read_row(core, sql, row, true); }

bool read_any_first_row(Core& core, const QString& sql, QSqlRecord& row) { return read_row(core, sql, row, false); }

}  // namespace mintor
