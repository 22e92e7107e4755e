#include "core/import/csv_reader.h"

#include <QMap>

#include "core/import/statement_amount.h"

namespace mintor {

namespace {
bool fail(ReadError& err, int line, const QString& msg) {
    err = {line, msg};
    return false;
}

QChar char_setting(const QString& v) {
    if (v == QLatin1String("tab")) return QLatin1Char('\t');
    return v.isEmpty() ? QChar() : v.at(0);
}
QString char_text(QChar c) {
    if (c.isNull()) return QString();
    if (c == QLatin1Char('\t')) return QStringLiteral("tab");
    return QString(c);
}

// Indexes of the lines that hold data (not blank), from the first.
QList<int> filled_lines(const QStringList& lines) {
    QList<int> out;
    for (int i = 0; i < lines.size(); ++i)
        if (!lines.at(i).trimmed().isEmpty()) out << i;
    return out;
}

int column_of(const QStringList& titles, std::initializer_list<const char*> words) {
    for (const char* w : words)
        for (int i = 0; i < titles.size(); ++i)
            if (titles.at(i).trimmed().toLower() == QLatin1String(w)) return i;
    for (const char* w : words)
        for (int i = 0; i < titles.size(); ++i)
            if (titles.at(i).trimmed().toLower().contains(QLatin1String(w))) return i;
    return -1;
}

bool looks_like_date(const QString& t) {
    qwel::Date d;
    return parse_statement_date(t, DateOrder::DayMonthYear, d) || parse_statement_date(t, DateOrder::MonthDayYear, d) ||
           parse_statement_date(t, DateOrder::YearMonthDay, d);
}
}  // namespace

QString CsvMapping::to_text() const {
    return QStringLiteral("sep=%1|dec=%2|dates=%3|header=%4|date=%5|amount=%6|debit=%7|credit=%8|desc=%9|ref=%10")
        .arg(char_text(separator), char_text(decimal_mark), date_order_name(date_order))
        .arg(header)
        .arg(date_col)
        .arg(amount_col)
        .arg(debit_col)
        .arg(credit_col)
        .arg(desc_col)
        .arg(ref_col);
}

CsvMapping CsvMapping::from_text(const QString& text) {
    CsvMapping m;
    for (const QString& part : text.split(QLatin1Char('|'))) {
        const int eq = part.indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        const QString k = part.left(eq), v = part.mid(eq + 1);
        if (k == QLatin1String("sep")) m.separator = char_setting(v);
        else if (k == QLatin1String("dec")) m.decimal_mark = char_setting(v);
        else if (k == QLatin1String("dates")) date_order_from_name(v, m.date_order);
        else if (k == QLatin1String("header")) m.header = v.toInt();
        else if (k == QLatin1String("date")) m.date_col = v.toInt();
        else if (k == QLatin1String("amount")) m.amount_col = v.toInt();
        else if (k == QLatin1String("debit")) m.debit_col = v.toInt();
        else if (k == QLatin1String("credit")) m.credit_col = v.toInt();
        else if (k == QLatin1String("desc")) m.desc_col = v.toInt();
        else if (k == QLatin1String("ref")) m.ref_col = v.toInt();
    }
    return m;
}

QStringList split_csv_row(const QString& row, QChar separator) {
    QStringList out;
    QString cur;
    bool quoted = false;
    for (int i = 0; i < row.size(); ++i) {
        const QChar c = row.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < row.size() && row.at(i + 1) == QLatin1Char('"')) {
                    cur += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cur += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == separator) {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

QStringList csv_column_titles(const QStringList& lines, const CsvMapping& mapping) {
    const QList<int> rows = filled_lines(lines);
    if (rows.isEmpty() || mapping.separator.isNull()) return {};
    QStringList cells = split_csv_row(lines.at(rows.first()), mapping.separator);
    if (mapping.header != 1) {
        for (QString& c : cells) c.clear();
    }
    return cells;
}

bool complete_csv_mapping(const QStringList& lines, CsvMapping& m, ReadError& err) {
    const QList<int> rows = filled_lines(lines);
    if (rows.isEmpty()) return fail(err, 0, QStringLiteral("the file is empty"));
    if (m.separator.isNull()) {
        const QList<QChar> candidates{QLatin1Char(','), QLatin1Char(';'), QLatin1Char('\t'), QLatin1Char('|')};
        QList<QChar> fitting;
        for (QChar sep : candidates) {
            const qsizetype n = split_csv_row(lines.at(rows.first()), sep).size();
            if (n < 2) continue;
            bool same = true;
            for (int r : rows)
                if (split_csv_row(lines.at(r), sep).size() != n) same = false;
            if (same) fitting << sep;
        }
        if (fitting.size() != 1)
            return fail(err, 0, fitting.isEmpty() ? QStringLiteral("no separator splits every row into the same columns")
                                                  : QStringLiteral("the separator cannot be worked out; choose it"));
        m.separator = fitting.first();
    }
    const QStringList first = split_csv_row(lines.at(rows.first()), m.separator);
    if (m.header < 0) {
        bool any_date = false;
        for (const QString& c : first)
            if (looks_like_date(c)) any_date = true;
        m.header = any_date ? 0 : 1;
    }
    if (!m.columns_set()) {
        if (m.header == 1) {
            if (m.date_col < 0) m.date_col = column_of(first, {"date", "posted", "datum", "booking"});
            if (m.amount_col < 0 && m.debit_col < 0 && m.credit_col < 0) {
                m.debit_col = column_of(first, {"debit", "paid out", "money out", "withdrawal", "out"});
                m.credit_col = column_of(first, {"credit", "paid in", "money in", "deposit", "in"});
                if (m.debit_col < 0 || m.credit_col < 0 || m.debit_col == m.credit_col) {
                    m.debit_col = m.credit_col = -1;
                    m.amount_col = column_of(first, {"amount", "value", "betrag", "sum"});
                }
            }
            if (m.desc_col < 0) m.desc_col = column_of(first, {"description", "payee", "details", "narrative", "name", "memo", "text"});
            if (m.ref_col < 0) m.ref_col = column_of(first, {"reference", "ref", "number", "check", "cheque"});
        } else if (rows.size() > 0) {
            // without a header: the date is the first column holding dates, the amount the
            // first other one holding amounts in every row, the description the longest text
            const int ncol = int(first.size());
            for (int c = 0; c < ncol; ++c) {
                bool dates = true, amounts = true;
                for (int r : rows) {
                    const QStringList cells = split_csv_row(lines.at(r), m.separator);
                    qint64 a = 0;
                    if (c >= cells.size() || !looks_like_date(cells.at(c))) dates = false;
                    if (c >= cells.size() || !parse_statement_amount(cells.at(c), a, m.decimal_mark)) amounts = false;
                }
                if (dates && m.date_col < 0) m.date_col = c;
                else if (amounts && m.amount_col < 0) m.amount_col = c;
                else if (m.desc_col < 0 && !dates && !amounts) m.desc_col = c;
            }
        }
        if (!m.columns_set()) return fail(err, 0, QStringLiteral("the date and amount columns cannot be worked out; choose them"));
    }
    const int start = m.header == 1 ? 1 : 0;
    if (m.decimal_mark.isNull()) {
        bool comma = false, dot = false;
        for (int i = start; i < rows.size(); ++i) {
            const QStringList cells = split_csv_row(lines.at(rows.at(i)), m.separator);
            for (int c : {m.amount_col, m.debit_col, m.credit_col}) {
                if (c < 0 || c >= cells.size()) continue;
                const QString t = cells.at(c).trimmed();
                const int d = t.lastIndexOf(QLatin1Char('.')), k = t.lastIndexOf(QLatin1Char(','));
                const int last = qMax(d, k);
                if (last >= 0 && t.size() - last - 1 == 2) (last == k ? comma : dot) = true;
            }
        }
        if (comma && dot) return fail(err, 0, QStringLiteral("the amounts use both \".\" and \",\" as decimal mark; choose it"));
        m.decimal_mark = comma ? QLatin1Char(',') : QLatin1Char('.');
    }
    if (m.date_order == DateOrder::Auto) {
        QStringList dates;
        for (int i = start; i < rows.size(); ++i) {
            const QStringList cells = split_csv_row(lines.at(rows.at(i)), m.separator);
            if (m.date_col < cells.size()) dates << cells.at(m.date_col);
        }
        bool ambiguous = false;
        if (!detect_date_order(dates, m.date_order, ambiguous) && ambiguous)
            return fail(err, 0, QStringLiteral("the dates fit both day-month and month-day order; choose the order"));
        // dates that fit no order are reported with their line by read_csv
    }
    return true;
}

bool read_csv(const QStringList& lines, CsvMapping m, Statement& st, ReadError& err) {
    st = Statement();
    st.format = StatementFormat::Csv;
    if (m.separator.isNull() || m.header < 0 || !m.columns_set() || m.decimal_mark.isNull() ||
        m.date_order == DateOrder::Auto) {
        if (!complete_csv_mapping(lines, m, err)) return false;
    }
    const QList<int> rows = filled_lines(lines);
    for (int i = m.header == 1 ? 1 : 0; i < rows.size(); ++i) {
        const int no = rows.at(i) + 1;
        const QStringList cells = split_csv_row(lines.at(rows.at(i)), m.separator);
        auto cell = [&cells](int c) { return c >= 0 && c < cells.size() ? cells.at(c).trimmed() : QString(); };
        StatementLine l;
        l.line_no = no;
        if (m.date_col >= cells.size()) return fail(err, no, QStringLiteral("the row has too few columns"));
        if (!parse_statement_date(cell(m.date_col), m.date_order, l.date))
            return fail(err, no, QStringLiteral("impossible date \"") + cell(m.date_col) + QStringLiteral("\""));
        if (m.amount_col >= 0) {
            if (!parse_statement_amount(cell(m.amount_col), l.amount, m.decimal_mark))
                return fail(err, no, QStringLiteral("amount \"") + cell(m.amount_col) + QStringLiteral("\" is not a number"));
        } else {
            qint64 out = 0, in = 0;
            const QString d = cell(m.debit_col), c = cell(m.credit_col);
            if (!d.isEmpty() && !parse_statement_amount(d, out, m.decimal_mark))
                return fail(err, no, QStringLiteral("amount \"") + d + QStringLiteral("\" is not a number"));
            if (!c.isEmpty() && !parse_statement_amount(c, in, m.decimal_mark))
                return fail(err, no, QStringLiteral("amount \"") + c + QStringLiteral("\" is not a number"));
            if (d.isEmpty() && c.isEmpty()) return fail(err, no, QStringLiteral("the row has no amount"));
            l.amount = qAbs(in) - qAbs(out);
        }
        l.payee = cell(m.desc_col);
        l.ref = cell(m.ref_col);
        st.lines.push_back(l);
    }
    if (st.lines.empty()) return fail(err, 0, QStringLiteral("no transactions in the file"));
    return true;
}

}  // namespace mintor
