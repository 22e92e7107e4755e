/*
 * Runs one transaction search, from its kind and text to a list of SearchRow and the window texts
 * around it. run_txn_search checks the text and parses it into a Bound, then builds the statement
 * from search_condition and search_query_lines. Inside run_undoable, read_rows binds the
 * parameters of the prepared kinds and fills in the account and channel names from a single Names
 * read. The caption, summary and current row are set afterwards. check_missing_insts and
 * offer_unbatch_single act on a list already shown and leave committing to the caller.
 */
#include "core/reports/txn_search.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

#include "core/db/not_found.h"
#include "core/db/sql.h"
#include "core/db/transactions.h"
#include "core/db/undo.h"
#include "core/maintenance/batches.h"
#include "core/reports/journal.h"
#include "core/repeaters/repeaters.h"
#include "core/store/repeaters_store.h"
#include "qwellib/amounts.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor {

using qwel::Date;

namespace {

// Shown, with missing_text set, when a kind that needs a text gets one that is blank after
// trimming.
const QString kMissing = QStringLiteral("Amount / id / journal date / straddle date / text missing");

// The values a search binds, once its text has been read.
struct Bound {
    // The parsed amount as a decimal integer, the lower-cased text or a date as yyyymmdd;
    // search_condition pastes it into the statement rather than binding it.
    QString value;  // what the condition takes as text
    // Read for TxnId, Instances and Batch, and bound as :txnid for the last two.
    int txnid = 0;  // :txnid
    // The two halves of a CptyCtgy text such as "12/7": 12 and 7.
    int cptyid = 0, ctgyid = 0;
    Date date;      // Journal
};

// Trims the text before parsing; on failure the parse shows its own message and false stops the
// search.
bool parse_id(const QString& text, int& id) { return qwel::parse_int_msg(text.trimmed(), id); }

// Reads the text of the search into the values its condition needs; false (after the
// parse's own message) when it does not parse.
bool read_text(const TxnSearch& s, Bound& b) {
    switch (s.kind) {
    case SearchKind::Amount: {
        qint64 amt = 0;
        // The amount is kept as the integer the parse gives, so the condition compares t.amt and
        // t.val with that integer.
        if (!qwel::parse_amount_msg(s.text.trimmed(), amt)) return false;
        b.value = QString::number(amt);
        return true;
    }
    case SearchKind::TxnId: return parse_id(s.text, b.txnid);
    // Only the search text is lower-cased here; the condition lower-cases the columns as well, so
    // the match ignores case.
    case SearchKind::Text: b.value = s.text.toLower(); return true;
    case SearchKind::Journal: return parse_journal_date(s.text.trimmed(), b.date);
    case SearchKind::Instances:
    case SearchKind::Batch: return parse_id(s.text, b.txnid);
    case SearchKind::CptyCtgy: {
        const QStringList parts = s.text.split(QLatin1Char('/'));
        // Exactly one slash is needed: "12" or "1/2/3" stops with the message. Each half is then
        // trimmed by parse_id, so "12 / 7" is read as 12 and 7.
        if (parts.size() != 2) {
            qwel::show_msg(QStringLiteral("Invalid integer ") + qwel::dquote(s.text));
            return false;
        }
        return parse_id(parts[0], b.cptyid) && parse_id(parts[1], b.ctgyid);
    }
    case SearchKind::Straddles:
    case SearchKind::InputDate: {
        // a day given with more after it ("2024-03-15 (Fri)") is read as its first ten characters
        const QString t = s.kind == SearchKind::InputDate && s.text.size() > 10 ? s.text.left(10) : s.text.trimmed();
        Date d;
        if (!qwel::parse_user_date_msg(t, d)) return false;
        b.value = QString::number(qwel::date_to_int(d));
        return true;
    }
    case SearchKind::Cancelled:
    // These kinds need no text; IdRange takes its bounds from first_id and last_id instead.
    case SearchKind::IdRange: return true;
    }
    return false;
}

// The names of every account and channel, read once for the rows of one search.
struct Names {
    // Keyed by account id and by channel number; a row whose id has no entry gets the empty string
    // that QHash::value returns for a missing key.
    QHash<int, QString> accounts, channels;
    void read(Core& core) {
        QSqlQuery a = open_query(core, QStringLiteral("select id, name from account"));
        while (a.next()) accounts.insert(a.value(0).toInt(), a.value(1).toString());
        QSqlQuery c = open_query(core, QStringLiteral("select chnum, chname from channel"));
        while (c.next()) channels.insert(c.value(0).toInt(), c.value(1).toString());
    }
};

// Runs the statement and reads its rows.
std::vector<SearchRow> read_rows(Core& core, const QString& sql, const Bound& b, const TxnSearch& s) {
    ensure_transaction(core);
    QSqlQuery q(core.db());
    // Forward-only, because the rows are read once and in order.
    q.setForwardOnly(true);
    // only the statements with parameters are prepared: a searched text stays as it is
    const bool bound = s.kind == SearchKind::Journal || s.kind == SearchKind::Instances || s.kind == SearchKind::Batch ||
                       s.kind == SearchKind::CptyCtgy;
    // The unprepared kinds carry their values in the text and run through exec(sql) below; a
    // failed prepare or exec throws with the statement and the driver's error.
    if (bound && !q.prepare(sql)) throw_db_error(sql, q.lastError());
    switch (s.kind) {
    case SearchKind::Journal:
        // The block bounds are read from core.run, after run_txn_search has called
        // set_journal_date.
        q.bindValue(QStringLiteral(":d1"), qwel::date_to_int(core.run.journal_d1));
        q.bindValue(QStringLiteral(":d2"), qwel::date_to_int(core.run.journal_d2));
        break;
    case SearchKind::Instances:
    case SearchKind::Batch: q.bindValue(QStringLiteral(":txnid"), b.txnid); break;
    case SearchKind::CptyCtgy:
        q.bindValue(QStringLiteral(":cptyid"), b.cptyid);
        q.bindValue(QStringLiteral(":ctgyid"), b.ctgyid);
        break;
    default: break;
    }
    if (!(bound ? q.exec() : q.exec(sql))) throw_db_error(sql, q.lastError());
    // The names are read after the statement has run: once per search, not once per row.
    Names names;
    names.read(core);
    std::vector<SearchRow> rows;
    while (q.next()) {
        SearchRow r;
        // These indices follow the select list of search_query_lines. Index 8 (T.rprts) is
        // selected but never read, so a change to either list means changing both.
        r.id = q.value(0).toInt();
        r.instance = q.value(1).toInt();
        r.txndate = q.value(2).toInt();
        r.dpdate = q.value(3).toInt() == 1;
        const QString type = q.value(4).toString();
        // An empty type gives a space, which keeps at(0) off an empty string; a longer type string
        // keeps only its first letter.
        r.type = type.isEmpty() ? QLatin1Char(' ') : type.at(0);
        r.ref = q.value(5).toString();
        r.amt = q.value(6).toLongLong();
        // Trimmed, so that codes padded with spaces compare equal in search_summary.
        r.ccy = q.value(7).toString().trimmed();
        r.narrative = q.value(9).toString();
        r.accid1 = q.value(10).toInt();
        r.accid2 = q.value(11).toInt();
        r.cancelled = q.value(12).toInt() == 1;
        r.masterid = q.value(13).toInt();
        r.batchnum = q.value(14).toInt();
        r.accid4 = q.value(15).toInt();
        r.chnum = q.value(16).toInt();
        r.accname1 = names.accounts.value(r.accid1);
        r.accname2 = names.accounts.value(r.accid2);
        r.accname4 = names.accounts.value(r.accid4);
        r.chname = names.channels.value(r.chnum);
        rows.push_back(std::move(r));
    }
    return rows;
}

}  // namespace

// Cancelled and IdRange run without a text; every other kind is stopped when its trimmed text is
// blank.
bool search_needs_text(SearchKind kind) { return kind != SearchKind::Cancelled && kind != SearchKind::IdRange; }

QString search_condition(SearchKind kind, const QString& value, int first_id, int last_id) {
    switch (kind) {
    case SearchKind::Amount:
        // An amount matches either the amount or the value, e.g. value 1250 gives WHERE (t.amt =
        // 1250) or (t.val = 1250).
        return QStringLiteral("WHERE (t.amt = ") + value + QStringLiteral(") or (t.val = ") + value + QStringLiteral(")");
    // TxnId lists nothing, so it has no condition; run_txn_search returns before building a
    // statement for it.
    case SearchKind::TxnId: return QString();
    case SearchKind::Text: {
        // The text is pasted into the statement rather than bound, so it goes through
        // qwel::sql_quote.
        const QString q = qwel::sql_quote(value);
        return QStringLiteral("WHERE (lower(t.ref) containing ") + q + QStringLiteral(") or (lower(t.narrative) containing ") +
               q + QStringLiteral(")");
    }
    case SearchKind::Journal: return QStringLiteral("WHERE (t.txndate >= :d1) AND (t.txndate <= :d2)");
    case SearchKind::Cancelled: return QStringLiteral("WHERE (t.cancelled = 1)");
    case SearchKind::Instances: return QStringLiteral("WHERE (t.masterid = :txnid)");
    case SearchKind::CptyCtgy: return QStringLiteral("WHERE ( t.accid2 = :cptyid ) and ( t.accid4 = :ctgyid )");
    case SearchKind::Batch: return QStringLiteral("WHERE (t.batchnum = :txnid)");
    case SearchKind::IdRange:
        // The bounds are written into the text; the defaults 0 and kMaxTxnId take in every id.
        return QStringLiteral("WHERE ( (t.id >= ") + QString::number(first_id) + QStringLiteral(") and ( t.id <= ") +
               QString::number(last_id) + QStringLiteral(") )");
    case SearchKind::Straddles:
        // Only rows with a second date qualify, and the two dates must lie on opposite sides of
        // value, a date equal to value counting as on or before it. With 20240315: txndate
        // 20240310 and date2 20240320 match the first pair; txndate 20240320 and date2 20240310
        // match the second.
        return QStringLiteral("WHERE ( ( t.date2 <> 0 ) ") + QStringLiteral("AND ( ") + QStringLiteral("( (t.txndate <= ") +
               value + QStringLiteral(") and ( t.date2 > ") + value + QStringLiteral(") )") + QStringLiteral(" or ") +
               QStringLiteral("( (t.txndate > ") + value + QStringLiteral(") and ( t.date2 <= ") + value +
               QStringLiteral(") )") + QStringLiteral(" ) )");
    case SearchKind::InputDate: return QStringLiteral("WHERE (t.createdate = ") + value + QStringLiteral(")");
    }
    return QString();
}

QStringList search_query_lines(SearchKind kind, const QString& condition) {
    // read_rows reads the columns by their position in this select list. An empty condition, as
    // TxnId gives, leaves the statement with no WHERE.
    return {QStringLiteral("SELECT t.id, t.instance, t.txndate, t.dpdate, t.\"type\", t.ref, t.amt, t.ccy, T.rprts, t.narrative, "),
            QStringLiteral("t.accid1, t.accid2, t.cancelled, t.masterid, t.batchnum,"),
            QStringLiteral("t.accid4, t.chnum"),
            QStringLiteral("FROM txn T"),
            condition,
            kind == SearchKind::IdRange || kind == SearchKind::InputDate ? QStringLiteral("ORDER BY t.id")
                                                                         : QStringLiteral("ORDER BY t.txndate, t.id")};
}

QString search_caption(const TxnSearch& s) {
    QString what;
    switch (s.kind) {
    case SearchKind::Amount: what = QStringLiteral("Amount = ") + s.text; break;
    case SearchKind::TxnId: what = QStringLiteral("Id = ") + s.text; break;
    case SearchKind::Text: what = qwel::dquote(s.text); break;
    case SearchKind::Journal: what = QStringLiteral("Journal ") + s.text; break;
    case SearchKind::Cancelled: what = QStringLiteral("Cancelled transactions"); break;
    case SearchKind::Instances: what = QStringLiteral("Repeater #") + s.text + QStringLiteral(" instances"); break;
    case SearchKind::CptyCtgy: what = QStringLiteral("Counterparty/Category = ") + s.text; break;
    case SearchKind::Batch: what = QStringLiteral("Batch ") + s.text; break;
    case SearchKind::IdRange:
        what = QStringLiteral("Transaction id range ") + QString::number(s.first_id) + QStringLiteral(" - ") +
               QString::number(s.last_id);
        break;
    case SearchKind::Straddles: what = QStringLiteral("Txn/Pstg dates straddle ") + s.text; break;
    case SearchKind::InputDate: what = QStringLiteral("Input on ") + s.text; break;
    }
    return QStringLiteral("Transaction search results  :  ") + what;
}

QString search_summary(const std::vector<SearchRow>& rows) {
    QString tail;
    // The sum runs only while every currency matches the first row's. An empty list never reaches
    // front() and gives "0 item(s),  value " followed by the formatted zero.
    qint64 sum = 0;
    for (const SearchRow& r : rows) {
        if (r.ccy != rows.front().ccy) {
            tail = QStringLiteral("mixed currencies");
            break;
        }
        sum += r.amt;
    }
    // Types are compared only when the currencies agree, so mixed currencies take precedence over
    // mixed types.
    if (tail.isEmpty()) {
        for (const SearchRow& r : rows) {
            if (r.type != rows.front().type) {
                tail = QStringLiteral("mixed txn types");
                break;
            }
        }
    }
    if (tail.isEmpty()) tail = QStringLiteral("value ") + qwel::format_amount(sum);
    return QString::number(rows.size()) + QStringLiteral(" item(s)") + QStringLiteral(",  ") + tail;
}

int find_search_row(const std::vector<SearchRow>& rows, int txnid) {
    // A linear scan in which the first row with the id wins.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].id == txnid) return int(i);
    return -1;
}

SearchOutcome run_txn_search(Core& core, const TxnSearch& search, SearchResults& results) {
    // The results are reset first, so a stopped search keeps nothing from the previous one apart
    // from the search itself, which Refresh reruns.
    results = SearchResults();
    results.search = search;
    if (search_needs_text(search.kind) && search.text.trimmed().isEmpty()) {
        qwel::show_msg(kMissing);
        results.missing_text = true;
        return SearchOutcome::Stopped;
    }
    Bound b;
    if (!read_text(search, b)) return SearchOutcome::Stopped;
    // TxnId stops after parsing: no statement runs, and the caller shows results.txnid.
    if (search.kind == SearchKind::TxnId) {
        results.txnid = b.txnid;
        return SearchOutcome::ShowTxn;
    }
    // Set before the statement runs, because read_rows binds :d1 and :d2 from core.run.
    if (search.kind == SearchKind::Journal) set_journal_date(core, b.date);
    const QString sql =
        search_query_lines(search.kind, search_condition(search.kind, b.value, search.first_id, search.last_id))
            .join(QLatin1Char('\n'));
    qwel::BusyCursor busy;
    // When run_undoable reports failure, any rows read are dropped and the search stops with no
    // caption or summary. The journal marks are updated inside the same call, on the rows just
    // read.
    const bool ok = run_undoable(core, [&] {
        results.rows = read_rows(core, sql, b, search);
        if (search.kind == SearchKind::Journal) mark_journal_dates(core, results.rows);
    });
    if (!ok) {
        results.rows.clear();
        return SearchOutcome::Stopped;
    }
    results.journal = search.kind == SearchKind::Journal;
    results.caption = search_caption(search);
    results.summary = search_summary(results.rows);
    // By default the last row, or -1 when there are no rows.
    results.current = int(results.rows.size()) - 1;
    if (results.journal) {
        // journal_position picks the row from the journal date and the transaction asked for in
        // position.
        results.current = journal_position(results.rows, core.run.journal_date, search.position);
    } else if (search.kind == SearchKind::Instances && search.position > 0) {
        // Every row is checked and the last row with that instance number wins; with no match, the
        // last row stays current.
        for (size_t i = 0; i < results.rows.size(); ++i)
            if (results.rows[i].instance == search.position) results.current = int(i);
    }
    return SearchOutcome::Listed;
}

bool check_missing_insts(Core& core, int master_id, const std::vector<SearchRow>& rows) {
    bool generated = false;
    TRptr master;
    bool have_master = false;
    // i is the instance number expected next, starting at 1, and k moves on only when its row has
    // that number, so each gap is tested against the same row. With instances 1, 2 and 5, numbers
    // 3 and 4 are offered before row 5 matches.
    int i = 1;
    for (size_t k = 0; k < rows.size();) {
        const int n = rows[k].instance;
        if (n == i) {
            ++k;
            ++i;
            continue;
        }
        // A number below the counter, such as a repeated number or 0, means the rows are not a
        // plain run, and the walk stops.
        if (i > n) {
            qwel::show_msg(QStringLiteral("Cannot check for missing instances"));
            return generated;
        }
        // instance i is missing
        if (!have_master) {
            if (!read_rptr(core, master_id, master)) {
                report_not_found(QStringLiteral("Repeater master"), master_id);
                return generated;
            }
            have_master = true;
        }
        const Date d = instance_date(master, i);
        // Gaps dated before the ledger's start date are passed over without asking.
        if (qwel::date_to_int(d) >= qwel::date_to_int(core.params.start_date)) {
            const char answer = qwel::ask_ync(QStringLiteral("Regenerate missing instance #") + QString::number(i) +
                                              QStringLiteral(" ?"));
            // Y generates the instance; when the generation returns 0 or less, the walk still
            // moves on. N asks whether to continue, and any other answer stops the walk.
            if (answer == 'Y') {
                if (gen_inst(core, i, master) > 0) {
                    generated = true;
                    qwel::show_msg(QStringLiteral("Use Refresh to confirm instance has been regenerated OK"));
                }
            } else if (answer == 'N') {
                if (!qwel::ask_yes(QStringLiteral("Check for next missing instance ?"))) return generated;
            } else {
                return generated;
            }
        }
        ++i;
    }
    // Gaps above the highest listed number are never checked, since the walk ends with the rows.
    return generated;
}

bool offer_unbatch_single(Core& core, const SearchResults& results) {
    // Only a Batch list of exactly one row is offered; any other list returns false without
    // asking.
    if (results.search.kind != SearchKind::Batch || results.rows.size() != 1) return false;
    const int id = results.rows.front().id;
    if (!qwel::ask_yes(QStringLiteral("Transaction ") + QString::number(id) +
                       QStringLiteral(" is in a batch of 1, OK to un-batch ?")))
        return false;
    return remove_from_batch(core, id);
}

}  // namespace mintor
