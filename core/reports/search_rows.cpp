/*
 * Turns a SearchRow into the text of each of the twelve result columns, and gives the titles and
 * the alignment of those columns. search_cell_text decides each cell on its own. search_col_titles
 * and search_row_texts walk the column numbers 0 to kSearchColCount - 1 and cast each one to
 * SearchCol, so the enum's order is the order of both lists.
 */
#include "core/reports/search_rows.h"

#include "core/store/txntypes.h"
#include "qwellib/amounts.h"
#include "qwellib/dates.h"

namespace mintor {

QString search_col_title(SearchCol col) {
    switch (col) {
    case SearchCol::Date: return QStringLiteral("Date");
    case SearchCol::TxnId: return QStringLiteral("Txn id");
    case SearchCol::Instance: return QStringLiteral("Instance");
    case SearchCol::Type: return QStringLiteral("Type");
    case SearchCol::Ref: return QStringLiteral("Ref");
    case SearchCol::Account1: return QStringLiteral("Account 1");
    case SearchCol::Account2: return QStringLiteral("Account 2");
    case SearchCol::Account4: return QStringLiteral("Account 4");
    case SearchCol::Batch: return QStringLiteral("B");
    case SearchCol::Amount: return QStringLiteral("Amount");
    case SearchCol::Ccy: return QStringLiteral("Ccy ");
    case SearchCol::Description: return QStringLiteral("Description");
    }
    return QString();
}

QString search_cell_text(const SearchRow& r, SearchCol col, bool journal) {
    switch (col) {
    // In journal mode only a row with dpdate set shows its date, so each date appears once, on its
    // first transaction.
    case SearchCol::Date: return journal && !r.dpdate ? QString() : qwel::format_date_int(r.txndate);
    case SearchCol::TxnId: return QString::number(r.id);
    case SearchCol::Instance:
        // Instance 0 leaves the cell empty; otherwise the master's id comes first, e.g. masterid
        // 57 and instance 3 give "57-3".
        return r.instance > 0 ? QString::number(r.masterid) + QLatin1Char('-') + QString::number(r.instance) : QString();
    case SearchCol::Type: return txn_type_short_name(r.type);
    case SearchCol::Ref: return r.ref;
    case SearchCol::Account1:
        // The channel is appended only when there is a channel number and a name was found for it.
        return r.chnum != 0 && !r.chname.isEmpty() ? r.accname1 + QStringLiteral(" / ") + r.chname : r.accname1;
    case SearchCol::Account2: return r.accname2;
    case SearchCol::Account4: return r.accname4;
    case SearchCol::Batch: return r.batchnum != 0 ? QStringLiteral("B") : QString();
    case SearchCol::Amount: return qwel::format_amount(r.amt);
    case SearchCol::Ccy: return r.ccy;
    case SearchCol::Description:
        if (!r.cancelled) return r.narrative;
        return r.narrative.isEmpty() ? QStringLiteral("Cancelled") : QStringLiteral("Cancelled - ") + r.narrative;
    }
    return QString();
}

bool search_col_is_number(SearchCol col) {
    return col == SearchCol::TxnId || col == SearchCol::Amount;
}

QStringList search_col_titles() {
    QStringList out;
    // The cast relies on the enumerators running from 0 to 11 without gaps, matching
    // kSearchColCount.
    for (int c = 0; c < kSearchColCount; ++c) out << search_col_title(SearchCol(c));
    return out;
}

QStringList search_row_texts(const SearchRow& r, bool journal) {
    QStringList out;
    for (int c = 0; c < kSearchColCount; ++c) out << search_cell_text(r, SearchCol(c), journal);
    return out;
}

}  // namespace mintor
