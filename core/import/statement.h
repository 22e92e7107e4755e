#pragma once
// A bank statement as the import reads it, whatever file it came from: its lines (date,
// signed amount, payee, memo, reference, the bank's own transaction id) and, when the file
// carries one, the closing balance. Amounts are minor units seen from the account: money in
// is positive, money out negative (a card purchase is negative).

#include <QString>
#include <QStringList>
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
    QString transfer_account;  // QIF "L[Savings]": the other account of a transfer, by name
    QString ccy;               // a currency the line's amount names ("EUR -5.00"); empty when none
};

struct Statement {
    StatementFormat format = StatementFormat::Unknown;
    QString ccy;         // the statement's currency; empty when the file does not say
    QString account_id;  // the bank's account number (OFX ACCTID, QIF account name, CSV account column)
    QString kind;        // "bank", "credit card", "cash", "investment"
    bool investment = false;  // an investment account's statement: not imported
    std::vector<StatementLine> lines;
    // Lines of the file that are no transactions and were passed over, in words
    // ("line 3: opening balance 5,762.36 passed over").
    QStringList notices;
    bool has_closing = false;  // the closing balance (OFX LEDGERBAL, or entered by the user)
    qint64 closing_balance = 0;
    qwel::Date closing_date;
};

// A file with one statement or several (an OFX file with a checking and a card account, a
// QIF file with several !Account sections, a CSV file with an account column).
struct StatementSet {
    std::vector<Statement> statements;
};

// "statement 2: account 1234 (USD, credit card, 3 lines)".
QString statement_label(const Statement& st, int number);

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
