/*
 * Reads and writes account rows as Tacc records, reads an account's period movements, and opens
 * the shared group-members query. read_acc loads a row, left-joined to its movte posting dates,
 * into a record that init_acc has cleared first. Every write runs validate_acc first, then runs
 * its SQL inside run_record_write with a CoreStateRestore snapshot, so lastaccid and the
 * note-changed flag go back to their old values when the write fails. update_acc_guarded compares
 * the stored editts with the record's before writing. write_acc_row then stamps the row with a
 * newer editts, which makes each read good for one guarded save.
 */
#include "core/store/accounts.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "core/store/acctypes.h"
#include "core/store/ids.h"
#include "core/db/bulk.h"
#include "core/db/not_found.h"
#include "core/db/runners.h"
#include "core/db/sql.h"
#include "core/db/sqlvalues.h"
#include "core/db/transactions.h"
#include "core/store/record_write.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor {

using namespace qwel;

namespace {

QString n(qint64 v) { return QString::number(v); }

// A null column gives an empty Stamp, not a conversion of a null QDateTime; the overload below
// does the same for the QSqlRecord that read_first_row fills.
Stamp stamp_field(const QSqlQuery& q, const QString& name) {
    if (field_is_null(q, name)) return Stamp{};
    return stamp_from_qt(q.value(name).toDateTime());
}

Stamp stamp_field(const QSqlRecord& r, const QString& name) {
    if (field_is_null(r, name)) return Stamp{};
    return stamp_from_qt(r.value(name).toDateTime());
}

// a null stamp counts as the earliest
bool later(const Stamp& a, const Stamp& b) {
    // A null a is never later, even than a null b; a non-null a is later than a null b. For
    // example, (null, null) gives false and (10:00, null) gives true.
    if (is_null_date(a.date)) return false;
    if (is_null_date(b.date)) return true;
    return stamp_to_qt(a) > stamp_to_qt(b);
}

// found tells the caller whether the row exists at all, because a missing row and a row whose
// editts is null both return an empty Stamp.
Stamp stored_editts(Core& core, int id, bool* found) {
    QSqlQuery q = open_query(core, QStringLiteral("select editts from account where id = ") + n(id));
    *found = q.next();
    return *found ? stamp_field(q, QStringLiteral("editts")) : Stamp{};
}

// A new editts for the row: now, but always later than the stamp it replaces, so that two
// writes within one second still change the token.
Stamp new_editts(const Stamp& previous) {
    Stamp s = now_stamp();
    // With no previous stamp, now is used as it is. Otherwise, when now is not later than previous
    // (same second, or the clock behind), the result is previous plus one second with msec
    // cleared. For example, previous 10:00:05 and now 10:00:05 give 10:00:06.000.
    if (!is_null_date(previous.date) && !later(s, previous)) {
        s = stamp_from_qt(stamp_to_qt(previous).addSecs(1));
        s.msec = 0;
    }
    return s;
}

// Steps 1 to 3 of a write: the stamp warnings and the two refusals.
bool validate_acc(Core& core, const Tacc& rec) {
    // The three stamps go to warn_msec before either refusal, so a record that is refused below
    // still gets its stamp warnings.
    warn_msec(core, rec.rprts);
    warn_msec(core, rec.editts);
    warn_msec(core, rec.createts);
    // Only the length is checked: "EU" or "EURO" is refused, while any three characters pass.
    if (rec.ccy.size() != 3) {
        program_error(QStringLiteral("Writing account ") + n(rec.id) + QStringLiteral(" with invalid ccy code ") + rec.ccy);
        return false;
    }
    // Categories (3) and pots (6) must carry the base currency. Externals, counterparties and
    // groups may carry any three-character code.
    if (is_internal_type(rec.type2) && rec.ccy != core.run.base_ccy) {
        program_error(QStringLiteral("Writing Pot/Ctgy ") + n(rec.id) + QStringLiteral(" with ccy ") + rec.ccy +
                      QStringLiteral(" not base-ccy"));
        return false;
    }
    return true;
}

// The full update of the row (steps 4 and 5), the record already validated. False (nothing
// written) when there is no such row.
bool write_acc_row(Core& core, Tacc& rec) {
    bool found = false;
    // The row's existence is checked here, before any SQL is built. That is why the result of the
    // update statement below is not checked.
    const Stamp stored = stored_editts(core, rec.id, &found);
    if (!found) return false;
    // The new token is based on the later of the stored stamp and the record's stamp, so editts
    // never moves backwards. The record's own editts stays as it was read, so a second guarded
    // save of the same record no longer matches the stored stamp.
    const Stamp editts = new_editts(later(stored, rec.editts) ? stored : rec.editts);
    // btype and isgrp are derived from type2 and written back into the record, so the caller sees
    // the same values that were stored.
    rec.btype = base_type(rec.type2);
    rec.isgrp = is_group_type(rec.type2);
    // The flag is read once so that the note column and the clearing below agree. It is cleared
    // only after the statement has run.
    const bool with_note = core.store.note_changed;
    QStringList l;
    l << QStringLiteral("update account set ");
    l << QStringLiteral("name=") + sql_text(rec.name) + QStringLiteral(", ");
    l << QStringLiteral("ccy=") + sql_text(rec.ccy) + QStringLiteral(", ");
    l << QStringLiteral("desig=") + sql_text(rec.desig) + QStringLiteral(", ");
    l << QStringLiteral("type2=") + n(rec.type2) + QStringLiteral(", ");
    l << QStringLiteral("btype=") + n(rec.btype) + QStringLiteral(", ");
    l << QStringLiteral("isgrp=") + sql_flag(rec.isgrp) + QStringLiteral(", ");
    l << QStringLiteral("bfdbal=") + n(rec.bfdbal) + QStringLiteral(", ");
    l << QStringLiteral("bfdval=") + n(rec.bfdval) + QStringLiteral(", ");
    l << QStringLiteral("grpid=") + n(rec.grpid) + QStringLiteral(", ");
    l << QStringLiteral("reconciled=") + sql_text(rec.reconciled) + QStringLiteral(", ");
    l << QStringLiteral("rprts=") + sql_stamp(rec.rprts) + QStringLiteral(", ");
    l << QStringLiteral("allownegbal=") + sql_flag(rec.allownegbal) + QStringLiteral(", ");
    l << QStringLiteral("allowposbal=") + sql_flag(rec.allowposbal) + QStringLiteral(", ");
    if (with_note) l << QStringLiteral("note=") + sql_note(core.store.write_note) + QStringLiteral(", ");
    // sweepto is stored as 999 or 0. read_acc turns any value above 0 back into true, so the flag
    // survives a round trip.
    l << (rec.sweepto ? QStringLiteral("sweepto=999, ") : QStringLiteral("sweepto=0, "));
    l << QStringLiteral("accwith=") + n(rec.accwith) + QStringLiteral(", ");
    l << QStringLiteral("cptypays=") + sql_flag(rec.cptypays) + QStringLiteral(", ");
    l << QStringLiteral("cptyrcvs=") + sql_flag(rec.cptyrcvs) + QStringLiteral(", ");
    l << QStringLiteral("payerdftpot=") + n(rec.payerdftpot) + QStringLiteral(", ");
    l << QStringLiteral("payeedftpot=") + n(rec.payeedftpot) + QStringLiteral(", ");
    l << QStringLiteral("opendate=") + sql_date(rec.opendate) + QStringLiteral(", ");
    l << QStringLiteral("closedate=") + sql_date(rec.closedate) + QStringLiteral(", ");
    l << QStringLiteral("editts=") + sql_stamp(editts) + QStringLiteral(", ");
    l << QStringLiteral("fav=") + sql_flag(rec.fav) + QStringLiteral(", ");
    // path is the last column, so it ends with a space instead of a comma before the where clause.
    l << QStringLiteral("path=") + sql_text(rec.path) + QStringLiteral(" ");
    l << QStringLiteral("where id = ") + n(rec.id);
    exec_sql(core, sql_lines(l));
    if (with_note) core.store.note_changed = false;
    return true;
}

// Puts back what a failed account write changed in the core: the note-changed flag and the
// lastaccid parameter.
class CoreStateRestore {
public:
    // The snapshot is taken at construction, so the object must be built before the write starts
    // changing lastaccid or the note flag.
    explicit CoreStateRestore(Core& core)
        : core_(core), lastaccid_(core.params.lastaccid), note_changed_(core.store.note_changed) {}
    // Unless keep(true) was called, the snapshot is put back when the scope ends, on a false
    // return as well as on an exception.
    ~CoreStateRestore() {
        if (kept_) return;
        core_.params.lastaccid = lastaccid_;
        core_.store.note_changed = note_changed_;
    }
    CoreStateRestore(const CoreStateRestore&) = delete;
    CoreStateRestore& operator=(const CoreStateRestore&) = delete;
    // keep returns its argument, so it can wrap the write's result inside an if condition. Calling
    // keep(false) leaves the restore in force.
    bool keep(bool ok) {
        kept_ = ok;
        return ok;
    }

private:
    Core& core_;
    int lastaccid_;
    bool note_changed_;
    bool kept_ = false;
};

}  // namespace

// Only type2 survives the reset. Every other field takes its default, and ccy becomes the run's
// base currency.
void init_acc(const Core& core, Tacc& rec) {
    const int type2 = rec.type2;
    rec = Tacc{};
    rec.type2 = type2;
    rec.ccy = core.run.base_ccy;
}

bool read_acc(Core& core, int id, Tacc& rec) {
    // The record is cleared before any check, so every false return leaves it in the init_acc
    // state.
    init_acc(core, rec);
    if (id <= 0) return false;
    QSqlRecord q;
    // Because of the left join, an account with no movte row is still read; only its two
    // posting-date columns come back null.
    if (!read_first_row(core,
                        QStringLiteral("select obj.*, m.firstpstgdate, m.lastpstgdate from account obj "
                                       "left join movte m on (m.objid = obj.id) where obj.id = ") +
                            n(id),
                        q))
        return false;
    core.store.read_note_flag = true;
    rec.id = field_int(q, QStringLiteral("id"));
    const QString ccy = field_str(q, QStringLiteral("ccy"));
    // A blank code becomes "XXX". Otherwise the first three characters are kept without trimming,
    // so "EURO" gives "EUR".
    rec.ccy = ccy.trimmed().isEmpty() ? QStringLiteral("XXX") : ccy.left(3);
    rec.name = field_str(q, QStringLiteral("name"));
    rec.desig = field_str(q, QStringLiteral("desig"));
    rec.type2 = field_int(q, QStringLiteral("type2"));
    rec.btype = field_int(q, QStringLiteral("btype"));
    rec.isgrp = field_int(q, QStringLiteral("isgrp")) == 1;
    rec.grpid = field_int(q, QStringLiteral("grpid"));
    rec.bfdbal = field_int64(q, QStringLiteral("bfdbal"));
    rec.bfdval = field_int64(q, QStringLiteral("bfdval"));
    rec.reconciled = field_str(q, QStringLiteral("reconciled"));
    // The reconciled column is kept as text and also parsed into reconciled_date.
    parse_date(rec.reconciled, rec.reconciled_date);
    rec.firstpstgdate = int_to_date(field_int(q, QStringLiteral("firstpstgdate")));
    rec.opendate = int_to_date(field_int(q, QStringLiteral("opendate")));
    rec.closedate = int_to_date(field_int(q, QStringLiteral("closedate")));
    rec.lastpstgdate = int_to_date(field_int(q, QStringLiteral("lastpstgdate")));
    rec.rprts = stamp_field(q, QStringLiteral("rprts"));
    rec.allownegbal = field_int(q, QStringLiteral("allownegbal")) == 1;
    rec.allowposbal = field_int(q, QStringLiteral("allowposbal")) == 1;
    rec.sweepto = field_int(q, QStringLiteral("sweepto")) > 0;
    rec.accwith = field_int(q, QStringLiteral("accwith"));
    rec.cptypays = field_int(q, QStringLiteral("cptypays")) == 1;
    rec.cptyrcvs = field_int(q, QStringLiteral("cptyrcvs")) == 1;
    rec.payerdftpot = field_int(q, QStringLiteral("payerdftpot"));
    rec.payeedftpot = field_int(q, QStringLiteral("payeedftpot"));
    // The note goes into core.store.read_note, not into the record.
    if (core.store.read_note_flag) core.store.read_note = field_str(q, QStringLiteral("note"));
    rec.createts = stamp_field(q, QStringLiteral("createts"));
    rec.editts = stamp_field(q, QStringLiteral("editts"));
    rec.fav = field_int(q, QStringLiteral("fav")) == 1;
    // A null path keeps the value that init_acc left.
    if (!field_is_null(q, QStringLiteral("path"))) rec.path = field_str(q, QStringLiteral("path"));
    // name_as_read keeps the name as it was loaded, separate from later edits to rec.name.
    rec.name_as_read = rec.name;
    return true;
}

bool read_acc_or_report(Core& core, int id, Tacc& rec) {
    if (read_acc(core, id, rec)) return true;
    report_not_found(QStringLiteral("Account"), id);
    return false;
}

// An id of 0 or below returns empty without running a query. Only the name column is selected, and
// core.store is not touched.
QString acc_name(Core& core, int id) {
    if (id <= 0) return QString();
    return query_value(core, QStringLiteral("select name from account where id = ") + n(id)).toString();
}

bool write_acc(Core& core, Tacc& rec) {
    if (!validate_acc(core, rec)) return false;
    // validate_acc runs before the snapshot because a refusal changes nothing in the core that
    // would need restoring.
    CoreStateRestore restore(core);
    bool found = true;
    // found starts true, so it only matters when run_record_write succeeded. A missing row is
    // still a successful run, which makes keep(true) hold the state; write_acc_row returns before
    // touching the note flag in that case anyway.
    if (!restore.keep(run_record_write(core, rec, [&] { found = write_acc_row(core, rec); }))) return false;
    if (!found) report_not_found(QStringLiteral("Account"), rec.id);
    return found;
}

bool insert_acc(Core& core, Tacc& rec) {
    if (!validate_acc(core, rec)) return false;
    const auto insert = [&] {
        // Ids below 1 are replaced by allocate_acc_id, which may move lastaccid; the restore below
        // puts lastaccid back if the write fails.
        if (rec.id < 1) rec.id = allocate_acc_id(core);
        rec.createts = now_stamp();
        // The bare row is inserted first so that write_acc_row finds it and fills every other
        // column. Its result is not checked because the row was just created.
        exec_sql(core, QStringLiteral("insert into account (id, createts) values (") + n(rec.id) +
                           QStringLiteral(", ") + sql_stamp(rec.createts) + QStringLiteral(")"));
        write_acc_row(core, rec);
        // Each new account gets its movte row with both posting dates set to 99999999.
        exec_sql(core, QStringLiteral("insert into movte (objid, firstpstgdate, lastpstgdate) values (") + n(rec.id) +
                           QStringLiteral(", 99999999, 99999999)"));
    };
    CoreStateRestore restore(core);
    if (!restore.keep(run_record_write(core, rec, insert))) return false;
    // A new record has no name as read, so it takes the name that was just stored.
    if (rec.name_as_read.isEmpty()) rec.name_as_read = rec.name;
    return true;
}

// The token check reads editts separately from write_acc, which reads it again. For example, a
// record read at T1 while another write has since stamped T2 is refused as a downdate.
bool update_acc_guarded(Core& core, Tacc& rec) {
    bool found = false;
    const Stamp stored = stored_editts(core, rec.id, &found);
    if (!found) {
        report_not_found(QStringLiteral("Account"), rec.id);
        return false;
    }
    if (!(stored == rec.editts)) {
        program_error(QStringLiteral("Downdating account #") + n(rec.id) + QStringLiteral(" ") + dquote(rec.name));
        return false;
    }
    return write_acc(core, rec);
}

// Only an id of exactly 0 goes to insert_acc. Any other id, negative ones included, goes through
// the guarded update.
bool save_acc(Core& core, Tacc& rec) { return rec.id == 0 ? insert_acc(core, rec) : update_acc_guarded(core, rec); }

// The record is cleared first, so false leaves it empty. ccy and id are bound as parameters rather
// than built into the SQL text.
bool read_movt(Core& core, int id, const QString& ccy, Tmovt& rec) {
    rec = Tmovt{};
    if (id < 1) return false;
    ensure_transaction(core);
    const QString sql = sql_lines({
        QStringLiteral("select o.id, o.grpid, o.type2, m.bfd as bfdbal, m.prepdnet, m.pdbfd, m.pdpayts, m.pdrcpts, "
                       "m.pdtfrs, o.path"),
        QStringLiteral("from account o "),
        // the amounts row: a foreign account also has a values row ('V') in the same currency
        QStringLiteral("left join movtg m on (m.accid = o.id) and (m.ccy = :ccy) and (m.amtval = 'A')"),
        QStringLiteral("where o.id = :id"),
    });
    QSqlQuery q(core.db());
    q.setForwardOnly(true);
    if (!q.prepare(sql)) throw_db_error(sql, q.lastError());
    q.bindValue(QStringLiteral(":ccy"), ccy);
    q.bindValue(QStringLiteral(":id"), id);
    if (!q.exec()) throw_db_error(sql, q.lastError());
    // With no account row the result is false. An account with no matching 'A' row still gives one
    // row, whose movtg columns are null.
    if (!q.next()) return false;
    rec.id = field_int(q, QStringLiteral("id"));
    rec.grpid = field_int(q, QStringLiteral("grpid"));
    rec.bfd = field_int64(q, QStringLiteral("bfdbal"));
    rec.prepdnet = field_int64(q, QStringLiteral("prepdnet"));
    rec.pdpayts = field_int64(q, QStringLiteral("pdpayts"));
    rec.pdrcpts = field_int64(q, QStringLiteral("pdrcpts"));
    rec.pdtfrs = field_int64(q, QStringLiteral("pdtfrs"));
    rec.path = field_str(q, QStringLiteral("path"));
    const int type2 = field_int(q, QStringLiteral("type2"));
    // The balance is summed only for external (1), category (3) and pot (6) accounts; other types
    // keep the default. For example, bfd 100, prepdnet 20, pdpayts -30, pdrcpts 50 and pdtfrs 0
    // give 140.
    if (type2 == kTypeExternal || type2 == kTypeCategory || type2 == kTypePot)
        rec.balance = rec.bfd + rec.prepdnet + rec.pdpayts + rec.pdrcpts + rec.pdtfrs;
    rec.ccy = ccy;
    return true;
}

CoreQuery& open_group_members(Core& core, int grpid) {
    // The program error is raised, but the query is still opened with that id.
    if (grpid < 1) program_error(QStringLiteral("open_q2grp"));
    CoreQuery& g = core.store.group;
    set_sql(g, QStringLiteral("Select * from account where grpid = :grpid order by account.id"));
    ensure_transaction(core);
    const QString sql = g.sql.join(QLatin1Char('\n'));
    QSqlQuery q(core.db());
    if (!q.prepare(sql)) throw_db_error(sql, q.lastError());
    q.bindValue(QStringLiteral(":grpid"), grpid);
    if (!q.exec()) throw_db_error(sql, q.lastError());
    // The query is moved into the shared core.store.group object, so each call reopens that same
    // object. It is not forward-only, so first() can position it; eof is true when the group has
    // no members.
    g.rows = std::move(q);
    g.open = true;
    g.eof = !g.rows.first();
    return g;
}

void read_open_records(Core& core) {
    // The results are ignored. An id of 0 or a missing row leaves the record in its init_acc
    // state.
    read_acc(core, core.settings.sweep_to_pot_id, core.store.sweep_pot);
    read_acc(core, core.settings.opening_bal_pot_id, core.store.opening_bal_pot);
}

}  // namespace mintor
