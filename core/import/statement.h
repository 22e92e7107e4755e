#pragma once
// A bank statement as the import reads it, whatever file it came from: its lines (date,
// signed amount, payee, memo, reference, the bank's own transaction id) and, when the file
// carries one, the closing balance. Amounts are minor units seen from the account: money in
// is positive, money out negative (a card purchase is negative).

#include <QString>
#include <QtGlobal>
#include <vector>

#include "qwellib/dates.h"

namespace mintor {

enum class StatementFormat { Unknown, Ofx, Qif, Csv };

struct StatementLine {
    int line_no = 0;  // where the line starts in the file (1-based)
    qwel::Date date;
    qint64 amount = 0;
    QString payee;
    QString memo;
    QString ref;
    QString bank_id;  // the bank's transaction id (OFX FITID); empty when none
};

struct Statement {
    StatementFormat format = StatementFormat::Unknown;
    QString ccy;         // the statement's currency; empty when the file does not say
    QString account_id;  // the bank's account number, when given
    std::vector<StatementLine> lines;
    bool has_closing = false;  // the closing balance (OFX LEDGERBAL, or entered by the user)
    qint64 closing_balance = 0;
    qwel::Date closing_date;
};

// Why a file could not be read: the message and the line of the file it is about (0 when
// it is about the whole file).
struct ReadError {
    int line = 0;
    QString message;
    // "line 12: " + message, or the message alone.
    QString text() const;
};

// "ofx", "qif", "csv" and back; Unknown for anything else.
QString format_name(StatementFormat f);
StatementFormat format_from_name(const QString& name);
// The format a file's name and first bytes suggest (OFX/QFX header or tag, QIF !Type line,
// otherwise CSV).
StatementFormat guess_format(const QString& path, const QByteArray& head);

// The text to show for the payee of a line: its payee, else its memo.
QString line_text(const StatementLine& l);

}  // namespace mintor
