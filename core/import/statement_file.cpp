/*
 * Reads a bank statement file and picks the one statement that goes into an account.
 * read_statement_set settles the format first, guessing it from the first 4096 bytes when none is
 * given. It then passes OFX to its reader by path, and QIF or CSV to their readers as decoded text
 * lines. choose_statement selects by requested number, by an account number found in the account's
 * details, or as the only non-investment statement. read_statement_file runs the two in that
 * order, and the first call fills in the options' format and CSV mapping.
 */
#include "core/import/statement_file.h"

#include <QFile>

#include "core/import/ofx_reader.h"
#include "core/import/qif_reader.h"
#include "core/import/text_file.h"

namespace mintor {

namespace {
// Keeps only letters and digits, upper-cased, so "fr76 3000-1234" and "FR7630001234" give the same
// text; both sides of the account-number match go through it.
QString digits_of(const QString& t) {
    QString d;
    for (QChar c : t)
        if (c.isLetterOrNumber()) d += c.toUpper();
    return d;
}
}  // namespace

bool read_statement_set(const QString& path, StatementReadOptions& options, StatementSet& set, ReadError& err) {
    set = StatementSet();
    if (options.format == StatementFormat::Unknown) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            err = {0, QStringLiteral("Cannot read ") + path + QStringLiteral(": ") + f.errorString()};
            return false;
        }
        // Only the first 4096 bytes feed the guess; f is closed when this block ends, before a
        // reader opens the file again by path.
        options.format = guess_format(path, f.read(4096));
    }
    if (options.format == StatementFormat::Ofx) return read_ofx(path, set, err);
    QStringList lines;
    if (!read_text_lines(path, lines, err)) return false;
    if (options.format == StatementFormat::Qif) return read_qif(lines, options.date_order, set, err);
    // Any format that is neither OFX nor QIF is read as CSV, so the mapping is completed from the
    // lines before read_csv uses it.
    if (!complete_csv_mapping(lines, options.csv, err)) return false;
    return read_csv(lines, options.csv, set, err);
}

bool choose_statement(const StatementSet& set, const StatementReadOptions& options, Statement& st, ReadError& err) {
    const int n = int(set.statements.size());
    auto refuse_investment = [&](int i) {
        err = {0, (n > 1 ? QStringLiteral("statement %1 is an investment account's").arg(i + 1)
                         : QStringLiteral("the file holds an investment account's statement")) +
                      QStringLiteral(": only bank, cash and credit-card statements can be imported")};
        return false;
    };
    int chosen = -1;
    if (options.statement > 0) {
        if (options.statement > n) {
            err = {0, QStringLiteral("the file holds %1 statement(s); there is no statement %2").arg(n).arg(options.statement)};
            return false;
        }
        chosen = options.statement - 1;
    } else if (n == 1) {
        chosen = 0;
    } else {
        // the statement whose account number the account's details hold
        const QString details = digits_of(options.account_details);
        QList<int> named, importable;
        for (int i = 0; i < n; ++i) {
            const Statement& s = set.statements[size_t(i)];
            if (!s.investment) importable << i;
            const QString id = digits_of(s.account_id);
            // Ids shorter than four characters are ignored, so a short number such as "12" cannot
            // match inside unrelated digits of the details.
            if (id.size() >= 4 && details.contains(id)) named << i;
        }
        // A named match is used only when exactly one statement matches; otherwise the single
        // importable one, e.g. three statements with one investment and none named leave two
        // importable and fail.
        if (named.size() == 1) chosen = named.first();
        else if (importable.size() == 1) chosen = importable.first();
    }
    if (chosen < 0) {
        QStringList labels;
        for (int i = 0; i < n; ++i) labels << statement_label(set.statements[size_t(i)], i + 1);
        err = {0, QStringLiteral("the file holds %1 statements (").arg(n) + labels.join(QStringLiteral("; ")) +
                      QStringLiteral("): choose the one for this account (--statement N), or write its account number "
                                     "in the account's details")};
        return false;
    }
    if (set.statements[size_t(chosen)].investment) return refuse_investment(chosen);
    const Statement& c = set.statements[size_t(chosen)];
    // A statement with no lines is still accepted when it carries a closing balance.
    if (c.lines.empty() && !c.has_closing) {
        err = {0, (n > 1 ? QStringLiteral("statement %1 holds").arg(chosen + 1) : QStringLiteral("the statement holds")) +
                      QStringLiteral(" no transactions and no closing balance")};
        return false;
    }
    st = set.statements[size_t(chosen)];
    return true;
}

bool read_statement_file(const QString& path, StatementReadOptions& options, Statement& st, ReadError& err) {
    StatementSet set;
    if (!read_statement_set(path, options, set, err)) return false;
    return choose_statement(set, options, st, err);
}

}  // namespace mintor
