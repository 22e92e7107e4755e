#pragma once
// Reading a statement file of any supported format: the format given or guessed from the
// file's name and first bytes, then its reader (OFX through libofx, QIF, CSV through a column
// mapping, which is completed from the file where it is unambiguous), and the choice of the
// statement that goes into the account when the file holds several: the one asked for by
// number, else the one whose account number is written in the account's details (its
// designation or note), else the only one that is not an investment account's. Without a
// choice the file is refused, and the words list the statements.

#include <QString>

#include "core/import/csv_reader.h"
#include "core/import/statement.h"
#include "core/import/statement_date.h"

namespace mintor {

struct StatementReadOptions {
    StatementFormat format = StatementFormat::Unknown;  // Unknown: guess
    DateOrder date_order = DateOrder::Auto;             // QIF (CSV: the mapping's)
    CsvMapping csv;
    int statement = 0;         // the statement asked for, from 1; 0 none
    QString account_details;   // the account's designation and note, searched for account numbers
};

// Every statement of the file into set; false with the error (and its line) when the file
// cannot be read. options.format becomes the format read, options.csv the mapping used for a
// CSV file.
bool read_statement_set(const QString& path, StatementReadOptions& options, StatementSet& set, ReadError& err);

// The statement of the set that goes into the account (see above) into st; false with the
// words when there is no choice, or the one chosen is an investment account's.
bool choose_statement(const StatementSet& set, const StatementReadOptions& options, Statement& st, ReadError& err);

// read_statement_set, then choose_statement.
bool read_statement_file(const QString& path, StatementReadOptions& options, Statement& st, ReadError& err);

}  // namespace mintor
