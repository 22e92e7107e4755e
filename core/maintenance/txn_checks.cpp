/*
 * Runs the interactive checks made before a transaction is written. chk_bypass warns when a
 * payment or receipt skips the user's open external account held with its counterparty, and offers
 * to close that account. chk_acc_open reads the account afresh and lets the user move its open or
 * close date to cover the transaction date, storing each change at once. chk_unreconcile asks
 * before a reconciled posting is lost to re-posting. Each returns false only when the user
 * declines or a read or store fails.
 */
#include "core/maintenance/txn_checks.h"

#include <QSqlQuery>

#include "core/maintenance/account_close.h"
#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "core/db/not_found.h"
#include "core/store/postings.h"
#include "core/store/repeaters_store.h"
#include "core/db/sql.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor {

using namespace qwel;

namespace {

QString n(qint64 v) { return QString::number(v); }

// An open date in year 9999 or later marks an account that is not yet opened.
bool is_open(const Date& d) { return d.year >= 9999; }

// Stores the changed account and reads it back, so that a second change can be stored too
// (the optimistic lock wants the stamp of the row as it now is).
bool store_and_reread(Core& core, Tacc& acc) {
    const int id = acc.id;
    if (!save_acc(core, acc)) return false;
    return read_acc(core, id, acc);
}

}  // namespace

bool chk_bypass(Core& core, const TTxn& txn) {
    if (txn.type != QLatin1Char('P') && txn.type != QLatin1Char('R')) return true;
    // without a counterparty nothing is bypassed (accwith 0 is hard cash, held with no-one)
    if (txn.accid2 == 0) return true;
    Tacc ext;
    // The transaction already uses the account held with this counterparty, so nothing is
    // bypassed.
    if (read_acc(core, txn.accid1, ext) && ext.accwith == txn.accid2) return true;
    // Finds the user's open external account (type2 1, closedate 99999999) held with the
    // counterparty; the result is 0 when there is none.
    const int own = int(query_int64(core,
                                    QStringLiteral("select id from account o ") + QStringLiteral("where (o.type2 = 1) ") +
                                        QStringLiteral("and (o.accwith = ") + n(txn.accid2) + QStringLiteral(") ") +
                                        QStringLiteral("and (o.closedate = 99999999)"),
                                    0));
    // There is no such account, or it is the one the transaction already uses, so there is nothing
    // to warn about.
    if (own <= 0 || own == txn.accid1) return true;
    if (!ask_continue(QStringLiteral("This transaction will bypass your external account with this counterparty\racc #") +
                      n(own)))
        return false;
    // Declining to close, or a close blocked by a repeater, still lets the transaction go on.
    if (ask_yes(QStringLiteral("Close the ext acc for this cpty?\r(you can re-open it at any time)"))) {
        const int rptr = find_rptr_using(core, own, true);
        if (rptr > 0) {
            show_msg(QStringLiteral("Account is in active Repeater #") + n(rptr) + QStringLiteral(" - cannot close"));
        } else {
            Tacc acc;
            if (read_acc_or_report(core, own, acc)) close_account(core, acc, acc.ccy);
        }
    }
    return true;
}

bool chk_acc_open(Core& core, Tacc& acc, Date date) {
    const int id = acc.id;
    if (!read_acc(core, id, acc)) {
        report_not_found(QStringLiteral("Account"), id);
        return false;
    }
    // A null date cannot be compared, so the account is only re-read.
    if (is_null_date(date)) return true;
    const int d = date_to_int(date);
    // The dates are compared as integers, so a transaction dated one day after the close date
    // triggers the question.
    if (d > date_to_int(acc.closedate)) {
        if (!ask_continue(acc_type_name(acc.type2, true) + dquote(acc.name) + QStringLiteral("is closed"))) return false;
        const int choice = ask_choice(QStringLiteral("Update account close date ?"), QStringLiteral("= txn date"),
                                      QStringLiteral("leave open"));
        // Choice 1 sets the close date to the transaction's date and 2 reopens the account with
        // the open sentinel. Any other answer (Cancel) changes nothing, and the open-date check
        // still follows.
        if (choice == 1 || choice == 2) {
            acc.closedate = choice == 1 ? date : kOpenDateRec;
            if (!store_and_reread(core, acc)) return false;
        }
    }
    // A date on or after a real open date passes. The sentinel test keeps a not-yet open date
    // (year 9999) from counting as a real one.
    if (d >= date_to_int(acc.opendate) && !is_open(acc.opendate)) return true;
    // An account that is not yet opened opens on the transaction's date without asking.
    if (is_open(acc.opendate)) {
        acc.opendate = date;
        return store_and_reread(core, acc);
    }
    if (!ask_yes(QStringLiteral("Transaction pre-dates opendate for account ") + dquote(acc.name) + QStringLiteral("\r") +
                 QStringLiteral("Revise opendate from ") + format_date(acc.opendate) + QStringLiteral(" to ") +
                 format_date(date) + QStringLiteral(" ? ")))
        return false;
    acc.opendate = date;
    return store_and_reread(core, acc);
}

bool chk_unreconcile(Core& core, int txnid, int accid) {
    if (accid == 0) return true;
    TPstg p;
    // No posting to this account, or a posting that is not reconciled (reconcode 0), needs no
    // question.
    if (!read_pstg(core, txnid, accid, p) || p.reconcode == 0) return true;
    // The name is read straight from the table, and a missing account is shown as "#" followed by
    // its id.
    QSqlQuery q = open_query(core, QStringLiteral("select name from account where id=") + n(accid));
    const QString name = q.next() ? field_str(q, QStringLiteral("name")) : QStringLiteral("#") + n(accid);
    return ask_yes(QStringLiteral("Editing this txn will cause its posting to account \"") + name +
                   QStringLiteral("\" to be un-reconciled - OK?"));
}

}  // namespace mintor
