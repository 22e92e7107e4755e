#include "core/balances/kept_sums.h"

#include <QSet>
#include <QSqlQuery>
#include <algorithm>

#include "core/balances/kept_tables.h"
#include "core/db/sql.h"

namespace mintor {

namespace {

const char* kSumColumns = "np, pa, pv, nr, ra, rv, nt, ta, tv";

// The sums of the postings p of each kind, as the tables keep them: a posting without an
// amount or value counts as 0.
QString kind_sums() {
    QStringList cols;
    const std::pair<const char*, const char*> kinds[] = {
        {"np", "p.txntype = 'P'"}, {"nr", "p.txntype = 'R'"}, {"nt", "p.txntype in ('C', 'F')"}};
    for (const auto& [n, test] : kinds) {
        const QString t = QLatin1String(test);
        const QChar k = QLatin1Char(n[1]);
        cols << QStringLiteral("cast(sum(iif(%1, 1, 0)) as bigint) as n%2").arg(t).arg(k)
             << QStringLiteral("cast(coalesce(sum(iif(%1, p.amt, 0)), 0) as bigint) as %2a").arg(t).arg(k)
             << QStringLiteral("cast(coalesce(sum(iif(%1, p.val, 0)), 0) as bigint) as %2v").arg(t).arg(k);
    }
    return cols.join(QStringLiteral(", "));
}

QString dates_of_postings() {
    return QStringLiteral("min(iif(p.pstgdate > 0, p.pstgdate, null)) as fd, max(iif(p.pstgdate > 0, p.pstgdate, null)) as ld");
}

// The posting dates of the month keys lo .. hi (inclusive) as a condition on p.pstgdate.
QString dates_of_keys(qint64 lo, qint64 hi) {
    QString c = QStringLiteral("p.pstgdate < %1").arg((hi + 1) * 100);
    if (lo > 0) c = QStringLiteral("p.pstgdate >= %1 and ").arg(lo * 100) + c;
    return c;
}

// The month after key k that a real date can have (December is followed by January).
qint64 next_real_month(qint64 k) { return k % 100 >= 12 ? (k / 100 + 1) * 100 + 1 : k + 1; }

// A count of months that puts the keys of one year past December level with the next year's
// first: the difference of two is the number of real months between them.
qint64 month_index(qint64 k) { return (k / 100) * 13 + std::min<qint64>(k % 100, 13); }

QList<qint64> stored_years(Core& core) {
    QList<qint64> years;
    QSqlQuery q = open_query(core, QStringLiteral("select yr from rbkyear group by yr order by yr"));
    while (q.next()) years << q.value(0).toLongLong();
    return years;
}

// The figures source is a union of pieces, each with its weight into the balance before From
// (f) and into the sums up to To (t): a period sum is then t - f.
class Pieces {
public:
    Pieces(QList<qint64> years) : years_(std::move(years)) {}

    // Everything before threshold date d (postings dated below d).
    void before(qint64 d, int f, int t) {
        const qint64 k = month_key(int(std::clamp<qint64>(d, -2147483647, 2147483647)));
        const qint64 day = d - k * 100;
        if (k == 0 || day <= 16) {
            base(k, f, t);
            postings(k == 0 ? 0 : k * 100, k == 0, d, f, t);
        } else {
            base(k + 1, f, t);
            postings(d, false, (k + 1) * 100, -f, -t);
        }
    }
    // The first and last posting date of everything kept.
    void all_dates() {
        if (years_.isEmpty()) {
            parts_ << QStringLiteral("select objid, ccy, 0 as f, 0 as t, %1, fd, ld from rbkmonth").arg(zeros());
            return;
        }
        const qint64 y = years_.last();
        parts_ << QStringLiteral("select objid, ccy, 0 as f, 0 as t, %1, fd, ld from rbkyear where yr = %2").arg(zeros()).arg(y)
               << QStringLiteral("select objid, ccy, 0, 0, %1, fd, ld from rbkmonth where mon >= %2").arg(zeros()).arg(y * 100);
    }
    QString sql() const {
        return QStringLiteral(
                   "select g.objid, g.ccy, sum(g.f * (g.np + g.nr + g.nt)) as n_pre, sum(g.f * (g.pa + g.ra + g.ta)) as pre_a, "
                   "sum(g.f * (g.pv + g.rv + g.tv)) as pre_v, sum((g.t - g.f) * g.np) as n_pay, sum((g.t - g.f) * g.pa) as pay_a, "
                   "sum((g.t - g.f) * g.pv) as pay_v, sum((g.t - g.f) * g.nr) as n_rcp, sum((g.t - g.f) * g.ra) as rcp_a, "
                   "sum((g.t - g.f) * g.rv) as rcp_v, sum((g.t - g.f) * g.nt) as n_tfr, sum((g.t - g.f) * g.ta) as tfr_a, "
                   "sum((g.t - g.f) * g.tv) as tfr_v, min(g.fd) as first_d, max(g.ld) as last_d from (") +
               parts_.join(QStringLiteral(" union all ")) + QStringLiteral(") g group by g.objid, g.ccy");
    }

private:
    static QString zeros() {
        QStringList z;
        for (const QString& c : QString::fromLatin1(kSumColumns).split(QStringLiteral(", ")))
            z << QStringLiteral("cast(0 as bigint) as ") + c;
        return z.join(QStringLiteral(", "));
    }
    // Kept rows of a table, weighted.
    void kept(const QString& table, const QString& where, int f, int t) {
        QString cols;
        for (const QString& c : QString::fromLatin1(kSumColumns).split(QStringLiteral(", ")))
            cols += QStringLiteral(", cast(%1 as bigint) as %1").arg(c);
        parts_ << QStringLiteral("select objid, ccy, cast(%1 as integer) as f, cast(%2 as integer) as t%3, "
                                 "cast(null as integer) as fd, cast(null as integer) as ld from %4 where %5")
                      .arg(f)
                      .arg(t)
                      .arg(cols, table, where);
    }
    // Every month key below k: the yearly total at or below k with the months from it up to k,
    // or the yearly total above k less the months from k up to it, whichever reads fewer months.
    void base(qint64 k, int f, int t) {
        if (k <= 0) return;  // no key is below 0
        qint64 down = -1, up = -1;
        for (qint64 y : years_) {
            if (y * 100 <= k) down = y;
            if (y * 100 >= k && up < 0) up = y;
        }
        if (up >= 0 && (down < 0 || month_index(up * 100) - month_index(k) < month_index(k) - month_index(down * 100))) {
            kept(QStringLiteral("rbkyear"), QStringLiteral("yr = %1").arg(up), f, t);
            if (up * 100 > k)
                kept(QStringLiteral("rbkmonth"), QStringLiteral("mon >= %1 and mon < %2").arg(k).arg(up * 100), -f, -t);
            return;
        }
        if (down >= 0) kept(QStringLiteral("rbkyear"), QStringLiteral("yr = %1").arg(down), f, t);
        if (k > 0 && (down < 0 || k > down * 100))
            kept(QStringLiteral("rbkmonth"),
                 QStringLiteral("mon >= %1 and mon < %2").arg(down < 0 ? 0 : down * 100).arg(k), f, t);
    }
    // The postings dated lo (or any date below hi when open_below) up to hi, weighted.
    void postings(qint64 lo, bool open_below, qint64 hi, int f, int t) {
        if (!open_below && lo >= hi) return;
        QString where = QStringLiteral("p.pstgdate < %1").arg(hi);
        if (!open_below) where = QStringLiteral("p.pstgdate >= %1 and ").arg(lo) + where;
        parts_ << QStringLiteral("select p.objid, p.ccy, cast(%1 as integer) as f, cast(%2 as integer) as t, %3, "
                                 "cast(null as integer) as fd, cast(null as integer) as ld from pstg p where %4 "
                                 "group by p.objid, p.ccy")
                      .arg(f)
                      .arg(t)
                      .arg(kind_sums(), where);
    }

    QList<qint64> years_;
    QStringList parts_;
};

}  // namespace

KeptUpdate bring_kept_sums_up_to_date(Core& core) {
    KeptUpdate done;
    QSet<qint64> months, txs;
    {
        QSqlQuery q = open_query(core, QStringLiteral("select mon, tx from rbkstale"));
        while (q.next()) {
            months.insert(q.value(0).toLongLong());
            txs.insert(q.value(1).toLongLong());
            ++done.marks;
        }
    }
    if (done.marks == 0) return done;
    const bool all = months.contains(-1);
    const QString insert_months = QStringLiteral("insert into rbkmonth (mon, objid, ccy, %1, fd, ld) select ")
                                      .arg(QLatin1String(kSumColumns)) +
                                  month_key_sql(QStringLiteral("p.pstgdate")) + QStringLiteral(", p.objid, p.ccy, ") +
                                  kind_sums() + QStringLiteral(", ") + dates_of_postings() + QStringLiteral(" from pstg p where ");
    qint64 lowest_year = -1;
    if (all) {
        exec_sql(core, QStringLiteral("delete from rbkmonth"));
        exec_sql(core, insert_months + QStringLiteral("p.pstgdate is not null group by 1, 2, 3"));
        exec_sql(core, QStringLiteral("delete from rbkyear"));
        done.months = -1;
    } else {
        QList<qint64> sorted(months.begin(), months.end());
        std::sort(sorted.begin(), sorted.end());
        lowest_year = sorted.first() / 100;
        done.months = int(sorted.size());
        // runs of months with no real month between them, each summed by one statement
        for (int i = 0; i < sorted.size();) {
            int j = i;
            while (j + 1 < sorted.size() && sorted[j + 1] <= next_real_month(sorted[j])) ++j;
            const qint64 lo = sorted[i], hi = sorted[j];
            exec_sql(core, QStringLiteral("delete from rbkmonth where mon >= %1 and mon <= %2").arg(lo).arg(hi));
            exec_sql(core, insert_months + dates_of_keys(lo, hi) + QStringLiteral(" group by 1, 2, 3"));
            i = j + 1;
        }
        // a yearly total covers the months below it: those from the lowest stale year on change
        exec_sql(core, QStringLiteral("delete from rbkyear where yr > %1").arg(lowest_year));
    }

    // the yearly totals from the lowest stale year on, each from the total before it and the
    // months between: one after a year whose months (with those of the years since the last
    // total) hold at least a sixteenth as many rows as that total, so that a run of years with
    // few postings (far-off repeater instances, odd dates) shares one total instead of each
    // repeating every object's row
    qint64 prev = -1, prev_rows = 0;
    if (!all) {
        prev = query_int64(core, QStringLiteral("select coalesce(max(yr), -1) from rbkyear where yr <= %1").arg(lowest_year), -1);
        if (prev >= 0) prev_rows = query_int64(core, QStringLiteral("select count(*) from rbkyear where yr = %1").arg(prev));
    }
    QList<QPair<qint64, qint64>> years;  // year, its month rows
    {
        QSqlQuery q = open_query(core, QStringLiteral("select mon / 100, count(*) from rbkmonth where mon >= %1 group by 1 order by 1")
                                           .arg(all ? 0 : lowest_year * 100));
        while (q.next()) years << qMakePair(q.value(0).toLongLong(), q.value(1).toLongLong());
    }
    const QString cols = QLatin1String(kSumColumns);
    qint64 since = 0;
    for (const auto& [y, rows] : years) {
        since += rows;
        if (prev >= 0 && since * 16 < prev_rows) continue;
        QString sources = QStringLiteral("select objid, ccy, %1, fd, ld from rbkmonth where mon < %2").arg(cols).arg((y + 1) * 100);
        if (prev >= 0)
            sources = QStringLiteral("select objid, ccy, %1, fd, ld from rbkyear where yr = %2 union all ").arg(cols).arg(prev) +
                      sources + QStringLiteral(" and mon >= %1").arg(prev * 100);
        prev_rows = exec_sql(core, QStringLiteral("insert into rbkyear (yr, objid, ccy, %1, fd, ld) select %2, objid, ccy, "
                                                  "sum(np), sum(pa), sum(pv), sum(nr), sum(ra), sum(rv), sum(nt), sum(ta), "
                                                  "sum(tv), min(fd), max(ld) from (%3) s group by objid, ccy")
                                       .arg(cols)
                                       .arg(y + 1)
                                       .arg(sources));
        prev = y + 1;
        since = 0;
        ++done.years;
    }

    // the marks read: a transaction's marks are all seen or none, so whole transactions go
    QList<qint64> tx_list(txs.begin(), txs.end());
    for (int i = 0; i < tx_list.size(); i += 200) {
        QStringList ids;
        for (int j = i; j < std::min<int>(i + 200, int(tx_list.size())); ++j) ids << QString::number(tx_list[j]);
        exec_sql(core, QStringLiteral("delete from rbkstale where tx in (") + ids.join(QStringLiteral(", ")) +
                           QStringLiteral(")"));
    }
    return done;
}

namespace {

// The rows of groups g (src 1: the side checked, 2: what it must equal) whose sums or dates
// differ, or which the checked side has not exactly once.
QString differing_groups(const QString& key_columns) {
    QStringList tests{QStringLiteral("sum(iif(g.src = 1, 1, 0)) <> 1")};
    for (const QString& c : QString::fromLatin1(kSumColumns).split(QStringLiteral(", ")))
        tests << QStringLiteral("sum(iif(g.src = 1, g.%1, -g.%1)) <> 0").arg(c);
    tests << QStringLiteral("min(iif(g.src = 1, g.fd, null)) is distinct from min(iif(g.src = 2, g.fd, null))")
          << QStringLiteral("max(iif(g.src = 1, g.ld, null)) is distinct from max(iif(g.src = 2, g.ld, null))");
    return QStringLiteral(" group by ") + key_columns + QStringLiteral(" having ") + tests.join(QStringLiteral(" or "));
}

}  // namespace

KeptDifferences kept_sums_differences(Core& core) {
    KeptDifferences d;
    QSet<qint64> stale;
    {
        QSqlQuery q = open_query(core, QStringLiteral("select distinct mon from rbkstale"));
        while (q.next()) stale.insert(q.value(0).toLongLong());
    }
    if (stale.contains(-1)) {
        d.all_stale = true;
        return d;
    }
    const qint64 lowest_stale = stale.isEmpty() ? -1 : *std::min_element(stale.begin(), stale.end());
    const QString cols = QLatin1String(kSumColumns);
    // every month summed from its postings (src 1) against the kept month (src 2)
    {
        const QString sql =
            QStringLiteral("select distinct x.mon from (select g.mon from (select ") + month_key_sql(QStringLiteral("p.pstgdate")) +
            QStringLiteral(" as mon, p.objid, p.ccy, 2 as src, ") + kind_sums() + QStringLiteral(", ") + dates_of_postings() +
            QStringLiteral(" from pstg p where p.pstgdate is not null group by 1, 2, 3 union all select mon, objid, ccy, 1, ") +
            cols + QStringLiteral(", fd, ld from rbkmonth) g") + differing_groups(QStringLiteral("g.mon, g.objid, g.ccy")) +
            QStringLiteral(") x order by 1");
        QSqlQuery q = open_query(core, sql);
        while (q.next())
            if (!stale.contains(q.value(0).toLongLong())) d.months << q.value(0).toInt();
    }
    // every yearly total (src 1) against the one before it and the months between (src 2)
    QList<qint64> years = stored_years(core);
    for (int i = 0; i < years.size(); ++i) {
        const qint64 y = years[i];
        if (lowest_stale >= 0 && y > lowest_stale / 100) break;
        QString sources = QStringLiteral("select objid, ccy, 1 as src, %1, fd, ld from rbkyear where yr = %2 union all "
                                         "select objid, ccy, 2, %1, fd, ld from rbkmonth where mon < %3")
                              .arg(cols)
                              .arg(y)
                              .arg(y * 100);
        if (i > 0)
            sources += QStringLiteral(" and mon >= %1 union all select objid, ccy, 2, %2, fd, ld from rbkyear where yr = %3")
                           .arg(years[i - 1] * 100)
                           .arg(cols)
                           .arg(years[i - 1]);
        if (query_int64(core, QStringLiteral("select count(*) from (select g.objid from (") + sources + QStringLiteral(") g") +
                                  differing_groups(QStringLiteral("g.objid, g.ccy")) + QStringLiteral(")")) > 0)
            d.years << int(y);
    }
    return d;
}

QString kept_per_object_sql(Core& core, int from, int to) {
    Pieces pieces(stored_years(core));
    pieces.before(from, 1, 0);
    pieces.before(qint64(to) + 1, 0, 1);
    pieces.all_dates();
    return pieces.sql();
}

}  // namespace mintor
