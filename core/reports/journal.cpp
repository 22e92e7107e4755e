/*
 * Works out the journal's block of months around a centre date and keeps it in core.run, reads
 * typed journal dates, and keeps the per-date dpdate flags of the txn table in step with a
 * listing. set_journal_date must run before in_journal_block and next_block_date, which read
 * core.run. The spread comes from settings.journal_block_size; ask_journal_spread changes it, and
 * the block changes only at the next set_journal_date.
 */
#include "core/reports/journal.h"

#include "core/db/sql.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor {

using qwel::Date;

namespace {

// Ids per update statement: well below the server's limit on the items of an IN list.
constexpr int kIdsPerStatement = 1000;

void write_flags(Core& core, const QList<int>& ids, bool flag) {
    // The ids go in chunks: 2500 ids make statements of 1000, 1000 and 500. An empty list runs no
    // statement.
    for (int i = 0; i < ids.size(); i += kIdsPerStatement) {
        QStringList part;
        for (int k = i; k < ids.size() && k < i + kIdsPerStatement; ++k) part << QString::number(ids[k]);
        exec_sql(core, QStringLiteral("update txn set dpdate=") + qwel::bool_digit(flag) + QStringLiteral(" where id in (") +
                           part.join(QLatin1Char(',')) + QLatin1Char(')'));
    }
}

}  // namespace

JournalBlock journal_block(Date date, int spread) {
    // The day is kept: a centre on day 15 with spread 2 gives day 15 two months before to day 15
    // two months after.
    return {qwel::step_months(date, -spread), qwel::step_months(date, spread)};
}

void set_journal_date(Core& core, Date date) {
    const JournalBlock b = journal_block(date, core.settings.journal_block_size);
    core.run.journal_date = date;
    core.run.journal_d1 = b.d1;
    core.run.journal_d2 = b.d2;
}

bool in_journal_block(const Core& core, Date date) {
    const int d = qwel::date_to_int(date);
    // Comparing as yyyymmdd integers lets a bound on a day the month lacks still lie after every
    // real day of that month.
    return d >= qwel::date_to_int(core.run.journal_d1) && d <= qwel::date_to_int(core.run.journal_d2);
}

Date next_block_date(const Core& core, bool forward) {
    // Twice the spread moves the centre so the new block meets the old one: with spread 3 the
    // centre moves 6 months.
    const int months = 2 * core.settings.journal_block_size;
    return qwel::step_months(core.run.journal_date, forward ? months : -months);
}

bool parse_journal_date(const QString& text, Date& date) {
    if (qwel::parse_user_date(text, date)) return true;
    // the same text with the day moved back into the month must be a real date
    Date d;
    // Only ten-character text with day 29 to 31 is tried. Day 1 of the same month must be valid,
    // so the year and month are real, and formatting the date back must give the text exactly.
    if (text.size() == 10 && qwel::parse_date(text, d) && d.day >= 29 && d.day <= 31) {
        Date first = d;
        first.day = 1;
        if (qwel::is_valid_date(first) && qwel::format_date(d) == text) {
            date = d;
            return true;
        }
    }
    qwel::show_msg(QStringLiteral("Invalid date ") + qwel::dquote(text));
    return false;
}

int mark_journal_dates(Core& core, std::vector<SearchRow>& rows) {
    QList<int> set_on, set_off;
    int prev = -1;
    for (SearchRow& r : rows) {
        // prev starts at -1, so the first row always counts as first; this relies on the rows
        // being sorted by txndate.
        const bool first = r.txndate != prev;
        prev = r.txndate;
        // Rows whose flag already matches are skipped, so only changes are written and counted.
        if (r.dpdate == first) continue;
        (first ? set_on : set_off) << r.id;
        r.dpdate = first;
    }
    write_flags(core, set_on, true);
    write_flags(core, set_off, false);
    return int(set_on.size() + set_off.size());
}

int journal_position(const std::vector<SearchRow>& rows, Date date, int id) {
    if (rows.empty()) return -1;
    // A listed id wins over the date; the date is used only when the id is not found.
    if (id > 0) {
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].id == id) return int(i);
    }
    const int d = qwel::date_to_int(date);
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].txndate >= d) return int(i);
    // Every row is dated before the date, so the last one is used.
    return int(rows.size()) - 1;
}

QString journal_spread_caption(int spread) {
    return QStringLiteral("Journal spread = ") + QString::number(spread) + QStringLiteral(" month") +
           (spread > 1 ? QStringLiteral("s") : QString()) + QStringLiteral(" either side of date");
}

bool ask_journal_spread(Core& core) {
    int n = core.settings.journal_block_size;
    if (!qwel::ask_int(QStringLiteral("Journal spread (months either side of date)"), n)) return false;
    // A cancelled prompt and a refused value both leave the setting as it was.
    if (n < 1) {
        qwel::show_msg(QStringLiteral("Journal spread must be at least 1 month"));
        return false;
    }
    core.settings.journal_block_size = n;
    return true;
}

}  // namespace mintor
