/*
 * Builds, runs and reads the account list statement, then fills in each row's status inputs and
 * period figures. acc_list_lines assembles the statement with named values, and with_values writes
 * them in. AccList::load runs it, reads the rows in lower-case name order, resolves accounts added
 * since the last rebalance from their postings, and attaches the movtg figures by account id.
 * seek_acc_name depends on that name order. widen_seek alternates seeking with widening the filter
 * and reloading until a match is found or the filter can widen no further.
 */
#include "core/accounts/acclist.h"

#include <QHash>
#include <QSqlQuery>

#include "core/db/runners.h"
#include "core/db/sql.h"
#include "core/store/acctypes.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor {

namespace {

QString n(qint64 v) { return QString::number(v); }

// Categories and pots share the internal list, so either type makes the list statements cover
// both.
bool internal_type(int type) { return type == kTypeCategory || type == kTypePot; }

// The statement's named values written in as decimal literals.
QString with_values(QString text, int objtype, int dmtchk) {
    // QString::replace changes every occurrence, which matters because the Recent filter uses
    // :dmtchk twice. For example, objtype 4 turns "o1.type2 = :objtype" into "o1.type2 = 4".
    text.replace(QStringLiteral(":objtype"), n(objtype));
    text.replace(QStringLiteral(":dmtchk"), n(dmtchk));
    return text;
}

// The condition of the figures statement on the list's accounts.
QString type_condition(int list_code, int cur_type) {
    // The figures statement uses the alias a, not o1. The list code or the current type alone is
    // enough to select both internal types.
    if (list_code == 6 || internal_type(cur_type)) return QStringLiteral("((a.type2 = 3) or (a.type2 = 6))");
    return QStringLiteral("(a.type2 = ") + n(cur_type) + QStringLiteral(")");
}

// A posting date that says "no postings": none, 0, or not yet posted since the last rebalance.
bool no_postings_date(const AccListRow& r) { return r.last_null || r.lastpstgdate == 0 || r.lastpstgdate == kOpenDate; }

}  // namespace

QString acc_filter_name(AccFilter f) {
    switch (f) {
    case AccFilter::Favorites: return QStringLiteral("Favorites");
    case AccFilter::Recent: return QStringLiteral("Recent");
    case AccFilter::Dormant: return QStringLiteral("Dormant");
    case AccFilter::Closed: return QStringLiteral("Closed");
    case AccFilter::Unused: return QStringLiteral("Unused");
    case AccFilter::All: return QStringLiteral("ALL");
    }
    return QString();
}

// Unused and All leave f unchanged and return false, as Closed does, so widening stops at Closed.
bool widen_filter(AccFilter& f) {
    switch (f) {
    case AccFilter::Favorites: f = AccFilter::Recent; return true;
    case AccFilter::Recent: f = AccFilter::Dormant; return true;
    case AccFilter::Dormant: f = AccFilter::Closed; return true;
    default: return false;
    }
}

int acc_list_code(int type) {
    switch (type) {
    case kTypeExternal: return 1;
    case kTypeCategory:
    case kTypePot: return 6;
    case kTypeCounterparty: return 4;
    default: return 0;
    }
}

// The tag follows from the list code: for example, kTypePot gives code 6, which gives tag 2.
int acc_list_tag(int type) {
    switch (acc_list_code(type)) {
    case 1: return 1;
    case 6: return 2;
    case 4: return 3;
    default: return 0;
    }
}

QString acc_list_type_name(int type) { return acc_type_name(type, true); }

// The type condition depends on cur_type, not list_code, so the internal list shows types 3 and 6
// together. List code 1 adds the join on accwith and the currency condition.
QStringList acc_list_lines(int list_code, int cur_type, AccFilter filter, const QString& selected_ccy) {
    QStringList l;
    l << QStringLiteral("SELECT o1.id, o1.type2, o1.name, o1.note, lower (o1.name) as lname, o1.fav, o1.opendate, "
                        "o1.closedate, o1.dmtlock, m.lastpstgdate ");
    l << QStringLiteral(" FROM account o1");
    l << QStringLiteral(" LEFT JOIN movte m on (m.objid = o1.id) ");
    if (list_code == 1) l << QStringLiteral(" LEFT JOIN account o2 ON o2.id = o1.accwith");
    if (internal_type(cur_type))
        l << QStringLiteral("WHERE ((o1.type2 = 3) or (o1.type2 = 6))");
    else
        l << QStringLiteral("WHERE o1.type2 = :objtype");
    switch (filter) {
    case AccFilter::Recent:
        // With no movte row, the LEFT JOIN leaves m.lastpstgdate null and the second comparison is
        // not true, so only the open date can make such an account recent.
        l << QStringLiteral("AND (o1.closedate = 99999999) and ( (o1.opendate >= :dmtchk) or (m.lastpstgdate >= :dmtchk))");
        break;
    case AccFilter::Dormant:
        // Null and 0 are excluded so that accounts without postings appear under Unused rather
        // than Dormant.
        l << QStringLiteral("AND (o1.closedate = 99999999) and (m.lastpstgdate < :dmtchk) and ( not m.lastpstgdate is "
                            "null) and (m.lastpstgdate <> 0) ");
        break;
    case AccFilter::Closed: l << QStringLiteral("AND (o1.closedate < 99999999)"); break;
    case AccFilter::Favorites: l << QStringLiteral("AND (o1.fav = 1)"); break;
    case AccFilter::Unused:
        // an account added since the last rebalance (not yet posted) is unused too
        l << QStringLiteral("AND ((m.lastpstgdate is null) or (m.lastpstgdate = 99999999)) AND (o1.closedate = 99999999)");
        break;
    case AccFilter::All: break;
    }
    if (list_code == 1) l << QStringLiteral("AND (o1.ccy = '") + selected_ccy + QStringLiteral("')");
    l << QStringLiteral("ORDER BY lname");
    return l;
}

// The order of the tests decides the status, so a favourite that is closed reads "favorite". A
// last posting exactly on dormant_date is not after it, so it reads "dormant".
QString acc_row_status(const AccListRow& r, int dormant_date) {
    if (r.fav) return QStringLiteral("favorite");
    if (r.closedate < kOpenDate) return QStringLiteral("closed");
    if (no_postings_date(r)) return QStringLiteral("unused");
    if (r.lastpstgdate < 0) return QString();
    if (r.lastpstgdate > dormant_date) return QString();
    return QStringLiteral("dormant");
}

// The comparison is on the lower-case prefix of length t. For names apple, bank, cash: "Ba" stops
// on bank (found), and "bz" stops on cash (not found), because "ca" sorts after "bz".
AccSeek seek_acc_name(const std::vector<AccListRow>& rows, const QString& text) {
    AccSeek s;
    if (rows.empty()) return s;
    s.row = 0;
    if (text.isEmpty()) return s;
    const QString t = text.toLower();
    for (size_t i = 0; i < rows.size(); ++i) {
        const QString head = rows[i].name.toLower().left(int(t.size()));
        const int c = head.compare(t);
        if (c == 0) return {int(i), true};
        if (c > 0) return {int(i), false};
    }
    // every name sorts before the text: not found, on the first row
    return s;
}

// The list code doubles as the first type listed, and the filter starts at Recent.
AccList::AccList(Core& core, int list_code) : core_(core), list_code_(list_code), cur_type_(list_code) {}

QString AccList::ccy() const { return list_code_ == 6 ? core_.run.base_ccy : core_.run.bals_ccy; }

QStringList AccList::lines() const { return acc_list_lines(list_code_, cur_type_, filter_, core_.run.bals_ccy); }

// loaded_ is false and rows_ is empty while reading, so if open_query throws the list stays
// unloaded and empty.
void AccList::load() {
    qwel::BusyCursor busy;
    rows_.clear();
    loaded_ = false;
    const QString text = with_values(sql_lines(lines()), cur_type_, core_.run.dormant_date);
    QSqlQuery q = open_query(core_, text);
    while (q.next()) {
        AccListRow r;
        r.id = q.value(0).toInt();
        r.type2 = q.value(1).toInt();
        r.name = q.value(2).toString();
        r.lname = q.value(4).toString();
        r.fav = q.value(5).toInt() == 1;
        r.opendate = q.value(6).toInt();
        // A null close date counts as open.
        r.closedate = q.value(7).isNull() ? kOpenDate : q.value(7).toInt();
        r.dmtlock = q.value(8).toInt();
        r.last_null = q.value(9).isNull();
        // last_null keeps "no movte row" apart from a stored date of 0, and no_postings_date
        // treats both as no postings.
        r.lastpstgdate = r.last_null ? 0 : q.value(9).toInt();
        rows_.push_back(std::move(r));
    }
    loaded_ = true;
    // Both passes need the rows already read: the first rewrites lastpstgdate for rows that are
    // not yet posted, and the second attaches figures by id.
    read_pending_dates();
    read_figures();
}

void AccList::read_pending_dates() {
    // An account added since the last rebalance reads "not yet posted" in movte; its own
    // postings say whether it is still unused.
    for (AccListRow& r : rows_) {
        // Only rows whose movte date reads 99999999 are queried. When pstg has no positive date
        // for the account, max() is null and the row stays unused.
        if (r.last_null || r.lastpstgdate != kOpenDate) continue;
        const QVariant last = query_value(
            core_, QStringLiteral("select max(pstgdate) as lastdate from pstg where (objid = ") + n(r.id) +
                       QStringLiteral(") and (pstgdate > 0)"));
        if (!last.isNull()) r.lastpstgdate = last.toInt();
    }
}

void AccList::read_figures() {
    if (rows_.empty()) return;
    // The map from id to row index lets each figures row find its list row directly. Figures of
    // accounts the filter left out are skipped, and unmatched rows keep zero figures with
    // has_figures false.
    QHash<int, int> at;
    for (size_t i = 0; i < rows_.size(); ++i) at.insert(rows_[i].id, int(i));
    const QString text = sql_lines({
        QStringLiteral("select m.accid, m.pdpayts + m.pdrcpts + m.pdtfrs as pdnet, m.pdcfd"),
        QStringLiteral("from movtg m join account a on a.id = m.accid"),
        QStringLiteral("where ") + type_condition(list_code_, cur_type_) + QStringLiteral(" and (m.ccy = ") +
            qwel::sql_quote(ccy()) + QStringLiteral(") and (m.amtval = 'A')"),
    });
    QSqlQuery q = open_query(core_, text);
    while (q.next()) {
        const auto it = at.constFind(q.value(0).toInt());
        if (it == at.constEnd()) continue;
        AccListRow& r = rows_[size_t(*it)];
        r.period_net = q.value(1).toLongLong();
        r.balance = q.value(2).toLongLong();
        r.has_figures = true;
    }
}

// This is a linear scan over the loaded rows, which are in name order and not id order.
int AccList::row_of(int id) const {
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].id == id) return int(i);
    return -1;
}

QString AccList::caption() const {
    QString c = QStringLiteral("Select ") + acc_list_type_name(cur_type_).toUpper() + QStringLiteral(" ");
    if (list_code_ == 1) c += QStringLiteral("in currency ") + core_.run.bals_ccy;
    return c;
}

QString AccList::counter_text() const { return n(qint64(rows_.size())) + QStringLiteral(" items"); }

// Starting from Favorites, the loop reloads at most three times (Recent, Dormant, Closed). A
// widened filter stays set even when nothing is found.
AccSeek AccList::widen_seek(const QString& text) {
    for (;;) {
        const AccSeek s = seek(text);
        if (s.found || filter_ == AccFilter::Closed) return s;
        if (!widen_filter(filter_)) return s;
        load();
    }
}

}  // namespace mintor
