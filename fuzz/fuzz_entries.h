#pragma once
// What each fuzz harness does with one input, shared with the regression test that runs the
// inputs the fuzzers found (tests/data/fuzz/<reader>/) in the normal test suite. Each entry
// reads the bytes as its reader does and checks what must hold of any result: a refusal has
// words, and every line read has a real date in the readers' range and an amount below the
// limit (nothing the core would have to refuse later).

#include <QByteArray>
#include <QStringList>
#include <cstdlib>

#include "core/import/csv_reader.h"
#include "core/import/ofx_reader.h"
#include "core/import/qif_reader.h"
#include "core/import/statement_amount.h"
#include "core/import/statement_date.h"
#include "core/import/text_file.h"
#include "qwellib/amounts.h"

namespace mintor_fuzz {

inline void must(bool ok) {
    if (!ok) std::abort();
}

inline void check_set(bool read, const mintor::StatementSet& set, const mintor::ReadError& err) {
    if (!read) {
        must(!err.message.isEmpty());
        return;
    }
    for (const mintor::Statement& st : set.statements)
        for (const mintor::StatementLine& l : st.lines) {
            must(qwel::is_valid_date(l.date));
            must(l.date.year >= mintor::kFirstStatementYear && l.date.year <= mintor::kLastStatementYear);
            must(l.amount < mintor::kStatementAmountLimit && l.amount > -mintor::kStatementAmountLimit);
        }
}

inline void ofx(const QByteArray& bytes) {
    mintor::StatementSet set;
    mintor::ReadError err;
    check_set(mintor::read_ofx_bytes(bytes, set, err, false), set, err);
}

inline void qif(const QByteArray& bytes) {
    QStringList lines;
    mintor::ReadError err;
    if (!mintor::decode_text_lines(bytes, lines, err)) return;
    mintor::StatementSet set;
    check_set(mintor::read_qif(lines, mintor::DateOrder::Auto, set, err), set, err);
}

inline void csv(const QByteArray& bytes) {
    QStringList lines;
    mintor::ReadError err;
    if (!mintor::decode_text_lines(bytes, lines, err)) return;
    mintor::CsvMapping m;
    mintor::StatementSet set;
    const bool read = mintor::complete_csv_mapping(lines, m, err) && mintor::read_csv(lines, m, set, err);
    check_set(read, set, err);
    // a mapping read back from its text is the same mapping
    if (read) must(mintor::CsvMapping::from_text(m.to_text()) == m);
}

// Each line an amount and a date: what is read is in range, and an amount written back as
// the program writes it reads as the same amount.
inline void amount_and_date(const QByteArray& bytes) {
    const QStringList parts = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    QStringList dates;
    for (const QString& p : parts) {
        for (QChar mark : {QChar(), QChar(u'.'), QChar(u',')}) {
            qint64 a = 0;
            QString ccy;
            if (mintor::read_statement_amount(p, a, mark, &ccy) == mintor::AmountRead::Ok) {
                must(a < mintor::kStatementAmountLimit && a > -mintor::kStatementAmountLimit);
                qint64 back = 0;
                must(mintor::parse_statement_amount(qwel::format_amount(a), back, QChar(u'.')) && back == a);
            }
        }
        for (auto order : {mintor::DateOrder::Auto, mintor::DateOrder::DayMonthYear, mintor::DateOrder::MonthDayYear,
                           mintor::DateOrder::YearMonthDay}) {
            qwel::Date d;
            if (mintor::parse_statement_date(p, order, d)) {
                must(qwel::is_valid_date(d));
                must(d.year >= mintor::kFirstStatementYear && d.year <= mintor::kLastStatementYear);
            }
        }
        dates << p;
    }
    mintor::DateOrder order = mintor::DateOrder::Auto;
    bool ambiguous = false;
    if (mintor::detect_date_order(dates, order, ambiguous)) must(order != mintor::DateOrder::Auto);
}

}  // namespace mintor_fuzz
