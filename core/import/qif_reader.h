#pragma once
// Reading a QIF file into its statements: each bank, cash, credit-card or other-asset section
// ("!Type:Bank", "!Type:Cash", "!Type:CCard", "!Type:Oth A", "!Type:Oth L") is a statement,
// named by the "!Account" block before it (its N line; its $ and / lines, when both are
// there, are the statement's closing balance and date). Investment sections ("!Type:Invst")
// become investment statements without lines (they are not imported); lists (categories,
// classes, memorised transactions, securities, prices, the account list) are passed over.
// Each record ends with "^"; its line codes: D date, T or U amount (T wins), P payee, M memo,
// N number (the reference), L category or "[Account]" (a transfer with that account); C and A
// are read and left, and so are split lines (S, E, $, %): the record's T is its total. A
// record "Opening Balance" that is a transfer ("L[...]") is the account's opening balance,
// not a transaction: it is passed over with a notice. A record without date or amount, an
// unknown line code, and a date or amount that cannot be read are refused with their line.
// Dates follow the order given, or the order all the file's dates fit (statement_date.h).

#include <QString>
#include <QStringList>

#include "core/import/statement.h"
#include "core/import/statement_date.h"

namespace mintor {

bool read_qif(const QStringList& lines, DateOrder order, StatementSet& set, ReadError& err);

}  // namespace mintor
