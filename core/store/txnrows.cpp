/*
 * Reads txn rows into TTxn records and writes them back, resolving account names and types, the
 * channel name and, for rows with a master, the repeater fields. read_txn_row works on any query
 * carrying the txn columns; read_txn runs the query and adds the master's fields. Both writers
 * share write_row, which sets editts and batchnum and builds one full update. write_txn_row checks
 * that a row matched, while insert_txn_row inserts the id and creation stamps, then calls
 * write_row in new-row mode and links the counterparty category, all in one unit.
 */
#include "core/store/txnrows.h"

#include <QSqlRecord>

#include "core/store/accounts.h"
#include "core/posting/cptyctgy.h"
#include "core/store/ids.h"
#include "core/db/bulk.h"
#include "core/db/not_found.h"
#include "core/store/repeaters_store.h"
#include "core/db/runners.h"
#include "core/db/sql.h"
#include "core/db/sqlvalues.h"
#include "core/store/record_write.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor {

using namespace qwel;

namespace {

QString n(qint64 v) { return QString::number(v); }

// Channel 0 means none, so an empty name; a number without a channel row gives visible "invalid
// chnum n" text in place of a name.
QString channel_name(Core& core, int chnum) {
    if (chnum == 0) return QString();
    QSqlQuery q = open_query(core, QStringLiteral("select chname from channel where chnum=") + n(chnum));
    if (!q.next()) return QStringLiteral("invalid chnum ") + n(chnum);
    return field_str(q, QStringLiteral("chname"));
}

// The name and type of an account slot's account (empty and 0 when none or missing).
void read_slot_account(Core& core, int id, QString& name, int& type2) {
    name.clear();
    type2 = 0;
    if (id <= 0) return;
    QSqlQuery q = open_query(core, QStringLiteral("select name, type2 from account where id = ") + n(id));
    if (!q.next()) return;
    name = field_str(q, QStringLiteral("name"));
    type2 = field_int(q, QStringLiteral("type2"));
}

// False when there is no such row. A new row is known to be there: its update may wait in a
// bulk unit (bulk.h) with the insert before it.
bool write_row(Core& core, TTxn& rec, bool new_row = false) {
    // Set before the SQL is built, so the record and the row carry the same stamp.
    rec.editts = now_stamp();
    // -1 asks to head a new batch: the transaction's own id becomes its batch number, so id 42
    // gives batchnum 42. On insert the id is assigned before this runs.
    if (rec.batchnum == -1) rec.batchnum = rec.id;
    QStringList l;
    l << QStringLiteral("update txn set ");
    l << QStringLiteral("ccy=") + sql_text(rec.ccy);
    l << QStringLiteral(", instance=") + n(rec.instance);
    l << QStringLiteral(", txndate=") + sql_date(rec.txndate);
    l << QStringLiteral(", date2=") + sql_date(rec.date2);
    l << QStringLiteral(", amt=") + n(rec.amt);
    l << QStringLiteral(", val=") + n(rec.val);
    l << QStringLiteral(", rate=") + sql_float(rec.rate);
    l << QStringLiteral(", ref=") + sql_text(rec.ref);
    l << QStringLiteral(", \"type\"=") + sql_text(QString(rec.type));
    l << QStringLiteral(", narrative=") + sql_text(rec.narrative);
    l << QStringLiteral(", cancelled=") + sql_flag(rec.cancelled);
    l << QStringLiteral(", accid1=") + n(rec.accid1);
    l << QStringLiteral(", accid2=") + n(rec.accid2);
    l << QStringLiteral(", accid4=") + n(rec.accid4);
    l << QStringLiteral(", dpdate=") + sql_flag(rec.dpdate);
    l << QStringLiteral(", editts=") + sql_stamp(rec.editts);
    l << QStringLiteral(", masterid=") + n(rec.masterid);
    l << QStringLiteral(", chnum=") + n(rec.chnum);
    l << QStringLiteral(",actualtxndate=") + sql_date(rec.actualtxndate);
    l << QStringLiteral(", batchnum=") + n(rec.batchnum);
    l << QStringLiteral(" where id=") + n(rec.id);
    // A new row is known to exist and its update may wait in a bulk unit, so no affected-row count
    // is awaited.
    if (new_row) {
        exec_write(core, sql_lines(l));
        return true;
    }
    return exec_sql(core, sql_lines(l)) > 0;
}

}  // namespace

QString txn_description(const TTxn& rec) {
    return QStringLiteral("#") + n(rec.id) + QStringLiteral(" ") + format_date(rec.txndate) + QStringLiteral(" ") +
           rec.narrative;
}

void init_txn(const Core& core, TTxn& rec) {
    // Every field goes back to its TTxn default, so nothing of a previous record survives.
    rec = TTxn{};
    rec.ccy = core.store.new_txn_ccy.isEmpty() ? core.run.base_ccy : core.store.new_txn_ccy;
}

void read_txn_row(Core& core, const QSqlQuery& q, TTxn& rec) {
    rec.id = field_int(q, QStringLiteral("id"));
    rec.txndate = int_to_date(field_int(q, QStringLiteral("txndate")));
    rec.actualtxndate = int_to_date(field_int(q, QStringLiteral("actualtxndate")));
    rec.date2 = int_to_date(field_int(q, QStringLiteral("date2")));
    // A date2 equal to actualtxndate reads as none, so only a distinct second date shows.
    if (rec.date2 == rec.actualtxndate) rec.date2 = Date{};
    rec.instance = field_int(q, QStringLiteral("instance"));
    rec.amt = field_int64(q, QStringLiteral("amt"));
    rec.val = field_int64(q, QStringLiteral("val"));
    rec.ccy = field_str(q, QStringLiteral("ccy"));
    // A null rate keeps the value already in rec, which is 1.0 when read_txn has run init_txn.
    if (!field_is_null(q, QStringLiteral("rate"))) rec.rate = field_float(q, QStringLiteral("rate"));
    rec.ref = field_str(q, QStringLiteral("ref"));
    // Read early but applied last, after id, txndate and narrative are set, so the invalid-type
    // message can name the transaction.
    const QString type = field_str(q, QStringLiteral("type")).trimmed();
    rec.narrative = field_str(q, QStringLiteral("narrative"));
    rec.cancelled = field_int(q, QStringLiteral("cancelled")) == 1;
    rec.accid1 = field_int(q, QStringLiteral("accid1"));
    rec.accid2 = field_int(q, QStringLiteral("accid2"));
    rec.accid4 = field_int(q, QStringLiteral("accid4"));
    read_slot_account(core, rec.accid1, rec.accname1, rec.acctype1);
    read_slot_account(core, rec.accid2, rec.accname2, rec.acctype2);
    read_slot_account(core, rec.accid4, rec.accname4, rec.acctype4);
    rec.chnum = field_int(q, QStringLiteral("chnum"));
    rec.chname = channel_name(core, rec.chnum);
    rec.masterid = field_int(q, QStringLiteral("masterid"));
    // A row never reads as Master: instance alone chooses between Plain and Instance.
    rec.kind = rec.instance > 0 ? TxnKind::Instance : TxnKind::Plain;
    rec.dpdate = field_int(q, QStringLiteral("dpdate")) == 1;
    rec.createdate = field_int(q, QStringLiteral("createdate"));
    rec.createtime = field_int(q, QStringLiteral("createtime"));
    if (!field_is_null(q, QStringLiteral("createts"))) {
        rec.createts = stamp_from_qt(q.value(QStringLiteral("createts")).toDateTime());
        // Compared part by part: the stamp's date as yyyymmdd against createdate, its time as
        // hhmmss against createtime.
        if (date_to_int(rec.createts.date) != rec.createdate || time_to_int(rec.createts.time) != rec.createtime)
            program_error(QStringLiteral("Createdate/time mismatch for txn #") + n(rec.id));
    }
    if (!field_is_null(q, QStringLiteral("editts"))) rec.editts = stamp_from_qt(q.value(QStringLiteral("editts")).toDateTime());
    // A null batchnum keeps the value already in rec.
    if (!field_is_null(q, QStringLiteral("batchnum"))) rec.batchnum = field_int(q, QStringLiteral("batchnum"));
    if (type.isEmpty()) {
        show_msg(QStringLiteral("Invalid type for txn ") + txn_description(rec));
        rec.type = QLatin1Char(' ');
    } else {
        rec.type = type[0];
    }
}

bool read_txn(Core& core, int id, TTxn& rec) {
    // Ids below 1 are never stored, so no query is run.
    if (id < 1) return false;
    QSqlQuery q = open_query(core, QStringLiteral("select * from txn where id=") + n(id));
    if (!q.next()) return false;
    // init_txn runs only once the row is found, so a missing id leaves rec untouched.
    init_txn(core, rec);
    read_txn_row(core, q, rec);
    if (rec.masterid > 0) {
        TRptr master;
        if (read_rptr(core, rec.masterid, master)) {
            rec.gento = master.gento;
            rec.freq = master.freq;
            rec.startdate = master.startdate;
            rec.enddate = master.enddate;
            rec.rptactive = master.rptactive;
            rec.rptinc = master.rptinc;
            rec.rptct = master.rptct;
            rec.rmdays = master.rmdays;
        } else {
            // 'X' marks an instance whose master is gone; its other repeater fields keep their
            // init_txn defaults.
            rec.freq = QLatin1Char('X');
        }
    }
    return true;
}

bool read_txn_or_report(Core& core, int id, TTxn& rec) {
    if (read_txn(core, id, rec)) return true;
    report_not_found(QStringLiteral("Txn"), id);
    return false;
}

bool write_txn_row(Core& core, TTxn& rec) {
    // Snapshot taken before write_row changes editts and batchnum; restored when no row matched.
    const TTxn before = rec;
    bool found = true;
    if (!run_record_write(core, rec, [&] { found = write_row(core, rec); })) return false;
    if (!found) {
        rec = before;
        report_not_found(QStringLiteral("Txn"), rec.id);
    }
    return found;
}

bool insert_txn_row(Core& core, TTxn& rec) {
    // A non-zero id is used as given; allocation happens before the unit, and a negative result
    // ends with nothing written.
    int id = rec.id;
    if (id == 0) {
        id = next_txn_id(core);
        if (id < 0) return false;
    }
    return run_record_write(core, rec, [&] {
        rec.id = id;
        rec.createts = now_stamp();
        // Both derived from the same stamp, so they agree with createts when read_txn_row checks
        // them.
        rec.createdate = date_to_int(rec.createts.date);
        rec.createtime = time_to_int(rec.createts.time);
        exec_write(core, QStringLiteral("insert into txn (id,createts,createdate,createtime) values (") + n(rec.id) +
                             QStringLiteral(", ") + sql_stamp(rec.createts) + QStringLiteral(", ") + n(rec.createdate) +
                             QStringLiteral(", ") + n(rec.createtime) + QStringLiteral(")"));
        given_txn_id(core, rec.id);
        // True because the insert just above makes the row exist, even while it waits in a bulk
        // unit.
        write_row(core, rec, true);
        // Runs after the row's columns are written, so the link sees the full transaction.
        link_cpty_ctgy(core, rec);
    });
}

}  // namespace mintor
