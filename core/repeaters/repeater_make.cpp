/*
 * Makes an existing payment, receipt or transfer into instance 1 of a new repeater master. It
 * checks the type, the amount and the freeze, then copies the transaction's content into a new
 * TRptr and asks for the amount of future instances. One abandonable unit then inserts the master,
 * stores the transaction as instance 1, generates instance 2 and flags a rebalance. rec is
 * replaced only after that unit succeeds.
 */
#include "core/repeaters/repeater_make.h"

#include "core/db/abandon.h"
#include "core/db/dbstatus.h"
#include "core/repeaters/repeaters.h"
#include "core/store/repeaters_store.h"
#include "core/db/runstate.h"
#include "core/posting/txn_write.h"
#include "qwellib/dialogs.h"

namespace mintor {

using namespace qwel;

namespace {

bool repeatable_type(QChar type) {
    return type == QLatin1Char('P') || type == QLatin1Char('R') || type == QLatin1Char('C');
}

}  // namespace

bool make_rptr_from_txn(Core& core, TTxn& rec, QChar freq) {
    if (!repeatable_type(rec.type)) {
        show_msg(QStringLiteral("Only payments, receipts and transfers can repeat"));
        return false;
    }
    if (rec.amt < 0) {
        show_msg(QStringLiteral("Amount must be >= 0"));
        return false;
    }
    if (chk_frozen(core, QStringLiteral("generate repeater instances"))) return false;
    // All changes go into a copy, so rec is untouched after any refusal or abandon.
    TTxn t = rec;
    // 1. an instance of another master starts the new one
    if (t.kind == TxnKind::Instance || t.masterid > 0) {
        if (!ask_ok(QStringLiteral("This transaction will become instance #1 of the new Repeater"))) return false;
        t.kind = TxnKind::Plain;
        t.masterid = 0;
    }
    // 2. the new master
    TRptr m;
    m.ccy = t.ccy;
    m.amt = t.amt;
    m.type = t.type;
    m.ref = t.ref;
    m.narrative = t.narrative;
    m.accid1 = t.accid1;
    m.accid2 = t.accid2;
    m.accid4 = t.accid4;
    m.accname1 = t.accname1;
    m.accname2 = t.accname2;
    m.accname4 = t.accname4;
    m.chnum = t.chnum;
    m.freq = freq;
    m.rptinc = 1;
    m.startdate = t.txndate;
    m.rptct = 0;
    m.rptactive = true;
    // gento 2 must be set before gen_inst(2) is called, since gen_inst refuses an instance number
    // above gento.
    m.gento = 2;
    // A 31-day reminder is given only to yearly payments, that is, freq Y with type P.
    m.rmdays = freq == QLatin1Char('Y') && t.type == QLatin1Char('P') ? 31 : 0;
    // 3. the amount of future instances
    qint64 amt = t.amt;
    // Only the master takes this amount; instance 1 keeps the transaction's own amount.
    if (!ask_amount(QStringLiteral("Repeater amount (for future instances)"), amt)) return false;
    if (amt < 0) {
        show_msg(QStringLiteral("Amount must be >= 0"));
        return false;
    }
    m.amt = amt;

    const UnitResult r = run_abandonable(core, [&] {
        // 4. the master, and the transaction as its instance 1
        if (!insert_rptr(core, m)) throw Abandon{};
        // m.id is the id the master received from insert_rptr.
        t.masterid = m.id;
        t.instance = 1;
        t.kind = TxnKind::Instance;
        if (!write_txn(core, t)) throw Abandon{};
        // 5. instance 2 at once; the next generation writes the further ones
        gen_inst(core, 2, m);
        set_rebalance_needed(core, true);
    });
    if (r != UnitResult::Done) return false;
    // The master's schedule fields are copied into the returned record so the caller sees the
    // repeater as stored.
    t.gento = m.gento;
    t.freq = m.freq;
    t.startdate = m.startdate;
    t.enddate = m.enddate;
    t.rptactive = m.rptactive;
    t.rptinc = m.rptinc;
    t.rptct = m.rptct;
    t.rmdays = m.rmdays;
    rec = t;
    return true;
}

}  // namespace mintor
