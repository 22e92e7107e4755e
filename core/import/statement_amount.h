#pragma once
// Amounts as banks write them in statement files: an optional sign (or a trailing minus, or
// parentheses), digits with thousands separators, and a decimal mark that is "." or ","
// (given, or worked out from the text: the last of "." and "," followed by one or two digits
// is the decimal mark). A currency symbol or code around the figure is ignored.

#include <QChar>
#include <QString>
#include <QtGlobal>

namespace mintor {

// The amount in minor units. decimal_mark 0 works it out from the text. False for text that
// is not an amount (letters, two signs, more than two decimals, empty).
bool parse_statement_amount(const QString& text, qint64& amount, QChar decimal_mark = QChar());

}  // namespace mintor
