#include "core/db/indexes.h"

#include <QSet>
#include <QSqlQuery>

#include "core/db/sql.h"
#include "core/db/transactions.h"
#include "qwellib/dialogs.h"

namespace mintor {

const QList<LedgerIndex>& program_indexes() {
    // max() is answered from a descending index only: these make the next transaction id
    // (highest txn.id and pstg.txnid) and the next repeater id (highest txn.masterid) a
    // lookup. date2 lets the straddle check find transactions by their second date. An
    // account's postings in statement order (the postings list and its running balances read
    // them in that order without sorting; txnid orders postings of equal date and seq). amt
    // and val let the amount search find a transaction by its amount or its base value.
    static const QList<LedgerIndex> list = {
        {"TXN_DATE2", "create index txn_date2 on txn (date2)"},
        {"TXN_ID_DESC", "create descending index txn_id_desc on txn (id)"},
        {"PSTG_TXNID_DESC", "create descending index pstg_txnid_desc on pstg (txnid)"},
        {"TXN_MASTERID_DESC", "create descending index txn_masterid_desc on txn (masterid)"},
        {"PSTG_STATEMENT", "create index pstg_statement on pstg (ccy, objid, pstgdate, seq, txnid)"},
        {"TXN_AMT", "create index txn_amt on txn (amt)"},
        {"TXN_VAL", "create index txn_val on txn (val)"},
    };
    return list;
}

QStringList ensure_program_indexes(Core& core) {
    QSet<QString> present;
    QSqlQuery q = open_query(core, QStringLiteral("select trim(rdb$index_name) from rdb$indices "
                                                  "where rdb$relation_name in ('TXN', 'PSTG')"));
    while (q.next()) present.insert(q.value(0).toString());
    q.finish();
    QStringList created;
    for (const LedgerIndex& ix : program_indexes()) {
        const QString name = QString::fromLatin1(ix.name);
        if (present.contains(name)) continue;
        if (created.isEmpty()) qwel::flash_status(QStringLiteral("Creating indexes ..."));
        try {
            exec_sql(core, QString::fromLatin1(ix.definition));
            created << name;
        } catch (const DbError&) {
            // refused (no right to change the ledger's structure): the ledger stays as it is
        }
    }
    // an index is built when its creation is committed
    if (!created.isEmpty()) {
        try {
            commit_work(core);
        } catch (const DbError&) {
            // the build failed: the transaction has gone with it, a fresh one takes its place
            created.clear();
            ensure_transaction(core);
        }
    }
    return created;
}

}  // namespace mintor
