/*
 * Warns before a transaction change alters amounts on frozen or reconciled dates. freeze_slots
 * puts the old record's postings through FreezeMeasure with sign -1 and the new record's with +1.
 * The nets are summed per account in a fixed table of kFreezeSlots entries, each found or claimed
 * by find_aix. chk_freeze then asks for confirmation once for each slot whose changed() is true,
 * and stops at the first "no".
 */
#include "core/maintenance/freeze_checks.h"

#include <QSqlRecord>

#include "core/store/acctypes.h"
#include "core/posting/posting.h"
#include "core/db/bulk.h"
#include "core/db/sql.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor {

using namespace qwel;

namespace {

struct ProtectedAccount {
    bool exists = false;
    QString name;
    int type2 = 0;
    int reconciled = 0;  // yyyymmdd, 0 = never reconciled
};

ProtectedAccount protected_account(Core& core, int accid) {
    ProtectedAccount a;
    QSqlRecord q;
    if (!read_first_row(core, QStringLiteral("select name, type2, reconciled from account where id=") + QString::number(accid),
                        q))
        return a;
    a.exists = true;
    a.name = field_str(q, QStringLiteral("name"));
    a.type2 = field_int(q, QStringLiteral("type2"));
    Date d;
    // A blank or unparsable reconciled date leaves 0, treated as never reconciled.
    if (parse_date(field_str(q, QStringLiteral("reconciled")).trimmed(), d)) a.reconciled = date_to_int(d);
    return a;
}

class FreezeMeasure {
public:
    explicit FreezeMeasure(Core& core) : core_(core), freeze_(core.settings.freeze_before) {}

    // The postings of the record as the posting rules make them, each multiplied by sign
    // (-1 for the old record: its postings are taken away).
    void add_record(const TTxn& r, int sign) {
        if (r.cancelled || r.kind == TxnKind::Master) return;
        const QChar t = r.type;
        if (t != QLatin1Char('P') && t != QLatin1Char('R') && t != QLatin1Char('C')) return;
        for (const RuledPosting& p : ruled_postings(r, core_.run.base_ccy))
            add(p.row.objid, p.row.pstgdate, p.row.amt, sign);
    }

    FreezeSlots table;

private:
    void add(int accid, Date date, qint64 amount, int sign) {
        if (accid == 0) return;
        const ProtectedAccount a = protected_account(core_, accid);
        if (!a.exists || a.type2 == kTypeCounterparty) return;
        const int d = date_to_int(date);
        // E.g. a posting dated 20240315 with freeze date 20240331 is frozen; a freeze date of 0
        // turns this test off, and the account's reconciled date is tested the same way.
        const bool frozen = freeze_ > 0 && d <= freeze_;
        const bool reconciled = a.reconciled > 0 && d <= a.reconciled;
        if (!frozen && !reconciled) return;
        // The kind is fixed when the slot is claimed; later postings for that account add to the
        // same slot whatever their kind.
        const int i = find_aix(table, accid, a.name, frozen ? FreezeKind::Freeze : FreezeKind::Reconciled);
        if (i < 0) return;
        FreezeSlot& s = table[size_t(i)];
        qint64 sum = 0;
        // a net past 64 bits cannot be zero: remember that instead of wrapping round
        const bool ok = sign > 0 ? !__builtin_add_overflow(s.net, amount, &sum)
                                 : !__builtin_sub_overflow(s.net, amount, &sum);
        if (ok) s.net = sum;
        else s.overflow = true;
    }

    Core& core_;
    int freeze_;
};

}  // namespace

int find_aix(FreezeSlots& table, int accid, const QString& name, FreezeKind kind) {
    // An account already in the table gets its slot back, whatever kind is asked.
    for (int i = 0; i < kFreezeSlots; ++i)
        if (table[size_t(i)].accid == accid) return i;
    for (int i = 0; i < kFreezeSlots; ++i) {
        FreezeSlot& s = table[size_t(i)];
        if (s.accid != 0) continue;
        s.accid = accid;
        s.name = name;
        s.kind = kind;
        s.net = 0;
        s.overflow = false;
        return i;
    }
    // With every slot held by other accounts, this reports a program error and the -1 makes add()
    // drop the posting.
    program_error(QStringLiteral("find_aix"));
    return -1;
}

FreezeSlots freeze_slots(Core& core, const TTxn& old_rec, const TTxn& new_rec) {
    FreezeMeasure m(core);
    m.add_record(old_rec, -1);
    m.add_record(new_rec, +1);
    return m.table;
}

bool chk_freeze(Core& core, const TTxn& old_rec, const TTxn& new_rec) {
    const FreezeSlots table = freeze_slots(core, old_rec, new_rec);
    for (const FreezeSlot& s : table) {
        if (!s.changed()) continue;
        const QString what = s.kind == FreezeKind::Freeze
                                 ? QStringLiteral("Posting is on/before account posting freeze date")
                                 : QStringLiteral("Reconciled balance for account ") + dquote(s.name) +
                                       QStringLiteral("will be altered!");
        if (!ask_really_sure(what + QStringLiteral("\r") + QStringLiteral("Continue to add/amend/delete transaction")))
            return false;
    }
    return true;
}

}  // namespace mintor
