#pragma once
// Reading a statement file of any supported format: the format given or guessed from the
// file's name and first bytes, then its reader (OFX through libofx, QIF, CSV through a column
// mapping, which is completed from the file where it is unambiguous).

#include <QString>

#include "core/import/csv_reader.h"
#include "core/import/statement.h"
#include "core/import/statement_date.h"

namespace mintor {

struct StatementReadOptions {
    StatementFormat format = StatementFormat::Unknown;  // Unknown: guess
    DateOrder date_order = DateOrder::Auto;             // QIF (CSV: the mapping's)
    CsvMapping csv;
};

// The statement into st; false with the error (and its line) when the file cannot be read.
// options.format becomes the format read, options.csv the mapping used for a CSV file.
bool read_statement_file(const QString& path, StatementReadOptions& options, Statement& st, ReadError& err);

}  // namespace mintor
