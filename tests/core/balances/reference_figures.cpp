/*
 * Rebuilds the expected movtg and movte rows with plain statements. It empties movte, movtf and
 * movtg, writes one movtf fragment per quantity (opening balances, pre-period nets, period
 * payments, receipts and transfers, posting dates), then sums the fragments per account, currency
 * and kind into movtg. A second pass copies each account's movtg rows to its groups through
 * accingrp and sums them again. Then pdbfd and pdcfd are derived on every row, and movte takes
 * each object's first and last dates. The steps must run in this order, since each pass reads what
 * the one before wrote.
 */
#include "reference_figures.h"

#include "core/db/sql.h"
#include "qwellib/text.h"

namespace testing_support {

using namespace mintor;

void reference_period_figures(Core& core) {
    const QString from = QString::number(core.run.from_int);
    const QString to = QString::number(core.run.to_int);
    // Quoted because it is spliced into the statements as a string literal. Every category row and
    // the washed pot row take the base currency, whatever the account's own.
    const QString base = qwel::sql_quote(core.run.base_ccy);
    const QString pot = QString::number(core.settings.default_pot_id);
    const bool wash = core.run.wash_ctgies;
    // the washed totals give no row when there is nothing to wash (a sum over no rows is NULL)
    const QString no_empty_sum = QStringLiteral(" having count(*) > 0");
    auto run = [&](const QString& s) { exec_sql(core, s); };
    // Used twice, once for the accounts' fragments and once for the groups', each time grouping to
    // one row per account, currency and kind. min and max skip fragments with no date.
    const QString movtg_from_movtf = QStringLiteral(
        "INSERT INTO movtg (accid, ccy, amtval, bfd, prepdnet, pdpayts, pdrcpts, pdtfrs, firstpstgdate, lastpstgdate) "
        "SELECT f.accid , f.ccy, f.amtval, sum(f.bfd), sum(f.prepdnet), sum(f.pdpayts), sum(f.pdrcpts), sum(f.pdtfrs), "
        "min(f.firstpstgdate), max(f.lastpstgdate) FROM movtf f GROUP BY f.accid, f.ccy, f.amtval ");

    run(QStringLiteral("delete from movte"));
    run(QStringLiteral("delete from movtf"));
    run(QStringLiteral("delete from movtg"));

    // opening balances
    run(QStringLiteral("INSERT INTO movtf ( accid , ccy , amtval , bfd ) SELECT o.id, o.ccy, 'A', o.bfdbal from account o "
                       "where (o.type2 in (1,6) ) and (o.bfdbal <> 0)"));
    // Washing folds every category's opening into one pot row in the base currency. Without it
    // each category keeps its own row, still in the base currency.
    if (wash)
        run(QStringLiteral("INSERT INTO movtf ( accid , ccy , amtval , bfd ) SELECT ") + pot + QStringLiteral(" , ") + base +
            QStringLiteral(" , 'A' , sum(o.bfdbal) from account o where (o.type2 = 3) and (o.bfdbal <> 0)") +
            no_empty_sum);
    else
        run(QStringLiteral("INSERT INTO movtf ( accid , ccy , amtval , bfd ) SELECT o.id , ") + base +
            QStringLiteral(" , 'A' , o.bfdbal from account o where (o.type2 = 3) and (o.bfdbal <> 0)"));
    // Value rows for opening balances come from every non-group account whose currency is not the
    // base, whatever its type.
    run(QStringLiteral("INSERT INTO movtf ( accid , ccy , amtval , bfd ) SELECT o.id, o.ccy, 'V', o.bfdval from account o "
                       "where (o.isgrp=0) and (o.bfdbal <> 0) and (o.ccy <> ") +
        base + QStringLiteral(")"));

    // pre-period nets
    run(QStringLiteral("INSERT INTO movtf ( accid , ccy , amtval , prepdnet ) select p.objid, p.ccy , 'A' , sum(p.amt) as "
                       "ptot from pstg p left join account o on o.id = p.objid where (o.type2 in ( 1 , 6 ) ) and "
                       "(p.txntype in ( 'P','R','F','C') ) and (p.pstgdate < ") +
        from + QStringLiteral(") group by p.objid, p.ccy"));
    // Pre-period values come only from type 1 accounts in a foreign currency, and only from 'P',
    // 'R', 'F' and 'C' postings dated before From.
    run(QStringLiteral("INSERT INTO movtf ( accid , ccy , amtval , prepdnet ) select p.objid, p.ccy , 'V' , sum(p.val) as "
                       "ptot from pstg p left join account o on o.id = p.objid where (o.type2 = 1 ) and (p.txntype in ( "
                       "'P','R','F','C') ) and (p.pstgdate < ") +
        from + QStringLiteral(") and ( p.ccy <> ") + base + QStringLiteral(") group by p.objid, p.ccy"));
    // Washed categories give one summed pot row, which the having clause keeps out when there is
    // no such posting. Unwashed categories give one fragment per posting, and the grouping into
    // movtg later sums them per category.
    run(QStringLiteral("INSERT INTO movtf ( accid , ccy , amtval , prepdnet ) ") +
        (wash ? QStringLiteral("SELECT ") + pot + QStringLiteral(" , ") + base + QStringLiteral(" , 'A' , sum(p.amt) as ptot")
              : QStringLiteral("SELECT o.id , ") + base + QStringLiteral(" , 'A' , p.amt as ptot")) +
        QStringLiteral(" from pstg p left join account o on o.id = p.objid where (o.type2 = 3 ) and (p.txntype in ( "
                       "'P','R' , 'F','C') ) and (p.pstgdate < ") +
        from + QStringLiteral(") ") + (wash ? no_empty_sum : QString()));

    // period movements, amounts and then values
    const char* movements[][3] = {
        {"pdpayts", "pdpayts  ", "( p.txntype = 'P' )"},
        {"pdrcpts", "pdrcpts  ", "( p.txntype = 'R' )"},
        {"pdtfrs  ", "pdtfrs ", "( (p.txntype = 'C')  or (p.txntype = 'F') )"},
    };
    // Each entry names the amount column, the value column and the posting types. 'C' and 'F' both
    // go to transfers and any other type to no column, so 'A', 'D' and 'Z' postings add nothing
    // here.
    for (const auto& m : movements) {
        // The period runs from From to To inclusive, and only foreign-currency postings give 'V'
        // rows.
        const QString period = QStringLiteral("FROM pstg p where (p.pstgdate >= ") + from +
                               QStringLiteral(") and ( p.pstgdate <= ") + to + QStringLiteral(") and ") +
                               QString::fromLatin1(m[2]);
        run(QStringLiteral("INSERT INTO movtf ( accid , ccy , amtval , ") + QString::fromLatin1(m[0]) +
            QStringLiteral(" ) SELECT p.objid, p.ccy , 'A' , sum(p.amt) as ptot ") + period +
            QStringLiteral("group by p.objid, p.ccy"));
        run(QStringLiteral("INSERT INTO movtf ( accid , ccy , amtval , ") + QString::fromLatin1(m[1]) +
            QStringLiteral(") SELECT p.objid, p.ccy , 'V' , sum(p.val) as ptot ") + period +
            QStringLiteral("and (p.ccy <> ") + base + QStringLiteral(") group by p.objid, p.ccy"));
    }

    // first and last posting dates
    run(QStringLiteral("INSERT INTO movtf ( accid , ccy , amtval , firstpstgdate , lastpstgdate ) SELECT p.objid, p.ccy , "
                       "'A' , min(p.pstgdate) , max(p.pstgdate) FROM pstg p WHERE p.pstgdate>0group by p.objid, p.ccy"));

    // accounts, then every group above them, then the balances and movte
    run(movtg_from_movtf);
    // Emptied so that the second pass sums only the rows copied up to the groups.
    run(QStringLiteral("DELETE FROM movtf"));
    // One fragment per accingrp pair, so a group receives an account's rows once for each pair
    // linking them.
    run(QStringLiteral("INSERT INTO movtf (accid, ccy, amtval, bfd, prepdnet, pdpayts, pdrcpts, pdtfrs, firstpstgdate , "
                       "lastpstgdate ) SELECT a.grpid, g.ccy , g.amtval, g.bfd, g.prepdnet, g.pdpayts, g.pdrcpts, "
                       "g.pdtfrs , g.firstpstgdate , g.lastpstgdate FROM accingrp a INNER JOIN movtg g on "
                       "g.accid=a.accid"));
    run(movtg_from_movtf);
    // On the euro value row of the rebalance tests, bfd 450, prepdnet -90 and receipts 170 give
    // pdbfd 360 and pdcfd 530.
    run(QStringLiteral("update movtg set pdbfd = bfd+prepdnet, pdcfd = bfd+prepdnet+pdpayts+pdrcpts+pdtfrs"));
    // an object with an opening balance but no postings: 99999999, "no postings"
    run(QStringLiteral("insert into movte (objid, firstpstgdate, lastpstgdate) select g.accid, "
                       "coalesce(min(g.firstpstgdate), 99999999) , coalesce(max(g.lastpstgdate), 99999999) "
                       "from movtg g group by g.accid"));
}

}  // namespace testing_support
