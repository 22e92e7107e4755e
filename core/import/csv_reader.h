#pragma once
// Reading a CSV statement through a column mapping: which column holds the date, the amount
// (or a debit and a credit column: money out and money in, both written as positive figures;
// or an amount with a debit/credit column beside it), the description, a memo, the reference,
// the currency, and the account (a file of several accounts' lines: one statement per
// account); the separator, the decimal mark, the date order, the header row, and whether the
// signs are to be turned round (a card's export listing charges as positive figures).
//
// What is not set is worked out from the file where it is unambiguous: the separator that
// splits the most rows into the same number of columns, the header row (the first row of
// that width without a date; rows before it are a preamble and are passed over), the columns
// from the header's words (English, French, German and Spanish), the decimal mark from the
// amounts, the date order from the dates. Rows after the last transaction that hold no date
// (a footer such as "***END OF FILE***") are passed over too; every passed-over row is named
// in the statement's notices. Anything else that cannot be read is refused with its line.
//
// The mapping is remembered per external account as text (to_text / from_text), with the
// number of columns and a fingerprint of the header it was made on, so that it is used again
// only on a file of the same layout (csv_mapping_fits).
//
// Keys of the text (columns counted from 0, -1 none):
//   sep=, ; tab |   dec=. ,   dates=dmy|mdy|ymd|auto   header=0 (none), 1 (the first row)
//   or N (row N of the file; the rows before it are passed over)
//   date= amount= debit= credit= type= desc= memo= ref= ccy= account=   columns
//   negate=1 turns every amount's sign round;  cols= titles= the layout it was made on

#include <QChar>
#include <QString>
#include <QStringList>

#include "core/import/statement.h"
#include "core/import/statement_date.h"

namespace mintor {

struct CsvMapping {
    QChar separator;     // null: work it out
    QChar decimal_mark;  // null: work it out
    DateOrder date_order = DateOrder::Auto;
    int header = -1;  // 1 the first row is a header, N row N (from 1) is, 0 there is none, -1 work it out
    // Column numbers from 0; -1 none (or, for date and amount, work them out).
    int date_col = -1;
    int amount_col = -1;
    int debit_col = -1;
    int credit_col = -1;
    int type_col = -1;  // "debit" / "credit" beside an unsigned amount
    int desc_col = -1;
    int memo_col = -1;
    int ref_col = -1;
    int ccy_col = -1;
    int account_col = -1;
    bool negate = false;
    int columns = 0;  // the file's number of columns the mapping was made on (0 unknown)
    QString titles;   // fingerprint of its header row (empty: no header, or unknown)

    bool columns_set() const { return date_col >= 0 && (amount_col >= 0 || debit_col >= 0 || credit_col >= 0); }
    // "sep=;|dec=,|dates=dmy|header=1|date=0|amount=3|debit=-1|credit=-1|desc=1|ref=2|..."
    QString to_text() const;
    static CsvMapping from_text(const QString& text);
    // The keys of a mapping text that this program does not know (for a clear refusal).
    static QStringList unknown_keys(const QString& text);
    friend bool operator==(const CsvMapping&, const CsvMapping&) = default;
};

// Splits one row at the separator; double quotes enclose fields ("" is a quote inside one).
QStringList split_csv_row(const QString& row, QChar separator);

// Fills what the mapping leaves to be worked out from the file (lines as read), and the
// layout it was made on (columns, titles). False with the error when a setting cannot be
// worked out: the message says which columns were found and how to give them.
bool complete_csv_mapping(const QStringList& lines, CsvMapping& mapping, ReadError& err);

// True when a remembered mapping was made on a file of this layout: the same number of
// columns and, when both have one, the same header. why says what differs.
bool csv_mapping_fits(const QStringList& lines, const CsvMapping& remembered, QString& why);

// Reads the statements through a complete mapping (complete_csv_mapping first when it is
// not). A row whose date or amount cannot be read is refused with its line number.
bool read_csv(const QStringList& lines, CsvMapping mapping, StatementSet& set, ReadError& err);

// The header cells of the header row (empty texts when the file has no header), for choosing
// columns.
QStringList csv_column_titles(const QStringList& lines, const CsvMapping& mapping);

}  // namespace mintor
