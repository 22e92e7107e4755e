#include "core/db/core.h"

#include <QAtomicInt>
#include <QSqlDatabase>

#include "core/db/engine.h"
#include "core/db/ledger_events.h"
#include "core/db/sql.h"
#include "core/db/transactions.h"
#include "qwellib/text.h"

namespace mintor {

namespace {
QAtomicInt next_connection = 0;
}

Core::Core(QString folder)
    : program_folder(folder.isEmpty() ? qwel::program_folder() : std::move(folder)),
      connection_name_(QStringLiteral("mintor-core-%1").arg(next_connection.fetchAndAddRelaxed(1))),
      events_(std::make_unique<LedgerEvents>()) {
    if (!program_folder.endsWith(QLatin1Char('/'))) program_folder += QLatin1Char('/');
    // before the driver loads the client library
    prepare_firebird_engine();
    QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), connection_name_);
}

Core::~Core() {
    try {
        close_connection(*this);
    } catch (const DbError&) {
        // the connection is closed all the same; there is no one left to tell
    }
    QSqlDatabase::removeDatabase(connection_name_);
}

QSqlDatabase Core::db() const { return QSqlDatabase::database(connection_name_, false); }

}  // namespace mintor
