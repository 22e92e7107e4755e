// mintor-cli rebalance and balances: the period figures from the command line.
#include <QElapsedTimer>
#include <QSqlQuery>
#include <cstdio>

#include "cli/commands.h"
#include "cli/print.h"
#include "core/balances/rebalance.h"
#include "core/db/runstate.h"
#include "core/db/sql.h"
#include "qwellib/amounts.h"
#include "qwellib/text.h"

namespace mintor_cli {

using namespace mintor;

namespace {

// Sets the period from --from / --to; false (after a message) when a date is not a real date.
bool period_from_options(Core& core, const Options& o) {
    // Both ends start from the ledger's current period, so an option that is left out keeps that
    // end unchanged; for example, giving only --to keeps core.run.from as the start.
    qwel::Date from = core.run.from, to = core.run.to;
    const QString f = o.value(QStringLiteral("from")), t = o.value(QStringLiteral("to"));
    // o.flag tells whether the option was given at all. A given value that does not parse stops
    // the command before the period is touched.
    if (o.flag(QStringLiteral("from")) && !qwel::parse_user_date(f, from)) {
        err(QStringLiteral("--from: not a date (yyyy-mm-dd): ") + f);
        return false;
    }
    if (o.flag(QStringLiteral("to")) && !qwel::parse_user_date(t, to)) {
        err(QStringLiteral("--to: not a date (yyyy-mm-dd): ") + t);
        return false;
    }
    // The ends are compared as the integers from date_to_int, so equal ends pass as a one-day
    // period and only a start after the end is refused.
    if (qwel::date_to_int(from) > qwel::date_to_int(to)) {
        err(QStringLiteral("the period starts after it ends"));
        return false;
    }
    // Only a changed period is stored and marks a rebalance as needed. Giving the same dates again
    // leaves the rebalance-needed state as it was.
    if (!(from == core.run.from && to == core.run.to)) {
        set_period(core, from, to);
        set_rebalance_needed(core, true);
    }
    return true;
}

}  // namespace

// Exit codes are 2 for a usage or date error and 1 when rebalance reports failure. When the
// session cannot be opened, its own exit code is returned.
int cmd_rebalance(const Options& o) {
    if (o.args.size() != 1) {
        err(QStringLiteral("usage: mintor-cli rebalance PATH [--from yyyy-mm-dd] [--to yyyy-mm-dd] [--full] [--yes]"));
        return 2;
    }
    Session s = open_session(o, o.args[0]);
    if (!s.core) return s.exit_code;
    Core& core = *s.core;
    int rc = 0;
    // The period is set before the timer starts, so only the rebalance call is timed. A date error
    // still falls through to close_session below.
    if (!period_from_options(core, o)) {
        rc = 2;
    } else {
        QElapsedTimer clock;
        clock.start();
        // --full: one pass over every posting, the kept brought-forward sums neither read nor changed
        bool ok = rebalance(core, o.flag(QStringLiteral("full")) ? RebalanceSource::AllPostings : RebalanceSource::KeptSums);
        // total is measured around the whole rebalance call, separately from the per-step figures
        // printed next.
        qint64 total = clock.elapsed();
        // Each step's milliseconds are printed right-aligned in 7 columns before its name, one
        // line per step, in the order last_rebalance_timings returns them.
        for (const auto& [step, ms] : last_rebalance_timings())
            out(QStringLiteral("%1 ms  %2").arg(ms, 7).arg(step));
        // The period printed is core.run's after any change made by period_from_options.
        out(QStringLiteral("%1 ms  rebalance %2 to %3: %4")
                .arg(total, 7)
                .arg(qwel::format_date(core.run.from), qwel::format_date(core.run.to),
                     ok ? QStringLiteral("done") : QStringLiteral("not done")));
        rc = ok ? 0 : 1;
    }
    // The session is closed on both paths, including after a date error.
    close_session(s);
    return rc;
}

// Usage and --type errors return 2 before the ledger is opened; a database error returns 1.
int cmd_balances(const Options& o) {
    if (o.args.size() != 1) {
        err(QStringLiteral("usage: mintor-cli balances PATH [--type 1|4|6] [--values] [--csv]"));
        return 2;
    }
    // --type chooses a list of type2 values that is spliced into the SQL in-list. For example,
    // --type 4 gives "a.type2 in (4,9)", and no --type takes all seven values.
    QString type = o.value(QStringLiteral("type"));
    QString types;
    if (type.isEmpty()) types = QStringLiteral("1,3,4,6,8,9,10");
    else if (type == QLatin1String("1")) types = QStringLiteral("1,8");
    else if (type == QLatin1String("4")) types = QStringLiteral("4,9");
    else if (type == QLatin1String("6")) types = QStringLiteral("3,6,10");
    else {
        // Any other --type value is refused here, before the session is opened.
        err(QStringLiteral("--type must be 1 (external accounts), 4 (counterparties) or 6 (internal accounts)"));
        return 2;
    }
    Session s = open_session(o, o.args[0]);
    if (!s.core) return s.exit_code;
    Core& core = *s.core;
    // first, as the main form's " Rebalance needed": the figures below are not of this period's ledger
    if (core.run.rebal_needed)
        out(QStringLiteral("Rebalance needed: these are the figures of an earlier rebalance, possibly of another "
                           "period"));
    const bool csv = o.flag(QStringLiteral("csv"));
    // kind selects the movtg rows by amtval: 'V' with --values, 'A' otherwise. It is always one of
    // these two literals.
    const QString kind = o.flag(QStringLiteral("values")) ? QStringLiteral("V") : QStringLiteral("A");
    int rc = 0;
    try {
        // Column 0 is the path, 1 the name, 2 the currency, and 3 to 7 the five figures in the
        // header's order; the loop below depends on these positions. Rows are sorted
        // case-insensitively by path and name, then by currency, so one account's currencies come
        // out next to each other.
        QSqlQuery q = open_query(
            core, QStringLiteral("select a.path, a.name, g.ccy, g.pdbfd, g.pdpayts, g.pdrcpts, g.pdtfrs, g.pdcfd "
                                 "from movtg g join account a on a.id = g.accid where g.amtval = '") +
                      kind + QStringLiteral("' and a.type2 in (") + types +
                      QStringLiteral(") order by lower(a.path || ' ' || a.name), g.ccy"));
        // The header is row 0, so it goes through the same width measuring and CSV quoting as the
        // data rows.
        QList<QStringList> rows;
        rows.append({QStringLiteral("account"), QStringLiteral("ccy"), QStringLiteral("b/fd"), QStringLiteral("payments"),
                     QStringLiteral("receipts"), QStringLiteral("transfers"), QStringLiteral("c/fd")});
        while (q.next()) {
            // Trimmed so that an empty path or name leaves no stray space at either end.
            QString name = (q.value(0).toString() + QStringLiteral(" ") + q.value(1).toString()).trimmed();
            QStringList r{name, q.value(2).toString().trimmed()};
            // Indexes 3 to 7 inclusive give the five amounts, read as integers and formatted by
            // format_amount.
            for (int i = 3; i <= 7; ++i) r << qwel::format_amount(q.value(i).toLongLong());
            rows.append(r);
        }
        // The period line comes before the rows in both modes, including CSV.
        out(QStringLiteral("period ") + qwel::format_date(core.run.from) + QStringLiteral(" to ") +
            qwel::format_date(core.run.to));
        if (csv) {
            for (const auto& r : rows) {
                QStringList cells;
                // Inner double quotes are doubled first, so a"b becomes a""b. c is const, so a
                // copy is made for replace, which changes its string in place.
                for (const auto& c : r) cells << qwel::dquote(QString(c).replace(QLatin1Char('"'), QStringLiteral("\"\"")));
                out(cells.join(QLatin1Char(',')));
            }
        } else {
            // Each width is the longest cell in its column over all rows, header included. For
            // example, a column holding "b/fd" (4) and an 8-character amount gets width 8.
            QList<int> width(7, 0);
            for (const auto& r : rows)
                for (int i = 0; i < 7; ++i) width[i] = std::max(width[i], int(r[i].size()));
            for (const auto& r : rows) {
                // The two text columns are left-aligned and the five amounts right-aligned, with
                // two spaces between columns.
                QString line = r[0].leftJustified(width[0]) + QStringLiteral("  ") + r[1].leftJustified(width[1]);
                for (int i = 2; i < 7; ++i) line += QStringLiteral("  ") + r[i].rightJustified(width[i]);
                out(line);
            }
        }
    } catch (const DbError& e) {
        err(e.report());
        rc = 1;
    }
    close_session(s);
    return rc;
}

}  // namespace mintor_cli
