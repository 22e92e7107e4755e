#include "core/db/transactions.h"

#include <QSqlError>
#include <QSqlQuery>

#include "core/db/bulk.h"
#include "core/db/ledger_events.h"
#include "core/db/sql.h"

namespace mintor {

// The driver does not say whether its transaction is open; the flag follows each of its calls.
struct TransactionControl {
    static bool& open(Core& core) { return core.transaction_open_; }
    static bool open(const Core& core) { return core.transaction_open_; }
};

bool transaction_active(const Core& core) { return TransactionControl::open(core) && core.db().isOpen(); }

namespace {
void start_transaction(Core& core) {
    QSqlDatabase d = core.db();
    if (!d.isOpen()) throw DbError(QString(), QStringLiteral("-902"), QStringLiteral("Database not open"));
    if (!d.transaction()) {
        QSqlError e = d.lastError();
        throw DbError(QStringLiteral("start transaction"), e.nativeErrorCode(), e.text());
    }
    TransactionControl::open(core) = true;
}
}  // namespace

void ensure_transaction(Core& core) {
    if (!transaction_active(core)) start_transaction(core);
    flush_writes(core);
}

void ensure_transaction_for(Core& core, const QString& sql) {
    if (!transaction_active(core)) start_transaction(core);
    flush_writes_for(core, sql);
}

void commit_work(Core& core) {
    commit_transaction(core);
    ensure_transaction(core);
    core.events().committed();
}

void commit_transaction(Core& core) {
    if (!transaction_active(core)) return;
    flush_writes(core);
    QSqlDatabase d = core.db();
    // the driver lets go of its transaction even when the commit fails
    TransactionControl::open(core) = false;
    ++core.commit_count;
    if (!d.commit()) {
        QSqlError e = d.lastError();
        throw DbError(QStringLiteral("commit"), e.nativeErrorCode(), e.text());
    }
}

void commit_retaining(Core& core) {
    if (!transaction_active(core)) return;
    // run in the driver's own transaction, which stays open; a failed one stays open too
    flush_writes(core);
    const QString sql = QStringLiteral("COMMIT RETAIN");
    QSqlQuery q(core.db());
    if (!q.exec(sql)) throw_db_error(sql, q.lastError());
    ++core.commit_count;  // the savepoints ended with it
}

void close_connection(Core& core) {
    core.store.close_queries();
    QSqlDatabase d = core.db();
    if (!d.isOpen()) {
        TransactionControl::open(core) = false;
        return;
    }
    struct CloseAfter {
        QSqlDatabase& d;
        ~CloseAfter() { d.close(); }
    } close_after{d};
    commit_transaction(core);
}

}  // namespace mintor
