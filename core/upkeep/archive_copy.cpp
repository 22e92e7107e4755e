/*
 * Counts the working ledger's transactions and postings, counts the other connections to it, and
 * checks and marks the archive's copy of the ledger through a connection of its own.
 * mark_archive_copy opens the copy the same way the working ledger is reached. Inside one
 * transaction it compares the copy's txn and pstg counts with those taken from the working ledger,
 * writes the cut-off as the end date and commits. Only after that commit does it set DBFrozen in
 * the copy's ini. Any failure returns false with the reason in error.
 */
#include "core/upkeep/archive_copy.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include "core/db/engine.h"
#include "core/db/sql.h"
#include "qwellib/inifile.h"

namespace mintor {

LedgerCounts count_ledger(Core& core) {
    return {query_int64(core, QStringLiteral("select count(*) from txn")),
            query_int64(core, QStringLiteral("select count(*) from pstg"))};
}

// Reads the server's monitoring table of attachments. The current connection and system
// attachments (mon$system_flag not 0) are left out, so 0 means no other user connection holds the
// ledger.
int other_attachments(Core& core) {
    return int(query_int64(core, QStringLiteral("select count(*) from mon$attachments a"
                                                " where a.mon$attachment_id <> current_connection"
                                                " and a.mon$system_flag = 0")));
}

namespace {

// Runs inside the transaction the caller opened. A count that cannot be read becomes -1 and is
// compared like any other.
bool check_and_mark(QSqlDatabase& db, int cutoff, const LedgerCounts& expected, QString& error) {
    QSqlQuery q(db);
    auto count = [&](const char* table) -> qint64 {
        if (!q.exec(QStringLiteral("select count(*) from ") + QLatin1String(table)) || !q.next()) return -1;
        return q.value(0).toLongLong();
    };
    const qint64 txns = count("txn"), pstgs = count("pstg");
    if (txns != expected.txns || pstgs != expected.pstgs) {
        error = QStringLiteral("the copy holds %1 transactions and %2 postings, the ledger %3 and %4")
                    .arg(txns).arg(pstgs).arg(expected.txns).arg(expected.pstgs);
        return false;
    }
    // The update or insert matching pmid writes the row whether or not the copy already has one.
    if (!q.exec(QStringLiteral("update or insert into param (pmid, pmstr, pmint) values (3, 'dbenddate', ") +
                QString::number(cutoff) + QStringLiteral(") matching (pmid)"))) {
        error = q.lastError().databaseText();
        return false;
    }
    return true;
}

}  // namespace

bool mark_archive_copy(const Core& core, const QString& path, const QString& ini_path, int cutoff,
                       const LedgerCounts& expected, QString& error) {
    // The unique name keeps this connection apart from the working ledger's connection, so
    // removeDatabase below drops only this one.
    const QString name = QStringLiteral("archive-copy-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = false;
    {
        // The inner scope ends db before removeDatabase is called, so no handle to this connection
        // is still alive then.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name);
        // reached the way the working ledger was
        db.setDatabaseName(ledger_database_name(core.ledger_server, path));
        // A local ledger (no server) is opened as SYSDBA with no password; a server ledger uses
        // the program's Firebird credentials.
        db.setUserName(core.ledger_server.isEmpty() ? QStringLiteral("SYSDBA") : core.program.fb_username);
        db.setPassword(core.ledger_server.isEmpty() ? QString() : core.program.fb_password);
        if (!db.open()) {
            // The server's own message is preferred; the driver's text is used when the server
            // gave none.
            error = db.lastError().databaseText().isEmpty() ? db.lastError().text() : db.lastError().databaseText();
        } else if (db.transaction()) {
            ok = check_and_mark(db, cutoff, expected, error);
            if (ok && !db.commit()) {
                error = db.lastError().text();
                ok = false;
            }
            // After any failure inside the transaction, nothing is kept in the copy.
            if (!ok) db.rollback();
            db.close();
        } else {
            error = db.lastError().text();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    // The ini is written only after the commit, so a copy that failed its check is never marked
    // frozen.
    if (!ok) return false;
    qwel::IniFile ini(ini_path);
    ini.load();
    ini.write_bool(QStringLiteral("main"), QStringLiteral("DBFrozen"), true);
    if (!ini.save()) {
        error = QStringLiteral("cannot write ") + ini.path();
        return false;
    }
    return true;
}

}  // namespace mintor
