/*
 * Chooses a close date for an account or a group through checks and dialogs, then stores the
 * record with it. close_account and close_group check the freeze, and close_account also checks
 * that the account is still open. Each then calls its *_date function, which refuses or asks, and
 * saves a copy of the record with save_acc. The caller's record is replaced only after the save
 * succeeds. A date with year 9999 or later counts as unset.
 */
#include "core/maintenance/account_close.h"

#include <algorithm>

#include "core/db/dbstatus.h"
#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "core/store/repeaters_store.h"
#include "qwellib/amounts.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor {

using namespace qwel;

namespace {
// Used for both the last posting date (unset: no postings yet) and the close date (unset: still
// open).
bool open_date(const Date& d) { return d.year >= 9999; }
}  // namespace

bool close_account_date(Core& core, const Tacc& acc, const QString& ccy, Date& date) {
    const int rptr = find_rptr_using(core, acc.id, true);
    if (rptr > 0) {
        show_msg(QStringLiteral("Cannot close - Account is in active Repeater #") + QString::number(rptr));
        return false;
    }
    if (acc.type2 != kTypeCategory) {
        Tmovt m;
        read_movt(core, acc.id, ccy, m);
        // The brought-forward figure plus the period's net payments, receipts and transfers for
        // ccy; categories skip this check.
        const qint64 balance = m.bfd + m.prepdnet + m.pdpayts + m.pdrcpts + m.pdtfrs;
        if (balance != 0 &&
            !ask_yes(QStringLiteral("Account #") + QString::number(acc.id) + QStringLiteral(" balance not zero (") +
                     format_amount(balance) + QStringLiteral("), are you sure you want to close?")))
            return false;
    }
    Date d = acc.lastpstgdate;
    if (open_date(d)) return ask_date(QStringLiteral("Close date"), date);
    const QString shown = format_date(d);
    // Choice 1 keeps the last posting date, choice 2 opens the prompt pre-filled with it, anything
    // else cancels.
    switch (ask_choice(QStringLiteral("Closing ") + acc_type_name(acc.type2, true) + QStringLiteral(" ") +
                           dquote(acc.name) + QStringLiteral("... ") + QStringLiteral("\r") +
                           QStringLiteral("OK to set close date to last posting date ") + shown + QStringLiteral(" ?"),
                       QStringLiteral("use ") + shown, QStringLiteral("or another date"))) {
    case 1:
        // While a rebalance is pending the last posting date may still move, so using it needs a
        // second yes.
        if (core.run.rebal_needed &&
            !ask_yes(QStringLiteral("This Last Posting Date may be changed by the outstanding Rebalance, still OK to "
                                    "use it?")))
            return false;
        date = d;
        return true;
    case 2:
        date = d;
        return ask_date(QStringLiteral("Close date"), date);
    default: return false;
    }
}

bool close_account(Core& core, Tacc& acc, const QString& ccy) {
    if (chk_frozen(core, QStringLiteral("close account"))) return false;
    if (!open_date(acc.closedate)) {
        show_msg(QStringLiteral("Account is already closed"));
        return false;
    }
    Date d;
    if (!close_account_date(core, acc, ccy, d)) return false;
    // Saving a copy leaves acc untouched when save_acc fails; the favourite mark goes with the
    // close.
    Tacc closed = acc;
    closed.closedate = d;
    closed.fav = false;
    if (!save_acc(core, closed)) return false;
    acc = closed;
    return true;
}

bool close_group_date(Core& core, const Tacc& group, Date& date) {
    int members = 0;
    int latest = 0;
    CoreQuery& q = open_group_members(core, group.id);
    for (; !q.at_end(); q.next()) {
        const int closed = q.rows.value(QStringLiteral("closedate")).toInt();
        // Member close dates are stored as integers; 99999999 or more means still open, and the
        // query is closed before the message is shown.
        if (closed >= 99999999) {
            const QString name = q.rows.value(QStringLiteral("name")).toString();
            q.close();
            show_msg(QStringLiteral("Group contains open subgroup/account ") + dquote(name) +
                     QStringLiteral("- cannot close"));
            return false;
        }
        ++members;
        latest = std::max(latest, closed);
    }
    q.close();
    // With no members there is no date to propose, so the prompt starts from an empty date.
    if (members == 0) {
        show_msg(QStringLiteral("Group is empty - enter close date"));
        date = Date{};
        return ask_date(QStringLiteral("Close date"), date);
    }
    date = int_to_date(latest);
    switch (ask_ync(QStringLiteral("Closing Group ") + dquote(group.name) + QStringLiteral(" ... ") + QStringLiteral("\r") +
                    QStringLiteral("OK to use latest account close date in group ") + format_date(date) +
                    QStringLiteral(" ?"))) {
    // 'Y' accepts the latest member date, 'N' opens the prompt at it, and any other answer
    // cancels.
    case 'Y': return true;
    case 'N': return ask_date(QStringLiteral("Close date"), date);
    default: return false;
    }
}

bool close_group(Core& core, Tacc& group) {
    if (chk_frozen(core, QStringLiteral("close group"))) return false;
    Date d;
    if (!close_group_date(core, group, d)) return false;
    Tacc closed = group;
    closed.closedate = d;
    if (!save_acc(core, closed)) return false;
    group = closed;
    return true;
}

}  // namespace mintor
