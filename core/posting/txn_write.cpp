/*
 * Writes a transaction record to rptr when it is a master and to txn otherwise, and save_txn then
 * adds its postings. Each runs inside run_record_write, so the write_txn that save_txn nests
 * belongs to the same unit. Both give true only when the unit completed and the inner step set its
 * flag, so an account refusal gives false with nothing written.
 */
#include "core/posting/txn_write.h"

#include "core/posting/cptyctgy.h"
#include "core/posting/posting.h"
#include "core/posting/txn_slots.h"
#include "core/store/record_write.h"
#include "core/store/repeaters_store.h"
#include "core/db/sql.h"
#include "core/store/txnrows.h"

namespace mintor {

using namespace qwel;

namespace {

// Ids below 1 never match a row. A new record (id 0) therefore goes straight to the insert without
// a query.
bool txn_row_exists(Core& core, int id) {
    if (id < 1) return false;
    QSqlQuery q = open_query(core, QStringLiteral("select id from txn where id=") + QString::number(id));
    return q.next();
}

bool rptr_row_exists(Core& core, int id) {
    if (id < 1) return false;
    QSqlQuery q = open_query(core, QStringLiteral("select id from rptr where id=") + QString::number(id));
    return q.next();
}

}  // namespace

// The repeater id is the record's masterid, so a master whose masterid is 0 is inserted as a new
// repeater rather than updated.
TRptr rptr_from_txn(const TTxn& rec) {
    TRptr r;
    r.id = rec.masterid;
    r.ccy = rec.ccy;
    r.amt = rec.amt;
    r.type = rec.type;
    r.ref = rec.ref;
    r.narrative = rec.narrative;
    r.accid1 = rec.accid1;
    r.accid2 = rec.accid2;
    r.accid4 = rec.accid4;
    r.accname1 = rec.accname1;
    r.accname2 = rec.accname2;
    r.accname4 = rec.accname4;
    r.chnum = rec.chnum;
    r.gento = rec.gento;
    r.freq = rec.freq;
    r.startdate = rec.startdate;
    r.enddate = rec.enddate;
    r.rptactive = rec.rptactive;
    r.rptinc = rec.rptinc;
    r.rptct = rec.rptct;
    r.rmdays = rec.rmdays;
    return r;
}

bool write_txn(Core& core, TTxn& rec) {
    bool written = false;
    const bool ok = run_record_write(core, rec, [&] {
        // accounts that do not fit the type are refused before anything is written
        if (!chk_txn_accounts(core, rec)) return;
        // A posting date equal to the actual date is stored as none, so the posting falls back to
        // txndate.
        if (!is_null_date(rec.date2) && rec.date2 == rec.actualtxndate) rec.date2 = Date{};
        if (rec.kind == TxnKind::Master) {
            TRptr r = rptr_from_txn(rec);
            // nested: a database error throws on to this unit
            if (rptr_row_exists(core, r.id)) write_rptr(core, r);
            else insert_rptr(core, r);
            // The id the repeater row ended with is copied back, so a newly inserted master
            // carries its new masterid.
            rec.masterid = r.id;
            written = true;
        } else if (txn_row_exists(core, rec.id)) {
            write_txn_row(core, rec);
            written = true;
        } else {
            // false only for want of a new id (nothing written, its message shown)
            written = insert_txn_row(core, rec);
        }
        // The counterparty-category link is made only when a row was actually written.
        if (written) link_cpty_ctgy(core, rec);
    });
    return ok && written;
}

bool save_txn(Core& core, TTxn& rec) {
    bool saved = false;
    const bool ok = run_record_write(core, rec, [&] {
        // Postings are added only after the record is stored. Old postings are not removed here,
        // so a caller re-posting an existing transaction must delete them first.
        if (!write_txn(core, rec)) return;
        post_txn(core, rec);
        saved = true;
    });
    return ok && saved;
}

}  // namespace mintor
