/*
 * Turns each row of the list's select into a PostingRow by column position, then derives the
 * grid's cell texts, titles, visibility and alignment from it. The texts depend on the row and on
 * a PostingsView: account type, Statement mode, the category switch and the brought-forward line.
 * In Statement mode a type A row is drawn from the view's BfdLine when that line is present. Each
 * amount fills exactly one of the plus and minus columns, and the transaction type decides where a
 * zero goes.
 */
#include "core/balances/postings_rows.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include "core/store/acctypes.h"
#include "core/store/txntypes.h"
#include "qwellib/amounts.h"
#include "qwellib/dates.h"

namespace mintor {

namespace {

// A space for an empty or null value, matching PostingRow's blank default.
QChar letter_of(const QVariant& v) {
    const QString s = v.toString();
    return s.isEmpty() ? QLatin1Char(' ') : s.at(0);
}

QString date_text(int yyyymmdd) { return qwel::format_date(qwel::int_to_date(yyyymmdd)); }

}  // namespace

// The running index i must follow the select in postings_query_lines column for column. The flag
// columns count as true only when exactly 1.
PostingRow posting_row_from(const QSqlQuery& q) {
    // the fields in the order of the select (postings_query.cpp)
    PostingRow r;
    int i = 0;
    r.txnid = q.value(i++).toInt();
    r.objid = q.value(i++).toInt();
    r.seq = q.value(i++).toInt();
    r.pstgdate = q.value(i++).toInt();
    r.dppstgdate = q.value(i++).toInt() == 1;
    r.dprngbal = q.value(i++).toInt() == 1;
    r.amt = q.value(i++).toLongLong();
    r.rngbal = q.value(i++).toLongLong();
    r.reconcode = q.value(i++).toInt();
    r.recamt = q.value(i++).toLongLong();
    r.contra = q.value(i++).toInt();
    r.txntype = letter_of(q.value(i++));
    r.chnum = q.value(i++).toInt();
    r.ref = q.value(i++).toString();
    r.narrative = q.value(i++).toString();
    r.accid4 = q.value(i++).toInt();
    r.cancelled = q.value(i++).toInt() == 1;
    r.type = letter_of(q.value(i++));
    r.masterid = q.value(i++).toInt();
    r.instance = q.value(i++).toInt();
    r.contra_name = q.value(i++).toString();
    r.chname = q.value(i++).toString();
    r.extaccname = q.value(i++).toString();
    r.ctgyname = q.value(i++).toString();
    r.batchnum = q.value(i++).toInt();
    return r;
}

// Columns not listed here are always shown.
bool pstg_col_visible(PstgCol col, const PostingsView& v, const PostingsColumns& c) {
    switch (col) {
    case PstgCol::TxnId: return c.txnid;
    case PstgCol::Instance: return c.instance;
    case PstgCol::Type: return c.type;
    case PstgCol::ChannelRef: return c.channel_ref;
    case PstgCol::RunningBal: return v.running && v.type2 != kTypeCounterparty;
    case PstgCol::ExtAccount: return is_internal_type(v.type2);
    default: return true;
    }
}

// Categories drop the "Ctgy : " prefix because their Description never carries a category name.
QString pstg_col_title(PstgCol col, const PostingsView& v) {
    switch (col) {
    case PstgCol::Date: return QStringLiteral("Date");
    case PstgCol::TxnId: return QStringLiteral("Txn id");
    case PstgCol::Instance: return QStringLiteral("Instance");
    case PstgCol::Type: return QStringLiteral("Type");
    case PstgCol::ChannelRef: return QStringLiteral("Channel, Ref");
    case PstgCol::Contra: return QStringLiteral("Contra");
    case PstgCol::Batch: return QString();
    case PstgCol::AmtPlus: return QStringLiteral("Pstg amt (+)");
    case PstgCol::AmtMinus: return QStringLiteral("Pstg amt (-)");
    case PstgCol::RunningBal: return QStringLiteral("Running bal");
    case PstgCol::Reconciled: return QStringLiteral("Reconciled");
    case PstgCol::Description:
        return v.type2 == kTypeCategory ? QStringLiteral("Description") : QStringLiteral("Ctgy : Description");
    case PstgCol::ExtAccount: return QStringLiteral("External Account");
    }
    return QString();
}

bool pstg_col_is_number(PstgCol col) {
    switch (col) {
    case PstgCol::TxnId:
    case PstgCol::AmtPlus:
    case PstgCol::AmtMinus:
    case PstgCol::RunningBal:
    case PstgCol::Reconciled: return true;
    default: return false;
    }
}

namespace {

// The brought-forward row in Statement mode.
QString bfd_cell_text(const PostingRow& r, PstgCol col, const PostingsView& v) {
    const BfdLine& b = v.bfd;
    switch (col) {
    case PstgCol::Date: return date_text(b.date);
    case PstgCol::Type: return QStringLiteral("B/FD");
    // A positive amount goes signed into the plus column. Zero or negative goes into the minus
    // column, so amount 0 shows format_amount(0) under "Pstg amt (-)".
    case PstgCol::AmtPlus: return b.amount > 0 ? qwel::format_amount_signed(b.amount) : QString();
    case PstgCol::AmtMinus: return b.amount > 0 ? QString() : qwel::format_amount(b.amount);
    case PstgCol::RunningBal: return qwel::format_amount(b.amount);
    case PstgCol::Description: return b.label;
    case PstgCol::TxnId:
    case PstgCol::Instance:
    case PstgCol::ChannelRef:
    case PstgCol::Batch:
    case PstgCol::Reconciled:
    case PstgCol::ExtAccount: return QString();
    case PstgCol::Contra: return r.contra_name;
    }
    return QString();
}

// Cancelled overrides everything else. A type Z row compares the running balance with the recorded
// amount: a mismatch shows the amount followed by "?", a match shows "BAL OK" in Statement mode or
// the amount otherwise. Any other row shows "pstg ok" only for reconcode 1.
QString reconciled_text(const PostingRow& r, bool running) {
    if (r.cancelled) return QStringLiteral("cancelled");
    if (r.txntype == QLatin1Char('Z')) {
        if (r.rngbal != r.recamt) return qwel::format_amount(r.recamt) + QStringLiteral("?");
        return running ? QStringLiteral("BAL OK") : qwel::format_amount(r.recamt);
    }
    return r.reconcode == 1 ? QStringLiteral("pstg ok") : QString();
}

// The category prefix needs a non-category account, the category column switched on and a category
// name on the row. An empty narrative then shows the name alone, without " : ".
QString description_text(const PostingRow& r, const PostingsView& v) {
    if (v.type2 == kTypeCategory || !v.ctgy_column) return r.narrative;
    if (r.ctgyname.isEmpty()) return r.narrative;
    if (r.narrative.isEmpty()) return r.ctgyname;
    return r.ctgyname + QStringLiteral(" : ") + r.narrative;
}

}  // namespace

QString pstg_cell_text(const PostingRow& r, PstgCol col, const PostingsView& v) {
    // All three are needed: a type A row, Statement mode and a present bfd. Otherwise a type A row
    // takes the normal texts, with its txn id left blank.
    if (r.is_bfd() && v.running && v.bfd.present) return bfd_cell_text(r, col, v);
    switch (col) {
    case PstgCol::Date:
        // In Statement mode the date shows only on rows flagged dppstgdate.
        if (v.running && !r.dppstgdate) return QString();
        return date_text(r.pstgdate);
    case PstgCol::TxnId: return r.is_bfd() ? QString() : QString::number(r.txnid);
    case PstgCol::Instance:
        return r.instance > 0 ? QString::number(r.masterid) + QStringLiteral("-") + QString::number(r.instance)
                              : QString();
    case PstgCol::Type: return txn_type_short_name(r.txntype);
    case PstgCol::ChannelRef:
        // A transfer with a zero or positive amount shows its ref alone. Every other row gets the
        // channel name and a space in front, even when chname is empty.
        if (r.txntype == QLatin1Char('C') && r.amt >= 0) return r.ref;
        return r.chname + QStringLiteral(" ") + r.ref;
    case PstgCol::Contra: return r.contra_name;
    case PstgCol::Batch: return r.batchnum > 0 ? QStringLiteral("B") : QString();
    case PstgCol::AmtPlus:
        // Zero goes to the plus column only for receipts ('R'); the minus case below takes every
        // other zero.
        if (r.amt > 0 || (r.amt == 0 && r.txntype == QLatin1Char('R'))) return qwel::format_amount_signed(r.amt);
        return QString();
    case PstgCol::AmtMinus:
        if (r.amt < 0 || (r.amt == 0 && r.txntype != QLatin1Char('R'))) return qwel::format_amount(r.amt);
        return QString();
    case PstgCol::RunningBal:
        // Needs both Statement mode and dprngbal on the row.
        return v.running && r.dprngbal ? qwel::format_amount(r.rngbal) : QString();
    case PstgCol::Reconciled: return reconciled_text(r, v.running);
    case PstgCol::Description: return description_text(r, v);
    case PstgCol::ExtAccount:
        // Only payment and receipt transactions show the external account.
        return r.type == QLatin1Char('P') || r.type == QLatin1Char('R') ? r.extaccname : QString();
    }
    return QString();
}

}  // namespace mintor
