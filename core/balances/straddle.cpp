/*
 * Finds a transaction whose journal date (txndate) and posting date (date2) fall on opposite sides
 * of a day boundary, and chk_straddle turns a find into a shown transaction and a message.
 * find_straddle builds the date test for the chosen side, then runs it through query_int64 with 0
 * as the answer when no row matches.
 */
#include "core/balances/straddle.h"

#include "core/db/sql.h"
#include "qwellib/dialogs.h"

namespace mintor {

using namespace qwel;

int find_straddle(Core& core, Date date, StraddleSide side, bool with_cancelled) {
    const QString x = QString::number(date_to_int(date));
    QString sql = QStringLiteral("select t.id from txn t\n");
    // Prior puts the boundary before the day, so txndate the day before and date2 on the day
    // straddles; Later puts it after the day, so that same pair does not.
    if (side == StraddleSide::Prior)
        sql += QStringLiteral("where ( (t.txndate <") + x + QStringLiteral(" and t.date2 >= ") + x +
               QStringLiteral(")") + QStringLiteral("or      (t.txndate >= ") + x + QStringLiteral(" and t.date2 < ") +
               x + QStringLiteral(" and t.date2>0 ) )\n");
    else
        sql += QStringLiteral("where ( (t.txndate <=") + x + QStringLiteral(" and t.date2 > ") + x +
               QStringLiteral(")") + QStringLiteral("or      (t.txndate > ") + x + QStringLiteral(" and t.date2 <= ") +
               x + QStringLiteral(" and t.date2>0 ) )\n");
    // The chop drops the trailing newline.
    if (with_cancelled) sql.chop(1);  // the condition on the dates alone
    else sql += QStringLiteral("and (t.cancelled=0)");
    return int(query_int64(core, sql, 0));
}

bool chk_straddle(Core& core, Date date, StraddleSide side, bool with_cancelled) {
    int id = find_straddle(core, date, side, with_cancelled);
    if (id == 0) return true;
    if (core.show_txn_details) core.show_txn_details(core, id);
    show_msg(QStringLiteral("Transaction #") + QString::number(id) + QStringLiteral(" (displayed) straddles ") +
             format_date(date) + QStringLiteral(" and a ") +
             (side == StraddleSide::Prior ? QStringLiteral("prior") : QStringLiteral("later")) +
             QStringLiteral(" date") + QStringLiteral("\r") + QStringLiteral("(use Edit|Unstraddle to resolve this)"));
    return false;
}

}  // namespace mintor
