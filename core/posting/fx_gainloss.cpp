/*
 * Guards and makes the posting of an FX gain or loss. fx_posted_on_or_after looks for any type F
 * posting dated on or after the date, and fx_post_allowed turns a hit into a message and then
 * applies the freeze check. post_fx_gainloss runs those checks, asks the user, checks that the
 * internal account and the pot exist, and builds and saves a single type F transaction in the base
 * currency. After a successful save it stores the account in the settings, so the next post starts
 * from it.
 */
#include "core/posting/fx_gainloss.h"

#include <QSqlQuery>

#include "core/db/dbstatus.h"
#include "core/db/sql.h"
#include "core/db/sqlvalues.h"
#include "core/posting/txn_write.h"
#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "core/store/txnrows.h"
#include "qwellib/dialogs.h"

namespace mintor {

using namespace qwel;

Date fx_posted_on_or_after(Core& core, Date date) {
    QSqlQuery q = open_query(core, QStringLiteral("select p.txnid, p.objid, p.pstgdate from pstg p where (p.txntype='F') "
                                                  "and (p.pstgdate >= ") +
                                       sql_date(date) + QStringLiteral(")"));
    // Only the first row is read. The query has no order by, so when several later postings match,
    // any one of their dates may be the one reported.
    return q.next() ? int_to_date(field_int(q, QStringLiteral("PSTGDATE"))) : Date{};
}

bool fx_post_allowed(Core& core, Date date) {
    const Date posted = fx_posted_on_or_after(core, date);
    if (!is_null_date(posted)) {
        show_msg(QStringLiteral("This FX gain/loss is included in that already posted on ") + format_date(posted));
        return false;
    }
    return !chk_frozen(core, QStringLiteral("post FX gain"));
}

int fx_gainloss_pot(const Core& core) {
    // A pot setting of 0 or below falls back to the default pot; when that is 0 too,
    // post_fx_gainloss refuses.
    return core.settings.fx_gain_loss_pot > 0 ? core.settings.fx_gain_loss_pot : core.settings.default_pot_id;
}

int post_fx_gainloss(Core& core, Date date, qint64 amount, int account_id) {
    if (amount == 0 || !fx_post_allowed(core, date)) return 0;
    if (!ask_yes(QStringLiteral("Create FX Gain/Loss transaction - OK?"))) return 0;
    Tacc account, pot;
    // The && short-circuits, so read_acc is never called for an id of 0 or below, and a
    // non-internal type counts as not found.
    const bool have_account = account_id > 0 && read_acc(core, account_id, account) && is_internal_type(account.type2);
    const int pot_id = fx_gainloss_pot(core);
    const bool have_pot = pot_id > 0 && read_acc(core, pot_id, pot) && pot.type2 == kTypePot;
    if (!have_account || !have_pot) {
        show_msg(QStringLiteral("Account not specified"));
        return 0;
    }
    TTxn t;
    init_txn(core, t);
    t.type = QLatin1Char('F');
    t.ccy = core.run.base_ccy;
    t.txndate = date;
    t.actualtxndate = date;
    t.amt = amount;
    t.val = amount;
    t.rate = 1.0;
    t.narrative = kFxGainLossNarrative;
    t.accid1 = account_id;
    if (!save_txn(core, t)) return 0;
    // Set only after save_txn succeeds, so a refused, cancelled or failed post leaves the
    // remembered account unchanged.
    core.settings.fx_gain_loss_ctgy = account_id;
    return t.id;
}

}  // namespace mintor
