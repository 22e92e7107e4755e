// mintor-cli postings: an account's postings list as the window shows it, with its running
// balances in Statement mode, and how long the list took to open.
#include <QElapsedTimer>
#include <cstdio>

#include "cli/commands.h"
#include "cli/print.h"
#include "core/balances/postings_list.h"
#include "core/db/sql.h"
#include "core/db/transactions.h"
#include "core/store/acctypes.h"
#include "qwellib/amounts.h"

namespace mintor_cli {

using namespace mintor;

namespace {

const char* kUsage =
    "usage: mintor-cli postings PATH ACCOUNT-ID [--running] [--when period|period+|all] [--rows N] [--tab] [--totals] "
    "[--yes]";

// Widths of the printed columns (characters), as the window's default widths.
int column_width(PstgCol c) {
    // Only used for padding in line_of: a longer cell is not cut, so it pushes later columns to
    // the right. Batch is one character wide.
    switch (c) {
    case PstgCol::Date: return 10;
    case PstgCol::TxnId: return 8;
    case PstgCol::Instance: return 9;
    case PstgCol::Type: return 10;
    case PstgCol::ChannelRef: return 24;
    case PstgCol::Contra: return 28;
    case PstgCol::Batch: return 1;
    case PstgCol::AmtPlus:
    case PstgCol::AmtMinus:
    case PstgCol::RunningBal: return 16;
    case PstgCol::Reconciled: return 14;
    case PstgCol::Description: return 40;
    case PstgCol::ExtAccount: return 28;
    }
    // Reached only for a value the switch does not name, e.g. one cast from an out-of-range int.
    return 10;
}

// With tab, the cells are joined by tabs and widths are ignored; otherwise each cell is padded to
// its column width, with numbers right-aligned, text left-aligned and two spaces between. cells is
// read by position, so it needs one entry per column: an AmtPlus cell "12.50" becomes 11 spaces
// then "12.50".
QString line_of(const QStringList& cells, const std::vector<PstgCol>& cols, bool tab) {
    if (tab) return cells.join(QLatin1Char('\t'));
    QString line;
    for (size_t i = 0; i < cols.size(); ++i) {
        if (i > 0) line += QStringLiteral("  ");
        const int w = column_width(cols[i]);
        const QString& c = cells[int(i)];
        line += pstg_col_is_number(cols[i]) ? c.rightJustified(w) : c.leftJustified(w);
    }
    while (line.endsWith(QLatin1Char(' '))) line.chop(1);
    return line;
}

}  // namespace

// Returns 2 for bad arguments, 1 when the list cannot open or a DbError is thrown, otherwise 0;
// when the session cannot open, its own exit code.
int cmd_postings(const Options& o) {
    // args[0] is the ledger path and args[1] the account id.
    if (o.args.size() != 2) {
        err(QString::fromLatin1(kUsage));
        return 2;
    }
    bool ok = false;
    const int acc_id = o.args[1].toInt(&ok);
    // 0 is accepted as the diary; a negative or non-numeric id is refused before any session is
    // opened.
    if (!ok || acc_id < 0) {
        err(QStringLiteral("ACCOUNT-ID must be an account id (0 for the diary)"));
        return 2;
    }
    // PeriodPlus is the default, but the diary is switched to All further down when --when is
    // absent.
    PostingsWhen when = PostingsWhen::PeriodPlus;
    const QString w = o.value(QStringLiteral("when"));
    if (w == QLatin1String("period")) when = PostingsWhen::Period;
    else if (w == QLatin1String("all")) when = PostingsWhen::All;
    else if (!w.isEmpty() && w != QLatin1String("period+")) {
        err(QStringLiteral("--when must be period, period+ or all"));
        return 2;
    }
    // -1 means no limit; --rows 0 prints the header line and titles with no rows.
    int max_rows = -1;
    if (o.flag(QStringLiteral("rows"))) {
        max_rows = o.value(QStringLiteral("rows")).toInt(&ok);
        if (!ok || max_rows < 0) {
            err(QStringLiteral("--rows must be a number"));
            return 2;
        }
    }
    const bool tab = o.flag(QStringLiteral("tab"));
    // A failed open has already printed its messages; its exit code is passed on.
    Session s = open_session(o, o.args[0]);
    if (!s.core) return s.exit_code;
    Core& core = *s.core;
    int rc = 0;
    try {
        QElapsedTimer clock;
        clock.start();
        PostingsList list(core);
        // No message of its own here; the session is closed before returning 1 so the database is
        // not left open.
        if (!list.open(acc_id)) {
            close_session(s);
            return 1;
        }
        // Only when --when was not given; an explicit --when period for the diary is kept.
        if (w.isEmpty() && acc_id == 0) when = PostingsWhen::All;
        // The list's options are set before refresh, which builds the rows and totals.
        list.when = when;
        list.running = o.flag(QStringLiteral("running"));
        list.totals_mode = o.flag(QStringLiteral("totals"));
        QElapsedTimer step;
        step.start();
        list.refresh();
        // refreshed_ms covers refresh alone; the outer clock runs from before the list is
        // constructed until after the first fetch.
        const qint64 refreshed_ms = step.elapsed();
        PostingsCursor cursor(list);
        const PostingsView view = list.view();
        const PostingsColumns switches = list.columns();
        std::vector<PstgCol> cols;
        // Columns are kept in enum order, each shown only if the view and the column switches
        // allow it.
        for (int i = 0; i < kPstgColCount; ++i)
            if (pstg_col_visible(PstgCol(i), view, switches)) cols.push_back(PstgCol(i));
        // the first screenful, as the window shows it on opening
        std::vector<PostingRow> rows = cursor.fetch(max_rows >= 0 ? std::min(max_rows, 40) : 40);
        // open_ms stops after the first fetch of at most 40 rows, so printing and later fetches
        // are not in the "opened in" figure.
        const qint64 open_ms = clock.elapsed();

        // The diary has no name, so its header starts with " ( ".
        const QString name = acc_id == 0 ? QString() : list.acc.name;
        const QString type = acc_id == 0 ? acc_type_name(kTypeDiary, true) : acc_type_name(list.acc.type2, true);
        out(name + QStringLiteral(" ( ") + type + QStringLiteral(" )  ") + core.run.bals_ccy + QStringLiteral("  ") +
            QString::number(list.row_count) + QStringLiteral(" items"));
        QStringList titles;
        for (PstgCol c : cols) titles << pstg_col_title(c, view);
        out(line_of(titles, cols, tab));
        // printed counts across every batch, so --rows caps the total, not each batch.
        int printed = 0;
        for (;;) {
            for (const PostingRow& r : rows) {
                if (max_rows >= 0 && printed >= max_rows) break;
                QStringList cells;
                for (PstgCol c : cols) cells << pstg_cell_text(r, c, view);
                out(line_of(cells, cols, tab));
                ++printed;
            }
            if (cursor.at_end() || (max_rows >= 0 && printed >= max_rows)) break;
            // After the first screenful the rest arrive 500 at a time until the cursor is at its
            // end or the --rows cap is reached.
            rows = cursor.fetch(500);
        }
        if (list.totals_mode)
            out(QStringLiteral("Totals  ") + qwel::format_amount_signed(list.totals.credits) + QStringLiteral("  ") +
                qwel::format_amount_signed(list.totals.debits) + QStringLiteral("  Net = ") +
                qwel::format_amount_signed(list.totals.net));
        // Timing goes to stderr, so stdout holds only the header, titles, rows and totals.
        QString timing = QStringLiteral("opened in %1 s (refresh %2 s")
                             .arg(open_ms / 1000.0, 0, 'f', 3)
                             .arg(refreshed_ms / 1000.0, 0, 'f', 3);
        // The "(refresh" parenthesis stays open here; the final err line closes it after the
        // commit time.
        if (list.running)
            timing += QStringLiteral("; running balances: %1 postings written, final balance %2")
                          .arg(list.rows_written)
                          .arg(qwel::format_amount(list.final_balance));
        QElapsedTimer committing;
        committing.start();
        // The commit is timed separately and happens before closing, so anything refresh wrote,
        // such as the running balances counted in rows_written, is kept.
        commit_work(core);
        err(timing + QStringLiteral("); committed in %1 s").arg(committing.elapsed() / 1000.0, 0, 'f', 3));
    } catch (const DbError& e) {
        // The report goes to stderr with rc 1; the session is still closed below.
        err(e.report());
        rc = 1;
    }
    close_session(s);
    return rc;
}

}  // namespace mintor_cli
