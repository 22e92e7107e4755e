// mintor-cli accounts: an account list as its window shows it (name, status, period figures
// under the filter), how long it took to load, the name seek, and the two account searches.
#include <QElapsedTimer>
#include <cstdio>

#include "cli/commands.h"
#include "cli/print.h"
#include "core/accounts/acc_defaults.h"
#include "core/accounts/acc_text_search.h"
#include "core/accounts/acclist.h"
#include "core/accounts/find_acc.h"
#include "core/db/sql.h"
#include "core/db/transactions.h"
#include "qwellib/amounts.h"
#include "qwellib/text.h"

namespace mintor_cli {

using namespace mintor;

namespace {

// Printed on standard error, with exit code 2, for a wrong argument count; the --type values are
// the ones the check at --type accepts.
const char* kUsage =
    "usage: mintor-cli accounts PATH [--type 1|3|4|6] [--filter favorites|recent|dormant|closed|unused|all] "
    "[--ccy CCY] [--seek TEXT] [--rows N] [--find TEXT [--contains]] [--search TEXT] [--yes]";

// Nanoseconds to seconds with four decimals, e.g. 1234567 ns gives "0.0012 s".
QString seconds(qint64 ns) { return QString::number(ns / 1e9, 'f', 4) + QStringLiteral(" s"); }

// Matches case-insensitively against the table; on no match f is left unchanged and false tells
// the caller to reject the option.
bool parse_filter(const QString& text, AccFilter& f) {
    const QString t = text.toLower();
    const std::pair<const char*, AccFilter> names[] = {
        {"favorites", AccFilter::Favorites}, {"recent", AccFilter::Recent}, {"dormant", AccFilter::Dormant},
        {"closed", AccFilter::Closed},       {"unused", AccFilter::Unused}, {"all", AccFilter::All}};
    for (auto [name, filter] : names)
        if (t == QLatin1String(name)) {
            f = filter;
            return true;
        }
    return false;
}

// The name is padded to 40 and the status to 8 (leftJustified never truncates, so a longer name
// pushes the later columns right). The period and balance columns are added only for rows with
// figures. Trailing padding is chopped so that a row without figures does not end in spaces.
QString row_line(const AccListRow& r, int dormant_date) {
    QString line = r.name.leftJustified(40) + QStringLiteral("  ") + acc_row_status(r, dormant_date).leftJustified(8);
    if (r.has_figures)
        line += QStringLiteral("  ") + qwel::format_amount(r.period_net).rightJustified(16) + QStringLiteral("  ") +
                qwel::format_amount(r.balance).rightJustified(16);
    while (line.endsWith(QLatin1Char(' '))) line.chop(1);
    return line;
}

}  // namespace

// Exit codes: 2 for bad arguments, the session's own code when the ledger does not open, 1 on a
// database error, 0 otherwise.
int cmd_accounts(const Options& o) {
    if (o.args.size() != 1) {
        err(QString::fromLatin1(kUsage));
        return 2;
    }
    bool ok = true;
    // Without --type, ok stays true and the type is 1; a non-number sets ok false, and a type
    // whose list code is 0 is rejected too.
    const int type = o.flag(QStringLiteral("type")) ? o.value(QStringLiteral("type")).toInt(&ok) : 1;
    if (!ok || acc_list_code(type) == 0) {
        err(QStringLiteral("--type must be 1 (external accounts), 3 or 6 (internal accounts) or 4 (counterparties)"));
        return 2;
    }
    // -1 means no limit; 0 is allowed and prints only the caption and heading.
    int max_rows = -1;
    if (o.flag(QStringLiteral("rows"))) {
        max_rows = o.value(QStringLiteral("rows")).toInt(&ok);
        if (!ok || max_rows < 0) {
            err(QStringLiteral("--rows must be a number"));
            return 2;
        }
    }
    // Recent is used only when --filter is given but not parsed; when --filter is absent, the
    // ledger's start filter for the list is used instead.
    AccFilter filter = AccFilter::Recent;
    const bool filter_given = o.flag(QStringLiteral("filter"));
    if (filter_given && !parse_filter(o.value(QStringLiteral("filter")), filter)) {
        err(QStringLiteral("--filter must be favorites, recent, dormant, closed, unused or all"));
        return 2;
    }
    // The ledger is opened only after every option has been checked, so a usage error never opens
    // it.
    Session s = open_session(o, o.args[0]);
    if (!s.core) return s.exit_code;
    Core& core = *s.core;
    // The currency is changed before the list is made and loaded.
    if (o.flag(QStringLiteral("ccy"))) core.run.bals_ccy = o.value(QStringLiteral("ccy")).toUpper();
    int rc = 0;
    try {
        AccList list(core, acc_list_code(type));
        list.set_cur_type(type);
        list.set_filter(filter_given ? filter : start_filter(core, list.list_code()));
        // Only load() is timed, not the list's construction or printing.
        QElapsedTimer clock;
        clock.start();
        list.load();
        const qint64 load_ns = clock.nsecsElapsed();

        out(list.caption() + QStringLiteral("  [") + acc_filter_name(list.filter()) + QStringLiteral("]  ") +
            list.counter_text());
        // The heading uses the same widths as row_line: 40, 8, 16, 16.
        out(QStringLiteral("Account name").leftJustified(40) + QStringLiteral("  ") + QStringLiteral("Status  ") +
            QStringLiteral("  ") + (QStringLiteral("Period ") + list.ccy()).rightJustified(16) + QStringLiteral("  ") +
            (QStringLiteral("Balance ") + list.ccy()).rightJustified(16));
        int printed = 0;
        for (const AccListRow& r : list.rows()) {
            // --rows limits only what is printed; the timing line still counts every loaded row.
            if (max_rows >= 0 && printed >= max_rows) break;
            out(row_line(r, core.run.dormant_date));
            ++printed;
        }
        QString timing = QStringLiteral("loaded %1 rows in %2").arg(list.rows().size()).arg(seconds(load_ns));

        if (o.flag(QStringLiteral("seek"))) {
            const QString text = o.value(QStringLiteral("seek"));
            clock.restart();
            const AccSeek at = list.seek(text);
            const qint64 seek_ns = clock.nsecsElapsed();
            clock.restart();
            const AccSeek wide = list.widen_seek(text);
            const qint64 widen_ns = clock.nsecsElapsed();
            auto where = [&](const AccSeek& k) {
                // A row index outside the loaded rows prints "no row" instead of indexing past the
                // vector.
                const AccListRow* r = k.row >= 0 && k.row < int(list.rows().size()) ? &list.rows()[size_t(k.row)] : nullptr;
                return (k.found ? QStringLiteral("found ") : QStringLiteral("not found, at ")) +
                       (r ? qwel::dquote(r->name) : QStringLiteral("no row"));
            };
            out(QStringLiteral("seek ") + qwel::dquote(text) + QStringLiteral(": ") + where(at));
            // The filter name is read from the list again after the widening seek, so it shows
            // whatever filter the list holds then.
            out(QStringLiteral("widening seek: ") + where(wide) + QStringLiteral(" [") + acc_filter_name(list.filter()) +
                QStringLiteral("]"));
            timing += QStringLiteral("; seek %1; widening seek %2").arg(seconds(seek_ns), seconds(widen_ns));
        }
        if (o.flag(QStringLiteral("find"))) {
            const QString text = o.value(QStringLiteral("find"));
            clock.restart();
            const FindAccResult f = find_acc_search(core, type, text, o.flag(QStringLiteral("contains")));
            const qint64 find_ns = clock.nsecsElapsed();
            // The three result tabs are printed in this order, each with its count and then its
            // items.
            const char* tabs[3] = {"Actives", "Dormants", "Closed"};
            for (int i = 0; i < 3; ++i) {
                out(QString::fromLatin1(tabs[i]) + QStringLiteral(" - ") + QString::number(f.tabs[i].size()));
                for (const FindAccItem& it : f.tabs[i]) out(QStringLiteral("  ") + it.text);
            }
            timing += QStringLiteral("; find-account search %1").arg(seconds(find_ns));
        }
        if (o.flag(QStringLiteral("search"))) {
            const QString text = o.value(QStringLiteral("search"));
            clock.restart();
            const std::vector<AccSearchRow> rows = acc_text_search(core, type, text);
            const qint64 search_ns = clock.nsecsElapsed();
            out(acc_search_caption(type, text, int(rows.size())));
            for (const AccSearchRow& r : rows)
                out(QStringLiteral("  ") + r.name.leftJustified(40) + QStringLiteral("  ") +
                    acc_search_group_text(r).leftJustified(5) + QStringLiteral("  ") +
                    acc_search_date_text(r.firstpstgdate).leftJustified(12) + QStringLiteral("  ") +
                    acc_search_date_text(r.lastpstgdate));
            timing += QStringLiteral("; name/notes search %1").arg(seconds(search_ns));
        }
        // Timings go to standard error, keeping standard output to the listing itself.
        err(timing);
        // Reached only when nothing threw; after a database error the work is not committed, but
        // the session is still closed.
        commit_work(core);
    } catch (const DbError& e) {
        err(e.report());
        rc = 1;
    }
    close_session(s);
    return rc;
}

}  // namespace mintor_cli
