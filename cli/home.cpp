// mintor-cli home: the main form's home view as text (the external accounts by group with
// their balance today and its value in the base currency, the net worth, what falls due in
// the next 14 days) and how long reading it took, on stderr (--times N reads it N times).
#include <QElapsedTimer>
#include <cstdio>

#include "cli/commands.h"
#include "cli/print.h"
#include "core/balances/home_figures.h"
#include "core/db/sql.h"
#include "core/store/txntypes.h"
#include "qwellib/amounts.h"
#include "qwellib/text.h"

namespace mintor_cli {

using namespace mintor;

namespace {

// The usage text, passed to err when the arguments are wrong.
const char* kUsage = "usage: mintor-cli home PATH [--today yyyy-mm-dd] [--times N] [--yes]";

// Every amount takes 16 columns, right-aligned, so figures of different lengths end in the same
// place on each kind of line.
QString amount(qint64 v) { return qwel::format_amount(v).rightJustified(16); }

}  // namespace

// Exit codes are 2 for a usage or option error, 1 for a database error and 0 otherwise. When the
// session cannot be opened, its own exit code is returned.
int cmd_home(const Options& o) {
    if (o.args.size() != 1) {
        err(QString::fromLatin1(kUsage));
        return 2;
    }
    // The figures are read as of today unless --today gives another day.
    qwel::Date day = qwel::today();
    if (o.flag(QStringLiteral("today")) && !qwel::parse_user_date(o.value(QStringLiteral("today")), day)) {
        err(QStringLiteral("--today must be a date, yyyy-mm-dd"));
        return 2;
    }
    bool ok = true;
    // Without --times, ok stays true and times is 1. With it, toInt clears ok for text that is not
    // a number.
    const int times = o.flag(QStringLiteral("times")) ? o.value(QStringLiteral("times")).toInt(&ok) : 1;
    // Zero and negative counts are refused along with non-numbers.
    if (!ok || times < 1) {
        err(QStringLiteral("--times must be a number above 0"));
        return 2;
    }
    Session s = open_session(o, o.args[0]);
    if (!s.core) return s.exit_code;
    Core& core = *s.core;
    try {
        // f keeps only the last read; the earlier reads count only for the timings.
        HomeFigures f;
        QStringList each;
        for (int i = 0; i < times; ++i) {
            QElapsedTimer clock;
            clock.start();
            f = read_home_figures(core, day);
            // Nanoseconds become seconds with four decimals; for example, 12345678 ns gives
            // "0.0123 s".
            each << QString::number(clock.nsecsElapsed() / 1e9, 'f', 4) + QStringLiteral(" s");
        }
        // The date shown is f.today as the read returned it.
        out(QStringLiteral("Accounts on ") + qwel::format_date(f.today) +
            (f.stale ? QStringLiteral("  (as at the last rebalance: Rebalance needed)") : QString()));
        for (const HomeGroup& g : f.groups) {
            out(g.caption.leftJustified(44) + QStringLiteral("     ") + amount(g.base_total));
            for (const HomeAccount& a : g.accounts)
                out(QStringLiteral("  ") + a.name.leftJustified(40) + QStringLiteral(" ") + amount(a.balance) +
                    QStringLiteral(" ") + a.ccy + QStringLiteral(" ") +
                    (a.base ? amount(*a.base) : QStringLiteral("no rate").rightJustified(16)));
        }
        out(QStringLiteral("Net worth").leftJustified(44) + QStringLiteral("     ") + amount(f.net_worth) +
            QStringLiteral(" ") + f.base_ccy);
        out(QStringLiteral("Due to ") + qwel::format_date(f.due_until) + QStringLiteral(": ") +
            QString::number(f.due.size()));
        for (const DueItem& d : f.due) {
            // Any kind that is neither Instance nor Scheduled is printed as a reminder.
            const QString kind = d.kind == DueKind::Instance    ? QStringLiteral("instance")
                                 : d.kind == DueKind::Scheduled ? QStringLiteral("to come")
                                                                : QStringLiteral("reminder");
            // The item's text is shown when it has one, otherwise its counterparty. An amount of 0
            // leaves both the amount and the currency off the line.
            out(QStringLiteral("  ") + qwel::format_date(d.date) + QStringLiteral("  ") + kind.leftJustified(9) +
                (d.text.isEmpty() ? d.counterparty : d.text).leftJustified(30) + QStringLiteral(" ") +
                d.account.leftJustified(24) + (d.amt != 0 ? amount(d.amt) + QStringLiteral(" ") + d.ccy : QString()));
        }
        // The timings go to stderr, so standard output holds only the figures.
        err(QStringLiteral("read in ") + each.join(QStringLiteral(", ")));
    } catch (const DbError& e) {
        err(e.report());
        return 1;
    }
    return 0;
}

}  // namespace mintor_cli
