#pragma once
// Amounts as banks write them in statement files: an optional sign (a leading "-" or "+",
// a trailing minus, or parentheses), digits with thousands separators, and a decimal mark
// that is "." or "," (given, or worked out from the text: the last of "." and "," followed by
// one or two digits is the decimal mark). Thousands separators ("," or "." — the other of the
// decimal mark — a blank, or an apostrophe as in 11'373.94) must stand between groups of
// three digits: "1,2,3" is no amount. More than two decimals are refused unless they are
// zeros ("12.3400"). A currency symbol or three-letter code beside the figure is read and
// handed back, so that a figure in another currency than the account's is not taken as one
// in the account's. Nothing is ever reinterpreted: a text that is not plainly an amount is
// refused.

#include <QChar>
#include <QString>
#include <QtGlobal>

namespace mintor {

// The largest amount a statement line may carry: below 10^13 minor units.
constexpr qint64 kStatementAmountLimit = 10000000000000LL;

enum class AmountRead {
    Ok,
    NotAmount,   // not a figure as banks write them
    OutOfRange,  // a figure of 10^11 or more
};

// The amount in minor units. decimal_mark 0 works it out from the text. ccy, when given,
// receives the currency the text names: a code ("EUR"), "GBP" for "£", "EUR" for "€", "JPY"
// for "¥", "$" for a dollar sign (whichever dollar), empty when none.
AmountRead read_statement_amount(const QString& text, qint64& amount, QChar decimal_mark = QChar(),
                                 QString* ccy = nullptr);
// read_statement_amount == Ok.
bool parse_statement_amount(const QString& text, qint64& amount, QChar decimal_mark = QChar(), QString* ccy = nullptr);

// True when a currency read beside an amount fits the account's currency (a "$" fits the
// dollar currencies).
bool amount_ccy_fits(const QString& read_ccy, const QString& account_ccy);

// The words for a refused amount: "amount "x" is not a number" or "amount "x" is out of
// range (10^11 or more)".
QString amount_refusal(const QString& text, AmountRead why);

}  // namespace mintor
