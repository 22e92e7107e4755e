/*
 * Rebuilds the analysis tables with plain SQL, one statement at a time, so that tests can compare
 * another build against them. First it writes 'M' rows holding each account's posting sum per
 * month, for accounts whose type2 is 3 or 6. Then it spreads every month row over twelve miny rows
 * and sums those into 'Y' rows. Last, it copies all mthly rows through accingrp into mthlyf and
 * sums them back into mthly under the group id. mthly_rows reads the result back as comparable
 * strings.
 */
#include "analysis_reference.h"

#include <QSqlQuery>
#include <vector>

#include "core/db/sql.h"

namespace testing_support {

using namespace mintor;

void reference_analysis(Core& core) {
    // Both tables are emptied first, because every later step only inserts and would otherwise add
    // to rows left by an earlier run.
    exec_sql(core, QStringLiteral("DELETE FROM mthly"));
    exec_sql(core, QStringLiteral("DELETE FROM mthlyf"));
    // Dividing pstgdate by 100 drops the day, so every posting in one month falls into one group;
    // for example, 20240315 gives 202403.
    exec_sql(core, QStringLiteral("insert into mthly (accid, mth, mory, mtot) select p.objid, p.pstgdate / 100 as mth , "
                                  "'M', sum(p.amt) as ptot from pstg p left join account o on o.id = p.objid where "
                                  "((o.type2 = 3) or (o.type2=6)) group by p.objid, mth"));
    exec_sql(core, QStringLiteral("DELETE FROM miny"));
    struct Row {
        qint64 accid, mth, mtot;
    };
    // The month rows are all read and the query is closed in its own block before any insert into
    // miny runs.
    std::vector<Row> rows;
    {
        QSqlQuery q = open_query(core, QStringLiteral("select * from mthly order by accid, mth"));
        while (q.next())
            rows.push_back({field_int64(q, QStringLiteral("accid")), field_int64(q, QStringLiteral("mth")),
                            field_int64(q, QStringLiteral("mtot"))});
    }
    for (const Row& r : rows) {
        qint64 yr = r.mth;
        // Each month row is written under the twelve keys from its own month onward, so the 'Y'
        // row for a given key sums that month and the eleven before it.
        for (int i = 0; i < 12; ++i) {
            exec_sql(core, QStringLiteral("INSERT INTO miny ( accid , yr , mth , mtot ) VALUES (") +
                               QString::number(r.accid) + QStringLiteral(", ") + QString::number(yr) +
                               QStringLiteral(", ") + QString::number(r.mth) + QStringLiteral(", ") +
                               QString::number(r.mtot) + QStringLiteral(")"));
            // one month on: the month part past 12 is January of the next year
            yr += 1;
            // Example: 202412 steps to 202413, whose month part 13 exceeds 12, so it becomes
            // (202413 - 1) / 100 * 100 + 101 = 202501.
            if (yr % 100 > 12) yr = (yr - 1) / 100 * 100 + 101;
        }
    }
    exec_sql(core, QStringLiteral("INSERT INTO mthly ( accid , mth , mory, mtot ) SELECT m.accid, m.yr, 'Y', "
                                  "sum(m.mtot) from miny m GROUP BY m.accid, m.yr"));
    // Both the 'M' and the 'Y' rows reach mthlyf here, so the group rows made next come in both
    // kinds.
    exec_sql(core, QStringLiteral("INSERT INTO mthlyf ( grpid , mth , mory, mtot ) SELECT a.grpid, m.mth, m.mory, "
                                  "m.mtot FROM accingrp a INNER JOIN mthly m ON m.accid=a.accid"));
    // Group totals go into mthly with the group id in the accid column, next to the account rows.
    exec_sql(core, QStringLiteral("INSERT INTO mthly ( accid, mth, mory, mtot ) SELECT f.grpid, f.mth, f.mory, "
                                  "sum(f.mtot) FROM mthlyf f GROUP BY f.grpid, f.mth, f.mory "));
}

QStringList mthly_rows(Core& core) {
    QStringList out;
    // The sort uses all four key columns, so the list order is the same on every run and two
    // builds can be compared line by line.
    QSqlQuery q = open_query(core, QStringLiteral("select accid, mth, mory, mtot, ytot from mthly "
                                                  "order by accid, mory, mth, mtot"));
    while (q.next()) {
        QStringList r;
        // Each of the five columns is read by position; a null becomes the word "null" so that it
        // differs from an empty text.
        for (int i = 0; i < 5; ++i) r << (q.value(i).isNull() ? QStringLiteral("null") : q.value(i).toString());
        out << r.join(QLatin1Char('|'));
    }
    return out;
}

}  // namespace testing_support
