#include "core/balances/figures.h"

#include "core/balances/rebalance.h"
#include "core/db/sql.h"
#include "qwellib/text.h"

namespace mintor {

using namespace qwel;

namespace {

// A sum over no rows is one row of NULL, which would make the pot's brought-forward NULL:
// the washed totals give no row when there is nothing to wash.
const QString kNoEmptySum = QStringLiteral(" having count(*) > 0");

// The postings grouped per (object, currency, type, date range), in three disjoint parts
// that the server reads through the posting-date index: dated before From, dated From or
// later, and the few postings dated 0 or less (which belong to a range but set no posting
// date). b is the range: 0 before From, 1 From to To, 2 after To.
QString grouped_postings(int from, int to) {
    const QString f = QString::number(from), t = QString::number(to);
    const QString dated_from = QString::number(std::max(from, 1));
    return QStringLiteral(
               "select p.objid, p.ccy, p.txntype as t, 0 as b, coalesce(sum(p.amt), 0) as a, coalesce(sum(p.val), 0) as v, "
               "min(p.pstgdate) as lo, max(p.pstgdate) as hi "
               "from pstg p where p.pstgdate > 0 and p.pstgdate < %1 group by p.objid, p.ccy, p.txntype "
               "union all "
               "select p.objid, p.ccy, p.txntype, iif(p.pstgdate <= %2, 1, 2), coalesce(sum(p.amt), 0), coalesce(sum(p.val), 0), "
               "min(p.pstgdate), max(p.pstgdate) "
               "from pstg p where p.pstgdate >= %3 group by 1, 2, 3, 4 "
               "union all "
               "select p.objid, p.ccy, p.txntype, "
               "case when p.pstgdate < %1 then 0 when p.pstgdate <= %2 then 1 else 2 end, "
               "coalesce(sum(p.amt), 0), coalesce(sum(p.val), 0), cast(null as integer), cast(null as integer) "
               "from pstg p where p.pstgdate <= 0 group by 1, 2, 3, 4")
        .arg(f, t, dated_from);
}

// Per (object, currency): how many type-and-range groups each fragment kind draws on, their
// sums of amounts (a) and values (v), and the dated postings' first and last date.
QString per_object(int from, int to) {
    auto count = [](const char* test) { return QStringLiteral("sum(iif(%1, 1, 0))").arg(QLatin1String(test)); };
    auto total = [](const char* test, const char* column) {
        return QStringLiteral("sum(iif(%1, g.%2, 0))").arg(QLatin1String(test), QLatin1String(column));
    };
    const char* pre = "g.b = 0 and g.t in ('P', 'R', 'F', 'C')";
    const char* pay = "g.b = 1 and g.t = 'P'";
    const char* rcp = "g.b = 1 and g.t = 'R'";
    const char* tfr = "g.b = 1 and g.t in ('C', 'F')";
    QStringList cols{QStringLiteral("g.objid"), QStringLiteral("g.ccy")};
    const std::pair<const char*, const char*> kinds[] = {{"pre", pre}, {"pay", pay}, {"rcp", rcp}, {"tfr", tfr}};
    for (const auto& [name, test] : kinds) {
        const QString n = QLatin1String(name);
        cols << count(test) + QStringLiteral(" as n_") + n << total(test, "a") + QStringLiteral(" as ") + n + QStringLiteral("_a")
             << total(test, "v") + QStringLiteral(" as ") + n + QStringLiteral("_v");
    }
    cols << QStringLiteral("min(g.lo) as first_d") << QStringLiteral("max(g.hi) as last_d");
    return QStringLiteral("select ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" from (") +
           grouped_postings(from, to) + QStringLiteral(") g group by g.objid, g.ccy");
}

}  // namespace

QString postings_pass_sql(int from, int to, const QString& base_ccy, int default_pot, bool wash_ctgies) {
    return figures_block_sql(per_object(from, to), base_ccy, default_pot, wash_ctgies);
}

QString figures_block_sql(const QString& per_object_sql, const QString& base_ccy, int default_pot, bool wash_ctgies) {
    const QString base = sql_quote(base_ccy);
    const QString pot = QString::number(default_pot);
    // the categories' pre-period net: all into one row of the default pot, or each into its
    // own row in the base currency
    const QString category_pre =
        wash_ctgies
            ? QStringLiteral("begin wash_n = 1; wash_a = wash_a + pre_a; end")
            : QStringLiteral("insert into movtf (accid, ccy, amtval, prepdnet) values (:objid, ") + base +
                  QStringLiteral(", 'A', :pre_a);");
    return QStringLiteral(
               "execute block as\n"
               "declare objid integer; declare ccy char(3); declare type2 integer;\n"
               "declare n_pre integer; declare pre_a bigint; declare pre_v bigint;\n"
               "declare n_pay integer; declare pay_a bigint; declare pay_v bigint;\n"
               "declare n_rcp integer; declare rcp_a bigint; declare rcp_v bigint;\n"
               "declare n_tfr integer; declare tfr_a bigint; declare tfr_v bigint;\n"
               "declare first_d integer; declare last_d integer;\n"
               "declare wash_n integer = 0; declare wash_a bigint = 0;\n"
               "begin\n"
               "  for select s.*, o.type2 from (%1) s left join account o on o.id = s.objid\n"
               "  into :objid, :ccy, :n_pre, :pre_a, :pre_v, :n_pay, :pay_a, :pay_v, :n_rcp, :rcp_a, :rcp_v,\n"
               "       :n_tfr, :tfr_a, :tfr_v, :first_d, :last_d, :type2 do\n"
               "  begin\n"
               // amounts: the own pre-period net of external accounts and pots, the period's
               // movements, the posting dates
               "    if ((type2 in (1, 6) and n_pre > 0) or n_pay > 0 or n_rcp > 0 or n_tfr > 0 or last_d is not null) then\n"
               "      insert into movtf (accid, ccy, amtval, prepdnet, pdpayts, pdrcpts, pdtfrs, firstpstgdate, lastpstgdate)\n"
               "      values (:objid, :ccy, 'A', iif(:type2 in (1, 6) and :n_pre > 0, :pre_a, 0), :pay_a, :rcp_a, :tfr_a,\n"
               "              :first_d, :last_d);\n"
               "    if (type2 = 3 and n_pre > 0) then %2\n"
               // values in the base currency: foreign external accounts' pre-period net, and
               // every object's period movements in a foreign currency
               "    if (ccy <> %3 and ((type2 = 1 and n_pre > 0) or n_pay > 0 or n_rcp > 0 or n_tfr > 0)) then\n"
               "      insert into movtf (accid, ccy, amtval, prepdnet, pdpayts, pdrcpts, pdtfrs)\n"
               "      values (:objid, :ccy, 'V', iif(:type2 = 1 and :n_pre > 0, :pre_v, 0), :pay_v, :rcp_v, :tfr_v);\n"
               "  end\n"
               "  if (wash_n > 0) then\n"
               "    insert into movtf (accid, ccy, amtval, prepdnet) values (%4, %3, 'A', :wash_a);\n"
               "end")
        .arg(per_object_sql, category_pre, base, pot);
}

void build_period_figures(Core& core, const QString& per_object_sql) {
    const int from_int = core.run.from_int, to_int = core.run.to_int;
    const QString base = sql_quote(core.run.base_ccy);
    const QString pot = QString::number(core.settings.default_pot_id);
    const bool wash = core.run.wash_ctgies;
    auto run = [&](const QString& s) { exec_sql(core, s); };

    rebal_step(core, QStringLiteral("Delete MOVTE/F/G"));
    run(QStringLiteral("delete from movte"));
    run(QStringLiteral("delete from movtf"));
    run(QStringLiteral("delete from movtg"));

    rebal_step(core, QStringLiteral("bfd"));
    run(QStringLiteral("INSERT INTO movtf ( accid , ccy , amtval , bfd ) SELECT o.id, o.ccy, 'A', o.bfdbal from account o "
                       "where (o.type2 in (1,6) ) and (o.bfdbal <> 0)"));
    if (wash)
        run(QStringLiteral("INSERT INTO movtf ( accid , ccy , amtval , bfd ) SELECT ") + pot + QStringLiteral(" , ") + base +
            QStringLiteral(" , 'A' , sum(o.bfdbal) from account o where (o.type2 = 3) and (o.bfdbal <> 0)") +
            kNoEmptySum);
    else
        run(QStringLiteral("INSERT INTO movtf ( accid , ccy , amtval , bfd ) SELECT o.id , ") + base +
            QStringLiteral(" , 'A' , o.bfdbal from account o where (o.type2 = 3) and (o.bfdbal <> 0)"));
    run(QStringLiteral("INSERT INTO movtf ( accid , ccy , amtval , bfd ) SELECT o.id, o.ccy, 'V', o.bfdval from account o "
                       "where (o.isgrp=0) and (o.bfdbal <> 0) and (o.ccy <> ") +
        base + QStringLiteral(")"));

    // One statement, over the kept sums or over every posting, writes the fragments of this step
    // and of the next four; those steps are still announced, so the status line counts as it
    // always has.
    rebal_step(core, QStringLiteral("pre-period"));
    run(per_object_sql.isEmpty() ? postings_pass_sql(from_int, to_int, core.run.base_ccy, core.settings.default_pot_id, wash)
                                 : figures_block_sql(per_object_sql, core.run.base_ccy, core.settings.default_pot_id, wash));
    rebal_step(core, QStringLiteral("payments in period"));
    rebal_step(core, QStringLiteral("receipts in period"));
    rebal_step(core, QStringLiteral("transfers in period"));
    rebal_step(core, QStringLiteral("first/last posting dates"));

    rebal_step(core, QStringLiteral("movtg for accs"));
    movtg_from_movtf(core);
    // Every group's rows summed straight from the rows of the accounts below it (accingrp pairs
    // each account with each group above it, and never lists a group as a member), without
    // writing them to movtf first; the next step is still announced.
    rebal_step(core, QStringLiteral("accumulate for groups"));
    run(QStringLiteral("INSERT INTO movtg (accid, ccy, amtval, bfd, prepdnet, pdpayts, pdrcpts, pdtfrs, firstpstgdate, "
                       "lastpstgdate) SELECT a.grpid, g.ccy, g.amtval, sum(g.bfd), sum(g.prepdnet), sum(g.pdpayts), "
                       "sum(g.pdrcpts), sum(g.pdtfrs), min(g.firstpstgdate), max(g.lastpstgdate) FROM accingrp a "
                       "INNER JOIN movtg g on g.accid=a.accid GROUP BY a.grpid, g.ccy, g.amtval"));
    rebal_step(core, QStringLiteral("movtg for grps"));
    rebal_step(core, QStringLiteral("period bfd/cfd"));
    run(QStringLiteral("update movtg set pdbfd = bfd+prepdnet, pdcfd = bfd+prepdnet+pdpayts+pdrcpts+pdtfrs"));
    rebal_step(core, QStringLiteral("first/last posting dates"));
    // an object with an opening balance but no postings: 99999999, "no postings", not a null date
    run(QStringLiteral("insert into movte (objid, firstpstgdate, lastpstgdate) select g.accid, "
                       "coalesce(min(g.firstpstgdate), 99999999) , coalesce(max(g.lastpstgdate), 99999999) "
                       "from movtg g group by g.accid"));
}

}  // namespace mintor
