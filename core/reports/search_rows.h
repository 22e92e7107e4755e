#pragma once
// The rows of the transaction search and the journal, and the texts of their columns as the
// results window and mintor-cli show them.

#include <QChar>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace mintor {

// One transaction of the results, with the names of its accounts and channel.
struct SearchRow {
    int id = 0;
    int instance = 0;
    int txndate = 0;  // yyyymmdd
    bool dpdate = false;  // the first transaction of its date (the journal shows the date)
    QChar type = QLatin1Char(' ');
    QString ref;
    qint64 amt = 0;
    QString ccy;
    QString narrative;
    int accid1 = 0, accid2 = 0, accid4 = 0;
    bool cancelled = false;
    int masterid = 0;
    int batchnum = 0;
    int chnum = 0;
    QString accname1, chname, accname2, accname4;
};

// The columns, in display order.
enum class SearchCol {
    Date,
    TxnId,
    Instance,
    Type,
    Ref,
    Account1,
    Account2,
    Account4,
    Batch,
    Amount,
    Ccy,
    Description,
};
constexpr int kSearchColCount = 12;

// "Date", "Txn id", "Instance", "Type", "Ref", "Account 1", "Account 2", "Account 4", "B",
// "Amount", "Ccy ", "Description".
QString search_col_title(SearchCol col);
// The cell: the date (in journal mode only on the first transaction of its date), the id,
// master id + "-" + instance for an instance, the type's short name, the reference, the first
// account's name (+ " / " + the channel's name when it has a channel), the other two names,
// "B" when batched, the amount, the currency, and the description ("Cancelled", then " - " and
// the narrative when there is one, for a cancelled transaction).
QString search_cell_text(const SearchRow& r, SearchCol col, bool journal);
// Amounts and numbers are right-aligned.
bool search_col_is_number(SearchCol col);
// Every column title, in order.
QStringList search_col_titles();
// Every cell of the row, in column order.
QStringList search_row_texts(const SearchRow& r, bool journal);

}  // namespace mintor
