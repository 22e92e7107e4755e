/*
 * Builds the period-end account valuation. value_accounts checks that nothing straddles and that
 * no rebalance is pending, reads the internal total, values each external account at its rate,
 * then reads the internal balances and totals both sides. The two statement builders give the
 * queries it runs, and account_values_caption titles the result. The movtg figures it reads come
 * from the rebalance, which is why rebal_needed is checked first.
 */
#include "core/balances/valuation.h"

#include <QSqlQuery>
#include <set>

#include "core/balances/straddle.h"
#include "core/db/sql.h"
#include "core/db/sqlvalues.h"
#include "core/store/base_value.h"
#include "qwellib/amounts.h"
#include "qwellib/dialogs.h"

namespace mintor {

using namespace qwel;

QString account_values_caption(const AccountValues& v) {
    return QStringLiteral("Account values  ") + format_date(v.from) + QStringLiteral(" to ") + format_date(v.to);
}

// The rate join matches only a rate dated exactly on To, so a rate from an earlier day leaves RATE
// null; the where test on pdbfd and pdcfd also drops accounts that have no matching movtg row.
QStringList external_values_lines(Date to) {
    return {QStringLiteral("select o.id, o.name, o.ccy, r.rate, m.pdbfd, m.pdcfd"),
            QStringLiteral("from account o"),
            QStringLiteral("left join movtg m on (m.accid = o.id) and (m.ccy = o.ccy) and (m.amtval='A')"),
            QStringLiteral("left join rate r on (r.ccycode = o.ccy) and (r.rdate = ") + sql_date(to) + QStringLiteral(")"),
            QStringLiteral("where (o.type2 = 1)  and ((m.pdbfd <> 0) or (m.pdcfd<>0))"),
            QStringLiteral("order by lower(o.name)")};
}

QStringList internal_values_lines() {
    return {QStringLiteral("select o.id, o.name, o.ccy, m.pdbfd, m.pdcfd"),
            QStringLiteral("from account o"),
            QStringLiteral("left join movtg m on (m.accid = o.id) and (m.ccy=o.ccy) and (m.amtval='A')"),
            QStringLiteral("where ((o.type2 = 6) or (o.type2=3))  and ((m.pdbfd <> 0) or (m.pdcfd<>0))"),
            QStringLiteral("order by lower(o.name)")};
}

bool value_accounts(Core& core, AccountValues& out) {
    out = AccountValues{};
    out.from = core.run.from;
    out.to = core.run.to;
    if (!chk_straddle(core, out.to, StraddleSide::Later)) return false;
    if (core.run.rebal_needed) {
        show_msg(QStringLiteral("Rebalance needed"));
        return false;
    }
    // This total sums pdcfd over every movtg row of type 3 and 6 accounts, with no filter on
    // currency or amtval, whereas internal_sum counts only rows in the account's currency with
    // amtval A; the two are compared below.
    out.internal_total = query_int64(
        core, QStringLiteral("select sum(m.pdcfd) as tot from movtg m left join account a on a.id=m.accid where "
                             "(a.type2 = 3) or (a.type2=6)"));

    // the external accounts; a foreign currency needs its rate of the valuation date itself
    std::set<QString> missing;
    QStringList missing_order;
    {
        QSqlQuery q = open_query(core, external_values_lines(out.to).join(QLatin1Char('\n')));
        while (q.next()) {
            ValuedAccount a;
            a.id = field_int(q, QStringLiteral("ID"));
            a.name = field_str(q, QStringLiteral("NAME"));
            a.ccy = field_str(q, QStringLiteral("CCY")).trimmed();
            a.bfd = field_int64(q, QStringLiteral("PDBFD"));
            a.cfd = field_int64(q, QStringLiteral("PDCFD"));
            const bool base = a.ccy == core.run.base_ccy;
            if (base) {
                a.rate = 1.0;
            } else if (field_is_null(q, QStringLiteral("RATE"))) {
                // The set answers whether a currency was already seen; the list keeps first-seen
                // order, so each missing currency is named once, in account-name order.
                if (missing.insert(a.ccy).second) missing_order << a.ccy;
                a.rate = 0.0;
            } else {
                a.rate = field_float(q, QStringLiteral("RATE"));
            }
            // A missing rate, or an exact_base_value that gives nothing, values the account at 0.
            a.value = a.rate == 0.0 ? 0 : exact_base_value(a.cfd, a.rate).value_or(0);
            out.external.push_back(a);
        }
    }
    for (const QString& ccy : missing_order) show_msg(QStringLiteral("Exchange rate not found for ") + ccy);
    // Every missing currency is named before stopping; the internal balances are then not read.
    if (!missing.empty()) return false;

    {
        QSqlQuery q = open_query(core, internal_values_lines().join(QLatin1Char('\n')));
        while (q.next()) {
            InternalBalance b;
            b.id = field_int(q, QStringLiteral("ID"));
            b.name = field_str(q, QStringLiteral("NAME"));
            b.bfd = field_int64(q, QStringLiteral("PDBFD"));
            b.cfd = field_int64(q, QStringLiteral("PDCFD"));
            out.internal_sum += b.cfd;
            out.internal.push_back(b);
        }
    }
    if (out.internal_sum != out.internal_total)
        show_msg(QStringLiteral("Internal values differ ") + format_amount(out.internal_total) + QStringLiteral("  ") +
                 format_amount(out.internal_sum));

    for (const ValuedAccount& a : out.external) {
        if (a.ccy == core.run.base_ccy)
            out.external_base += a.value;
        else
            out.external_foreign += a.value;
    }
    out.external_total = out.external_base + out.external_foreign;
    out.difference = out.external_total - out.internal_total;
    return true;
}

}  // namespace mintor
