// The last payment or receipt with a counterparty (see cpty_last_txn.h).
#include "core/posting/cpty_last_txn.h"

#include "core/db/sql.h"
#include "core/store/txnrows.h"

namespace mintor {

bool last_txn_with_cpty(Core& core, int cptyid, TTxn& rec) {
    if (cptyid <= 0) return false;
    const int id = int(query_int64(core, QStringLiteral("select max(id) from txn where accid2 = ") + QString::number(cptyid) +
                                             QStringLiteral(" and \"type\" in ('P', 'R') and cancelled = 0")));
    return id > 0 && read_txn(core, id, rec);
}

}  // namespace mintor
