#pragma once
// Reading a QIF file: the bank, cash and credit-card sections ("!Type:Bank", "!Type:Cash",
// "!Type:CCard"; an "!Account" block before them is passed over). Each record ends with "^";
// its line codes: D date, T or U amount (T wins), P payee, M memo, N number (the reference);
// C, L and A are read and left. Split lines (S, E, $) and other sections (investments, lists)
// are refused, as is a record without date or amount. Dates follow the order given, or the
// order all the file's dates fit (statement_date.h).

#include <QString>
#include <QStringList>

#include "core/import/statement.h"
#include "core/import/statement_date.h"

namespace mintor {

bool read_qif(const QStringList& lines, DateOrder order, Statement& st, ReadError& err);

}  // namespace mintor
