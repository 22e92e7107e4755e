// mintor-cli search: the transaction search and the journal from the command line, printed as
// the results window shows them (caption, columns, rows, summary), with the time it took.
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

#include "cli/commands.h"
#include "cli/print.h"
#include "core/db/sql.h"
#include "core/db/transactions.h"
#include "core/reports/export.h"
#include "core/reports/txn_search.h"

namespace mintor_cli {

using namespace mintor;

namespace {

const char* kSearchUsage =
    "usage: mintor-cli search PATH CRITERION [--position N] [--csv] [--quiet]\n"
    "  CRITERION: --amount A | --id N | --text T | --journal yyyy-mm-dd | --cancelled |\n"
    "             --instances MASTER | --cpty-ctgy CPTY/CTGY | --batch N | --id-range FIRST [LAST] |\n"
    "             --straddles yyyy-mm-dd | --input-date yyyy-mm-dd\n"
    "  --position: the journal's transaction or the instance number to stand on (marked >)\n"
    "  --quiet: the caption, the summary and the time only\n";

struct Criterion {
    const char* option;
    SearchKind kind;
};
const Criterion kCriteria[] = {
    {"amount", SearchKind::Amount},       {"id", SearchKind::TxnId},
    {"text", SearchKind::Text},           {"journal", SearchKind::Journal},
    {"cancelled", SearchKind::Cancelled}, {"instances", SearchKind::Instances},
    {"cpty-ctgy", SearchKind::CptyCtgy},  {"batch", SearchKind::Batch},
    {"id-range", SearchKind::IdRange},    {"straddles", SearchKind::Straddles},
    {"input-date", SearchKind::InputDate},
};

// The search the options ask for; false (after a message) when they do not name exactly one.
bool search_from_options(const Options& o, TxnSearch& s) {
    int found = 0;
    for (const Criterion& c : kCriteria) {
        const QString name = QString::fromLatin1(c.option);
        if (!o.flag(name)) continue;
        ++found;
        s.kind = c.kind;
        s.text = o.value(name);
    }
    if (found != 1) {
        std::fputs(kSearchUsage, stderr);
        return false;
    }
    if (s.kind == SearchKind::IdRange) {
        // the first id, then the last one as the next argument (blank ends at the highest id)
        bool ok = true;
        s.first_id = s.text.isEmpty() ? 0 : s.text.toInt(&ok);
        if (ok && o.args.size() > 1) s.last_id = o.args[1].toInt(&ok);
        if (!ok) {
            err(QStringLiteral("--id-range: ids are whole numbers"));
            return false;
        }
        s.text.clear();
    } else if (o.args.size() > 1) {
        std::fputs(kSearchUsage, stderr);
        return false;
    }
    if (o.flag(QStringLiteral("position"))) s.position = o.value(QStringLiteral("position")).toInt();
    return true;
}

// The rows as aligned columns (amounts and ids to the right), or as CSV.
void print_rows(const SearchResults& r, bool csv) {
    const QStringList titles = search_col_titles();
    std::vector<QStringList> lines;
    lines.reserve(r.rows.size());
    for (const SearchRow& row : r.rows) lines.push_back(search_row_texts(row, r.journal));
    if (csv) {
        csv_mode();
        auto line = [](const QStringList& fields) {
            QString s;
            for (const QString& f : fields) add_field(s, f);
            return s;
        };
        out(line(titles));
        for (const QStringList& l : lines) out(line(l));
        tab_mode();
        return;
    }
    std::vector<int> width(titles.size());
    for (int c = 0; c < titles.size(); ++c) width[c] = int(titles[c].size());
    for (const QStringList& l : lines)
        for (int c = 0; c < l.size(); ++c) width[c] = std::max(width[c], int(l[c].size()));
    auto plain = [&](const QStringList& l, bool current) {
        QString s = current ? QStringLiteral("> ") : QStringLiteral("  ");
        for (int c = 0; c < l.size(); ++c) {
            const bool right = search_col_is_number(SearchCol(c));
            s += right ? l[c].rightJustified(width[c]) : l[c].leftJustified(width[c]);
            if (c + 1 < l.size()) s += QStringLiteral("  ");
        }
        while (s.endsWith(QLatin1Char(' '))) s.chop(1);
        return s;
    };
    out(plain(titles, false));
    for (size_t i = 0; i < lines.size(); ++i) out(plain(lines[i], int(i) == r.current));
}

}  // namespace

int cmd_search(const Options& o) {
    if (o.args.isEmpty()) {
        std::fputs(kSearchUsage, stderr);
        return 2;
    }
    TxnSearch search;
    if (!search_from_options(o, search)) return 2;
    Session s = open_session(o, o.args[0]);
    if (!s.core) return s.exit_code;
    Core& core = *s.core;
    int rc = 0;
    try {
        QElapsedTimer clock;
        clock.start();
        SearchResults r;
        SearchOutcome outcome = run_txn_search(core, search, r);
        if (outcome == SearchOutcome::ShowTxn) {
            // the program shows it in the transaction view: here it is listed on its own
            TxnSearch one;
            one.kind = SearchKind::IdRange;
            one.first_id = one.last_id = r.txnid;
            outcome = run_txn_search(core, one, r);
            r.caption = search_caption(search);
        }
        const qint64 ms = clock.elapsed();
        if (outcome != SearchOutcome::Listed) {
            rc = 1;
        } else {
            out(r.caption);
            if (!o.flag(QStringLiteral("quiet"))) print_rows(r, o.flag(QStringLiteral("csv")));
            out(r.summary);
        }
        // the journal's date flags it brought up to date are kept
        commit_work(core);
        err(QStringLiteral("search: %1 ms").arg(ms));
    } catch (const DbError& e) {
        err(e.report());
        rc = 1;
    }
    close_session(s);
    return rc;
}

}  // namespace mintor_cli
