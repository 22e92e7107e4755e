/*
 * Runs one account's postings list. open settles the account and the selected currency and
 * remembers the previous place for Back. refresh derives the brought-forward line, running
 * balances, row count and totals from the current choices. query_options gathers those choices and
 * the run's period into the options that every query here uses: the cursor that reads the rows a
 * block at a time, and the counts that find a transaction's row.
 */
#include "core/balances/postings_list.h"

#include <QSqlError>

#include "core/balances/bfd_line.h"
#include "core/balances/running_balances.h"
#include "core/db/runners.h"
#include "core/db/sql.h"
#include "core/db/transactions.h"
#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "core/store/postings.h"
#include "core/store/txnrows.h"
#include "qwellib/dialogs.h"

namespace mintor {

using namespace qwel;

bool PostingsList::open(int new_acc_id, int current_txn) {
    // A negative id is refused before any state changes.
    if (new_acc_id < 0) return false;
    BusyCursor busy;
    Tacc a;
    if (new_acc_id > 0 && !read_acc_or_report(core_, new_acc_id, a)) return false;
    QString& selected = core_.run.bals_ccy;
    // Captured before any switch, so Back can return to the currency shown until now.
    const QString before = selected;
    // Declining the switch returns false before acc_id, acc or Back are touched.
    if (a.type2 == kTypeExternal && a.ccy != selected) {
        if (!ask_ok(QStringLiteral("Switch selected currency from ") + selected + QStringLiteral(" to ") + a.ccy +
                    QStringLiteral(" to view postings for this account")))
            return false;
        selected = a.ccy;
    } else if (is_internal_type(a.type2)) {
        selected = core_.run.base_ccy;
    }
    // Back is stored only when a list was already open, so the first open leaves it empty.
    if (acc_id >= 0) back_ = {acc_id, current_txn, before};
    acc_id = new_acc_id;
    acc = a;
    if (new_acc_id == 0) when = PostingsWhen::All;
    running = false;
    chnum = kNoChannelBox;
    all_channels_offered = false;
    const bool has_bfd = a.type2 == kTypeExternal || is_internal_type(a.type2);
    // Only external and internal account types get a brought-forward posting, and none is added
    // while the database is frozen.
    if (has_bfd && !core_.settings.db_frozen) ensure_bfd_posting(core_, a);
    return true;
}

bool PostingsList::when_for_txn(int for_acc, int txn_id, PostingsWhen& w) {
    TTxn t;
    if (!read_txn(core_, txn_id, t)) return false;
    Date d = t.txndate;
    if (!is_null_date(t.date2) && date_to_int(t.date2) != date_to_int(t.txndate)) {
        Tacc a;
        // The account is read only in this case, to decide whether the posting date applies.
        read_acc(core_, for_acc, a);
        if (a.type2 == kTypeExternal || a.type2 == kTypeCounterparty) d = t.date2;
    }
    // A date before the period's start would fall outside "Period+", so "All" is chosen to make
    // the row visible.
    w = date_to_int(d) < core_.run.from_int ? PostingsWhen::All : PostingsWhen::PeriodPlus;
    return true;
}

void PostingsList::refresh() {
    BusyCursor busy;
    // Reset first, so that acc_id 0 or a failed read leaves an empty account rather than the
    // previous one.
    acc = Tacc{};
    if (acc_id > 0) read_acc(core_, acc_id, acc);
    bfd = compute_bfd_line(core_, acc, when, running, core_.run.bals_ccy);
    rows_written = 0;
    // Running balances are computed only in Statement mode, and before the count and totals.
    if (running) final_balance = calc_running_balances(core_, acc_id, &rows_written);
    row_count = count_postings(core_, query_options());
    if (totals_mode) totals = postings_totals(core_, query_options());
}

PostingsColumns PostingsList::columns() const {
    const DbSettings& s = core_.settings;
    PostingsColumns c;
    c.txnid = s.postings_txnid_visible;
    c.instance = s.postings_instid_visible;
    c.type = s.postings_type_visible;
    c.channel_ref = s.postings_ref_visible || all_channels_offered;
    c.ctgy = s.postings_ctgyname_visible;
    return c;
}

PostingsQueryOptions PostingsList::query_options() const {
    PostingsQueryOptions o;
    // When nothing is opened yet (-1), the query runs as for account 0.
    o.acc_id = acc_id < 0 ? 0 : acc_id;
    o.type2 = acc.type2;
    o.ccy = core_.run.bals_ccy;
    o.running = running;
    const PostingsColumns c = columns();
    o.channel_ref_column = c.channel_ref;
    o.ctgy_column = c.ctgy;
    o.filter = filter;
    o.chnum = chnum;
    o.when = when;
    o.from_int = core_.run.from_int;
    o.to_int = core_.run.to_int;
    return o;
}

QString PostingsList::query_text() const { return sql_lines(postings_query_lines(query_options())); }

PostingsView PostingsList::view() const {
    PostingsView v;
    v.type2 = acc.type2;
    v.running = running;
    v.ctgy_column = columns().ctgy;
    v.bfd = bfd;
    return v;
}

void PostingsList::forget() {
    acc_id = -1;
    acc = Tacc{};
    back_ = PostingsPlace{};
    row_count = 0;
}

PostingsCursor::PostingsCursor(const PostingsList& list) : q_(list.core().db()) {
    // The statement runs inside the connection's transaction. A later commit closes it, which
    // fetch reports through lost().
    ensure_transaction(list.core());
    const QString text = list.query_text();
    q_.setForwardOnly(true);
    if (!q_.prepare(text)) throw_db_error(text, q_.lastError());
    bind_postings_params(q_, text, postings_query_params(list.query_options()));
    if (!q_.exec()) throw_db_error(text, q_.lastError());
}

std::vector<PostingRow> PostingsCursor::fetch(int n) {
    std::vector<PostingRow> rows;
    // Stops after n rows or at the end. Once at_end_ is set, later calls return no rows.
    while (!at_end_ && int(rows.size()) < n) {
        if (!q_.next()) {
            at_end_ = true;
            // a commit of the connection's transaction closes every statement it had open
            lost_ = q_.lastError().type() != QSqlError::NoError;
            break;
        }
        rows.push_back(posting_row_from(q_));
    }
    // The statement is released as soon as the rows end.
    if (at_end_) q_.finish();
    return rows;
}

int postings_row_of_txn(const PostingsList& list, int txn_id) {
    Core& core = list.core();
    TPstg p;
    // -1 when nothing is opened or the account has no posting for this transaction.
    if (list.acc_id < 0 || !read_pstg(core, txn_id, list.acc_id, p)) return -1;
    const PostingsQueryOptions o = list.query_options();
    const QString d = QString::number(date_to_int(p.pstgdate)), s = QString::number(p.seq),
                  t = QString::number(txn_id);
    // Each count uses the list's own WHERE lines and parameters plus one extra condition, so it
    // sees exactly the list's rows.
    auto count = [&](const QString& extra) {
        QStringList l;
        l << QStringLiteral("select count(*) from pstg p") << postings_where_lines(o) << extra;
        const QString text = sql_lines(l);
        QSqlQuery q(core.db());
        q.setForwardOnly(true);
        if (!q.prepare(text)) throw_db_error(text, q.lastError());
        bind_postings_params(q, text, postings_query_params(o));
        if (!q.exec()) throw_db_error(text, q.lastError());
        return q.next() ? q.value(0).toInt() : 0;
    };
    // Checks first that the posting passes the list's current filters. If it does not, there is no
    // row to stand on.
    if (count(QStringLiteral("AND (p.txnid = ") + t + QStringLiteral(")")) == 0) return -1;
    // Counts the rows before the posting in the order date, seq, txnid, which gives its zero-based
    // row. For a posting dated d with seq 2 and txnid 50, the count includes every earlier date,
    // seq 0 and 1 on d, and seq 2 on d with a txnid below 50.
    return count(QStringLiteral("AND ((p.pstgdate < ") + d + QStringLiteral(") OR (p.pstgdate = ") + d +
                 QStringLiteral(" AND (p.seq < ") + s + QStringLiteral(" OR (p.seq = ") + s +
                 QStringLiteral(" AND p.txnid < ") + t + QStringLiteral("))))"));
}

}  // namespace mintor
