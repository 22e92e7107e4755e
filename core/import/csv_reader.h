#pragma once
// Reading a CSV statement through a column mapping: which column holds the date, the amount
// (or a debit and a credit column: money out and money in, both written as positive figures),
// the description and the reference; the separator, the decimal mark, the date order, and
// whether the first row is a header. What is not set is worked out from the file where it is
// unambiguous: the separator that splits every row into the same number of columns, the
// columns from the header's words, the decimal mark from the amounts, the date order from
// the dates. A mapping is remembered per external account as text (to_text / from_text).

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
    int header = -1;  // 1 the first row is a header, 0 it is not, -1 work it out
    // Column numbers from 0; -1 none (or, for date and amount, work them out).
    int date_col = -1;
    int amount_col = -1;
    int debit_col = -1;
    int credit_col = -1;
    int desc_col = -1;
    int ref_col = -1;

    bool columns_set() const { return date_col >= 0 && (amount_col >= 0 || debit_col >= 0 || credit_col >= 0); }
    // "sep=;|dec=,|dates=dmy|header=1|date=0|amount=3|debit=-1|credit=-1|desc=1|ref=2"
    QString to_text() const;
    static CsvMapping from_text(const QString& text);
    friend bool operator==(const CsvMapping&, const CsvMapping&) = default;
};

// Splits one row at the separator; double quotes enclose fields ("" is a quote inside one).
QStringList split_csv_row(const QString& row, QChar separator);

// Fills what the mapping leaves to be worked out from the file (lines as read). False with
// the error when a setting cannot be worked out (the user then chooses it).
bool complete_csv_mapping(const QStringList& lines, CsvMapping& mapping, ReadError& err);

// Reads the statement through a complete mapping (complete_csv_mapping first when it is not).
// A row whose date or amount cannot be read is refused with its line number.
bool read_csv(const QStringList& lines, CsvMapping mapping, Statement& st, ReadError& err);

// The header cells of the first row (empty texts when the file has no header), for choosing
// columns.
QStringList csv_column_titles(const QStringList& lines, const CsvMapping& mapping);

}  // namespace mintor
