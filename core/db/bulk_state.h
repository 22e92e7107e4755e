#pragma once
// What a bulk unit (bulk.h) keeps while it runs: the writes not yet sent to the server and
// the single-row reads it has remembered, with the tables each of them reads.

#include <QHash>
#include <QSet>
#include <QSqlRecord>
#include <QStringList>

namespace mintor {

struct RememberedRow {
    bool found = false;
    bool by_key = false;  // a lookup by key: a row found stays found when rows are inserted
    QSqlRecord row;
};

struct BulkState {
    bool active = false;
    QStringList pending;                // write statements not yet sent, in order
    qsizetype pending_chars = 0;
    QSet<QString> pending_tables;       // the tables they write; "*" when one could write any
    QSet<QString> tables;               // the ledger's own tables, lower case
    bool tables_read = false;
    QHash<QString, RememberedRow> rows; // statement text -> its first row
    QHash<QString, QSet<QString>> readers;  // table -> the remembered statements that read it
    int last_txn_id = 0;                // the highest transaction id given out in the unit (0: not yet known)
};

}  // namespace mintor
