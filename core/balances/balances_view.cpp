/*
 * Builds the balances view's statement from a BalsRequest, reads its rows and derives the texts,
 * totals, caption and group-totals check shown for them. bals_query_lines joins account to movte
 * for posting dates and to movtg for the figures of one currency and row kind. It then narrows the
 * rows by kind, group level, favourites and filter, and orders them. read_bals_rows runs that
 * statement and copies each record into a BalsRow. The row and total helpers all go through
 * bals_transfers_counted, so net, balance, warning and totals agree on whether transfers count.
 */
#include "core/balances/balances_view.h"

#include <QSqlQuery>

#include "core/db/sql.h"
#include "core/store/acctypes.h"
#include "qwellib/amounts.h"
#include "qwellib/dates.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor {

using namespace qwel;

namespace {

// The only kinds read_bals_rows accepts; any other is reported before a statement is built.
bool kind_valid(int kind) { return kind == 1 || kind == 3 || kind == 4 || kind == 6; }
bool internal_kind(int kind) { return kind == 3 || kind == 6; }
QString n(qint64 v) { return QString::number(v); }
// The movtg row kind joined on: 'V' rows hold base-currency values, 'A' rows amounts, quoted ready
// for the SQL text.
QString amtval(const BalsRequest& req) { return req.base_equivalent ? QStringLiteral("'V'") : QStringLiteral("'A'"); }

}  // namespace

int bals_group_kind(int kind) {
    switch (kind) {
    case 1: return kTypeExternalGroup;
    case 3:
    case 6: return kTypeInternalGroup;
    case 4: return kTypeCptyGroup;
    default: return 0;
    }
}

// Counterparties (4) are the one accepted kind whose transfers stay out of net, balance, totals
// and the Active test.
bool bals_transfers_counted(int kind) { return kind == 1 || internal_kind(kind); }

QStringList bals_query_lines(const Core& core, const BalsRequest& req) {
    QStringList l;
    // The LEFT JOINs keep accounts with no movte row, or no movtg row for this currency and kind;
    // their figures come back NULL. netmovt always adds transfers, so Amount ordering includes
    // them even for counterparties.
    l << QStringLiteral("SELECT O1.id, o1.path, O1.name, lower(o1.name) as lname, lower (o1.path || ' ' || O1.name) "
                        "as dpname2 , O1.type2, ")
      << QStringLiteral("mg.bfd, mg.prepdnet, mg.pdbfd, o1.reconciled, o1.allownegbal, o1.grpid, o1.isgrp, o1.btype,")
      << QStringLiteral("mg.pdpayts, mg.pdrcpts, mg.pdtfrs,(mg.pdrcpts+mg.pdpayts+mg.pdtfrs) as netmovt,")
      << QStringLiteral("o1.allowposbal, me.lastpstgdate, o1.closedate")
      << QStringLiteral("FROM account O1") << QStringLiteral("LEFT JOIN movte me on (me.objid = o1.id)")
      << QStringLiteral("LEFT JOIN movtg mg on (mg.accid = o1.id) and (mg.ccy = ") + sql_quote(req.ccy) +
             QStringLiteral(") and (mg.amtval=") + amtval(req) + QStringLiteral(")");
    // Kinds 3 and 6 are queried together, so asking for either lists both.
    l << (internal_kind(req.kind) ? QStringLiteral("WHERE ( o1.btype in ( 3 , 6 ) ) ")
                                  : QStringLiteral("WHERE ( o1.btype = ") + n(req.kind) + QStringLiteral(") "));
    // Grouped shows one level (group 0 is the top); ungrouped lists every non-group object at any
    // depth.
    if (req.grouped) {
        l << QStringLiteral("AND ( o1.grpid = ") + n(req.group) + QStringLiteral(") ");
        // Only at the top level of counterparties: ungrouped counterparties are dropped and just
        // the groups remain.
        if (req.kind == 4 && req.group == 0 && req.hide_ungrouped_cptys) l << QStringLiteral("AND ( o1.isgrp = 1 )");
    } else {
        l << QStringLiteral("AND ( o1.isgrp=0 ) ");
    }
    if (req.favorites) l << QStringLiteral("AND ( o1.fav=1 ) ");
    // The "has movement" test. For counted kinds it also takes transfers and a non-zero period
    // b/fd, so a counterparty with only transfers is not active.
    QString m = QStringLiteral("( mg.pdpayts <> 0 ) OR ( mg.pdrcpts <> 0 )");
    if (bals_transfers_counted(req.kind)) m += QStringLiteral(" OR ( mg.pdtfrs <> 0 ) OR (mg.pdbfd <> 0) ");
    switch (req.filter) {
    case BalsFilter::Active: l << QStringLiteral("AND ( ") + m + QStringLiteral(") "); break;
    // Recent keeps open objects (closedate 99999999) that were never posted, posted at date 0, or
    // last posted on or after dormant_date; any object with movement also stays. With dormant_date
    // 20230101, an open account last posted 20221231 with no movement is dropped.
    case BalsFilter::Recent:
        l << QStringLiteral("AND ( ( ") +
                 QStringLiteral(" (o1.closedate = 99999999) and ( (me.lastpstgdate is null) or (me.lastpstgdate = 0) "
                                "or (me.lastpstgdate >= ") +
                 n(core.run.dormant_date) + QStringLiteral(") )") + QStringLiteral(") OR ( ") + m + QStringLiteral(") ) ");
        break;
    // Available keeps objects alive in the period: first posted on or before To (or never), and
    // closed on or after From. When amounts are shown, active objects are added too.
    case BalsFilter::Available: {
        const QString a = QStringLiteral("( ( me.firstpstgdate is null ) OR ( me.firstpstgdate <= ") + n(core.run.to_int) +
                          QStringLiteral(" ) ) AND ( O1.closedate >= ") + n(core.run.from_int) + QStringLiteral(" ) ");
        l << (req.amounts_shown ? QStringLiteral("AND ( ( ") + a + QStringLiteral(") OR ( ") + m + QStringLiteral(") ) ")
                                : QStringLiteral("AND ( ") + a + QStringLiteral(") "));
        break;
    }
    case BalsFilter::All: break;
    }
    // External accounts are also limited to their own currency; other kinds are not.
    if (req.kind == 1) l << QStringLiteral("AND (o1.ccy = ") + sql_quote(req.ccy) + QStringLiteral(")");
    switch (req.sequence) {
    case BalsSequence::GroupName: l << QStringLiteral("ORDER BY path , lname"); break;
    case BalsSequence::Name: l << QStringLiteral("ORDER BY lname"); break;
    case BalsSequence::Amount: l << QStringLiteral("ORDER BY netmovt"); break;
    }
    return l;
}

std::vector<BalsRow> read_bals_rows(Core& core, const BalsRequest& req) {
    std::vector<BalsRow> rows;
    // A wrong kind is reported and gives an empty vector without touching the database.
    if (!kind_valid(req.kind)) {
        program_error(QStringLiteral("Obj type shd be btype"));
        return rows;
    }
    QSqlQuery q = open_query(core, bals_query_lines(core, req).join(QLatin1Char('\n')));
    while (q.next()) {
        BalsRow r;
        r.id = field_int(q, QStringLiteral("id"));
        r.path = field_str(q, QStringLiteral("path"));
        r.name = field_str(q, QStringLiteral("name"));
        r.lname = field_str(q, QStringLiteral("lname"));
        r.type2 = field_int(q, QStringLiteral("type2"));
        r.btype = field_int(q, QStringLiteral("btype"));
        r.grpid = field_int(q, QStringLiteral("grpid"));
        r.isgrp = field_int(q, QStringLiteral("isgrp")) != 0;
        r.bfd = field_int64(q, QStringLiteral("bfd"));
        r.prepdnet = field_int64(q, QStringLiteral("prepdnet"));
        r.pdbfd = field_int64(q, QStringLiteral("pdbfd"));
        r.pdpayts = field_int64(q, QStringLiteral("pdpayts"));
        r.pdrcpts = field_int64(q, QStringLiteral("pdrcpts"));
        r.pdtfrs = field_int64(q, QStringLiteral("pdtfrs"));
        r.reconciled = field_str(q, QStringLiteral("reconciled")).trimmed();
        r.allownegbal = field_int(q, QStringLiteral("allownegbal")) != 0;
        r.allowposbal = field_int(q, QStringLiteral("allowposbal")) != 0;
        // The movte join is a LEFT JOIN, so a null date marks an object with no movte row;
        // lastpstgdate is read either way.
        r.has_lastpstg = !field_is_null(q, QStringLiteral("lastpstgdate"));
        r.lastpstgdate = field_int(q, QStringLiteral("lastpstgdate"));
        r.closedate = field_int(q, QStringLiteral("closedate"));
        rows.push_back(r);
    }
    return rows;
}

// Example: payments -50, receipts 200, transfers 30 give 180 for kind 1 and 150 for kind 4.
qint64 bals_net(const BalsRow& r, int kind) {
    return r.pdpayts + r.pdrcpts + (bals_transfers_counted(kind) ? r.pdtfrs : 0);
}

// Continuing the example, a period b/fd of 1000 gives 1180 for kind 1.
qint64 bals_balance(const BalsRow& r, int kind) { return r.pdbfd + bals_net(r, kind); }

QString bals_type_text(int type2) {
    if (is_group_type(type2)) return QStringLiteral("GROUP");
    if (type2 == kTypeCategory) return QStringLiteral("ctgy");
    if (type2 == kTypePot) return QStringLiteral("pot");
    return QString();
}

QString bals_warning(const BalsRow& r, int kind) {
    const qint64 b = bals_balance(r, kind);
    // A zero balance never warns; each sign is checked against its own allow flag.
    if ((b < 0 && !r.allownegbal) || (b > 0 && !r.allowposbal)) return QStringLiteral("!");
    return QString();
}

QString bals_status(const BalsRow& r, int to) {
    // 99999999 is the open-account close date.
    if (r.closedate == 99999999) return QString();
    // A close after the period's end shows no date.
    if (r.closedate > to) return QStringLiteral("closed later");
    return QStringLiteral("closed ") + format_date_int(r.closedate);
}

QString bals_last_posted(const BalsRow& r) {
    if (!r.has_lastpstg) return QString();
    // 99999999 is what a rebalance stores in movte for an object with no postings.
    if (r.lastpstgdate == 99999999) return QStringLiteral("notyetposted");
    if (r.lastpstgdate <= 0) return QString();
    return format_date_int(r.lastpstgdate);
}

bool bals_bfd_hidden(const Core& core, const BalsRow& r) { return r.type2 == kTypeCategory && core.run.wash_ctgies; }

// Sums the raw columns and applies the same transfer rule once, so net and balance equal the sums
// of each row's bals_net and bals_balance. count includes group rows.
BalsTotals bals_totals(const std::vector<BalsRow>& rows, int kind) {
    BalsTotals t;
    t.count = int(rows.size());
    for (const BalsRow& r : rows) {
        t.pdbfd += r.pdbfd;
        t.pdpayts += r.pdpayts;
        t.pdrcpts += r.pdrcpts;
        t.pdtfrs += r.pdtfrs;
    }
    t.net = t.pdpayts + t.pdrcpts + (bals_transfers_counted(kind) ? t.pdtfrs : 0);
    t.balance = t.pdbfd + t.net;
    return t;
}

// Compares the summed movtg rows of the objects whose direct grpid is this group with the group's
// own row. Both use an inner join on the same currency and row kind, and coalesce turns an empty
// sum into 0.
bool group_totals_agree(Core& core, int grpid, const BalsRequest& req) {
    const QString join = QStringLiteral(" join movtg mg on (mg.accid = o1.id) and (mg.ccy = ") + sql_quote(req.ccy) +
                         QStringLiteral(") and (mg.amtval=") + amtval(req) + QStringLiteral(")");
    const QString cols = QStringLiteral("select coalesce(sum(mg.pdbfd),0), coalesce(sum(mg.pdpayts),0), "
                                        "coalesce(sum(mg.pdrcpts),0), coalesce(sum(mg.pdtfrs),0) from account o1");
    QSqlQuery members = open_query(core, cols + join + QStringLiteral(" where o1.grpid = ") + n(grpid));
    QSqlQuery own = open_query(core, cols + join + QStringLiteral(" where o1.id = ") + n(grpid));
    // If either aggregate yields no row, the check passes.
    if (!members.next() || !own.next()) return true;
    // The four columns in select order: pdbfd, pdpayts, pdrcpts, pdtfrs.
    for (int i = 0; i < 4; ++i)
        if (members.value(i).toLongLong() != own.value(i).toLongLong()) return false;
    return true;
}

// Example: kind 1 with "EUR" gives the type name + " balances/movements in currency EUR". Kind 4
// drops "balances/"; kinds 3 and 6 end in "movements ".
QString bals_caption(int kind, const QString& ccy) {
    QString c = acc_type_name(kind, true) + QStringLiteral(" ");
    if (kind != 4) c += QStringLiteral("balances/");
    c += QStringLiteral("movements ");
    if (kind == 1 || kind == 4) c += QStringLiteral("in currency ") + ccy;
    return c;
}

}  // namespace mintor
