/*
 * Reads bank statement CSV files into a StatementSet. A CsvMapping names the separator, decimal
 * mark, date order, header line and column indexes. complete_csv_mapping fills in whatever the
 * mapping leaves unset: it picks the separator by row widths, locates the header with find_layout,
 * finds columns by title words or, without a header, by cell contents, and then works out the
 * decimal mark and the date order. read_csv completes a copy of the mapping when needed, then
 * turns each data row into a StatementLine, with one Statement for each value of the account
 * column. csv_mapping_fits checks a remembered mapping against a new file by its width, a
 * fingerprint of its titles and its highest column.
 */
#include "core/import/csv_reader.h"

#include <QCryptographicHash>
#include <QMap>
#include <QSet>

#include "core/import/statement_amount.h"

namespace mintor {

namespace {
// Records the line and the message, then returns false, so callers can return it directly.
bool fail(ReadError& err, int line, const QString& msg) {
    err = {line, msg};
    return false;
}

// "tab" stands for a tab; otherwise the first character is used. An empty value gives a null
// QChar, which complete_csv_mapping treats as "work it out".
QChar char_setting(const QString& v) {
    if (v == QLatin1String("tab")) return QLatin1Char('\t');
    return v.isEmpty() ? QChar() : v.at(0);
}
QString char_text(QChar c) {
    if (c.isNull()) return QString();
    if (c == QLatin1Char('\t')) return QStringLiteral("tab");
    return QString(c);
}

// The keys from_text understands; unknown_keys reports any part whose key is not among them.
const char* const kKeys[] = {"sep",  "dec",  "dates", "header", "date",    "amount", "debit", "credit", "type",
                             "desc", "memo", "ref",   "ccy",    "account", "negate", "cols",  "titles"};

// Indexes of the lines that hold data (not blank), from the first.
QList<int> filled_lines(const QStringList& lines) {
    // The indexes returned are file line numbers counted from 0. Elsewhere, "rows" is this list,
    // and Layout::first_data indexes into it rather than into lines.
    QList<int> out;
    for (int i = 0; i < lines.size(); ++i)
        if (!lines.at(i).trimmed().isEmpty()) out << i;
    return out;
}

// The first title of a file can carry a byte order mark (U+FEFF), which trimmed() does not remove,
// so it is dropped by hand before inner whitespace is collapsed.
QString title_key(QString t) {
    t = t.trimmed().toLower();
    if (t.startsWith(QChar(0xFEFF))) t.remove(0, 1);
    return t.simplified();
}

// The column whose title is one of the words (in their order of preference), else whose
// title contains one of them; titles holding an excluded word, and columns taken, are passed.
int column_of(const QStringList& titles, std::initializer_list<const char*> words,
              std::initializer_list<const char*> exclude = {}, const QSet<int>& taken = {}) {
    // There are two passes. The first looks for exact title matches, in the order the words are
    // preferred. The second accepts titles that merely contain a word, but only for words longer
    // than 3 characters, and exclusions apply only to this pass. For example, "Closing date" is
    // refused for "date" because of "closing", and "Interest" is never taken for "in".
    auto excluded = [&](const QString& t) {
        for (const char* x : exclude)
            if (t.contains(QString::fromUtf8(x))) return true;
        return false;
    };
    for (const char* w : words)
        for (int i = 0; i < titles.size(); ++i)
            if (!taken.contains(i) && title_key(titles.at(i)) == QString::fromUtf8(w)) return i;
    for (const char* w : words)
        for (int i = 0; i < titles.size(); ++i) {
            const QString t = title_key(titles.at(i));
            if (!taken.contains(i) && !excluded(t) && QString::fromUtf8(w).size() > 3 && t.contains(QString::fromUtf8(w)))
                return i;
        }
    return -1;
}

bool looks_like_date(const QString& t) {
    qwel::Date d;
    return parse_statement_date(t, DateOrder::DayMonthYear, d) || parse_statement_date(t, DateOrder::MonthDayYear, d) ||
           parse_statement_date(t, DateOrder::YearMonthDay, d);
}

// "debit" (money out: -1), "credit" (money in: 1), else 0.
int type_sign(const QString& text) {
    // Only the whole cell counts, case aside: "D" gives -1 and "Credit" gives 1, but "Debit card"
    // gives 0.
    const QString t = text.trimmed().toLower();
    static const char* const out[] = {"debit", "débit", "dr", "d", "withdrawal", "soll", "cargo", "out"};
    static const char* const in[] = {"credit", "crédit", "cr", "c", "deposit", "haben", "abono", "in"};
    for (const char* w : out)
        if (t == QString::fromUtf8(w)) return -1;
    for (const char* w : in)
        if (t == QString::fromUtf8(w)) return 1;
    return 0;
}

// The normalised titles are joined by a control character, so "ab","c" and "a","bc" hash
// differently. The first 12 hex digits of the SHA-1 are kept, and csv_mapping_fits compares them
// against mapping.titles.
QString titles_fingerprint(const QStringList& cells) {
    QStringList keys;
    for (const QString& c : cells) keys << title_key(c);
    return QString::fromLatin1(
        QCryptographicHash::hash(keys.join(QLatin1Char('\x1f')).toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
}

// The layout of the file under a separator: the width most rows have, the header row (line
// index, -1 none) and the first data row.
struct Layout {
    // The number of cells in the header row or in the most common row.
    int width = 0;
    int header_line = -1;
    int first_data = -1;  // index into rows
};

// QMap walks the widths upward and replaces the best on an equal count, so a tie goes to the wider
// width. Example: 5 rows of 3 cells and 5 rows of 6 cells give 6. count receives the number of
// rows at that width.
int modal_width(const QStringList& lines, const QList<int>& rows, QChar sep, int* count = nullptr) {
    QMap<int, int> widths;
    for (int r : rows) ++widths[int(split_csv_row(lines.at(r), sep).size())];
    int best = 0, n = 0;
    for (auto it = widths.cbegin(); it != widths.cend(); ++it)
        if (it.value() > n || (it.value() == n && it.key() > best)) {
            best = it.key();
            n = it.value();
        }
    if (count) *count = n;
    return best;
}

// With header >= 1 it is a line number counted from 1; that line must hold data, and its own cell
// count becomes the width. Otherwise the first row of the modal width is taken, and earlier rows
// (a bank's preamble) are passed over. That row counts as data when header is 0 or it holds a
// date-like cell; otherwise it is the header, and data starts at the next row.
bool find_layout(const QStringList& lines, const QList<int>& rows, const CsvMapping& m, Layout& out, ReadError& err) {
    out.width = modal_width(lines, rows, m.separator);
    if (m.header > 1 || m.header == 1) {
        const int line = m.header - 1;
        int at = -1;
        for (int i = 0; i < rows.size(); ++i)
            if (rows.at(i) == line) at = i;
        if (at < 0) return fail(err, m.header, QStringLiteral("header=%1: that line of the file is empty or missing").arg(m.header));
        out.header_line = line;
        out.first_data = at + 1;
        out.width = int(split_csv_row(lines.at(line), m.separator).size());
        return true;
    }
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList cells = split_csv_row(lines.at(rows.at(i)), m.separator);
        if (int(cells.size()) != out.width) continue;
        bool any_date = false;
        for (const QString& c : cells)
            if (looks_like_date(c)) any_date = true;
        if (m.header == 0 || any_date) {
            out.first_data = i;
        } else {
            out.header_line = rows.at(i);
            out.first_data = i + 1;
        }
        return true;
    }
    return fail(err, 0, QStringLiteral("no row of the file can be read as a transaction"));
}

// Used in error messages, for example: 0 "Date", 1, 2 "Amount" (an untitled column shows its
// number only).
QString columns_found(const QStringList& titles) {
    QStringList parts;
    for (int i = 0; i < titles.size(); ++i)
        parts << (titles.at(i).trimmed().isEmpty() ? QString::number(i)
                                                   : QStringLiteral("%1 \"%2\"").arg(i).arg(titles.at(i).trimmed()));
    return parts.join(QStringLiteral(", "));
}

}  // namespace

// The ten core keys are always written, and the optional ones only when set, joined by '|'. The
// titles value is hex, so it cannot contain the joiner.
QString CsvMapping::to_text() const {
    QStringList parts{QStringLiteral("sep=") + char_text(separator), QStringLiteral("dec=") + char_text(decimal_mark),
                      QStringLiteral("dates=") + date_order_name(date_order), QStringLiteral("header=%1").arg(header),
                      QStringLiteral("date=%1").arg(date_col), QStringLiteral("amount=%1").arg(amount_col),
                      QStringLiteral("debit=%1").arg(debit_col), QStringLiteral("credit=%1").arg(credit_col),
                      QStringLiteral("desc=%1").arg(desc_col), QStringLiteral("ref=%1").arg(ref_col)};
    if (type_col >= 0) parts << QStringLiteral("type=%1").arg(type_col);
    if (memo_col >= 0) parts << QStringLiteral("memo=%1").arg(memo_col);
    if (ccy_col >= 0) parts << QStringLiteral("ccy=%1").arg(ccy_col);
    if (account_col >= 0) parts << QStringLiteral("account=%1").arg(account_col);
    if (negate) parts << QStringLiteral("negate=1");
    if (columns > 0) parts << QStringLiteral("cols=%1").arg(columns);
    if (!titles.isEmpty()) parts << QStringLiteral("titles=") + titles;
    return parts.join(QLatin1Char('|'));
}

// Parts without '=' and unknown keys are skipped, and a key that is absent keeps the CsvMapping
// default. The separator value is not trimmed, so a space separator survives. A number that does
// not parse gives 0 through QString::toInt.
CsvMapping CsvMapping::from_text(const QString& text) {
    CsvMapping m;
    for (const QString& part : text.split(QLatin1Char('|'))) {
        const int eq = int(part.indexOf(QLatin1Char('=')));
        if (eq < 0) continue;
        const QString k = part.left(eq).trimmed(), v = part.mid(eq + 1);
        const QString tv = v.trimmed();
        if (k == QLatin1String("sep")) m.separator = tv == QLatin1String("tab") ? QLatin1Char('\t') : char_setting(v);
        else if (k == QLatin1String("dec")) m.decimal_mark = char_setting(tv);
        else if (k == QLatin1String("dates")) date_order_from_name(tv, m.date_order);
        else if (k == QLatin1String("header")) m.header = tv.toInt();
        else if (k == QLatin1String("date")) m.date_col = tv.toInt();
        else if (k == QLatin1String("amount")) m.amount_col = tv.toInt();
        else if (k == QLatin1String("debit")) m.debit_col = tv.toInt();
        else if (k == QLatin1String("credit")) m.credit_col = tv.toInt();
        else if (k == QLatin1String("type")) m.type_col = tv.toInt();
        else if (k == QLatin1String("desc")) m.desc_col = tv.toInt();
        else if (k == QLatin1String("memo")) m.memo_col = tv.toInt();
        else if (k == QLatin1String("ref")) m.ref_col = tv.toInt();
        else if (k == QLatin1String("ccy")) m.ccy_col = tv.toInt();
        else if (k == QLatin1String("account")) m.account_col = tv.toInt();
        else if (k == QLatin1String("negate")) m.negate = tv == QLatin1String("1") || tv == QLatin1String("yes");
        else if (k == QLatin1String("cols")) m.columns = tv.toInt();
        else if (k == QLatin1String("titles")) m.titles = tv;
    }
    return m;
}

// Blank parts are ignored. A part is reported, trimmed, when its key is unknown or it has no '='.
QStringList CsvMapping::unknown_keys(const QString& text) {
    QStringList out;
    for (const QString& part : text.split(QLatin1Char('|'))) {
        if (part.trimmed().isEmpty()) continue;
        const int eq = int(part.indexOf(QLatin1Char('=')));
        const QString k = (eq < 0 ? part : part.left(eq)).trimmed();
        bool known = false;
        for (const char* key : kKeys)
            if (k == QLatin1String(key)) known = true;
        if (!known || eq < 0) out << part.trimmed();
    }
    return out;
}

// A quote opens or closes quoting anywhere in a cell and is itself dropped. Inside quotes, a
// doubled quote gives one quote and the separator is kept as text. Example: a,"b,""c""",d gives a
// | b,"c" | d. An empty row gives one empty cell, and a trailing separator gives a trailing empty
// cell.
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

// Returns the header cells, or as many empty titles as the layout's width when there is no header.
// The list is empty when the file has no data, the separator is unset or no layout is found.
QStringList csv_column_titles(const QStringList& lines, const CsvMapping& mapping) {
    const QList<int> rows = filled_lines(lines);
    if (rows.isEmpty() || mapping.separator.isNull()) return {};
    Layout layout;
    ReadError ignored;
    if (!find_layout(lines, rows, mapping, layout, ignored)) return {};
    if (layout.header_line >= 0) return split_csv_row(lines.at(layout.header_line), mapping.separator);
    QStringList cells;
    for (int i = 0; i < layout.width; ++i) cells << QString();
    return cells;
}

// Only the parts left unset are filled in. The order matters: the layout needs the separator, the
// columns need the layout, the decimal mark is read from the amount columns, and the date order
// from the date column.
bool complete_csv_mapping(const QStringList& lines, CsvMapping& m, ReadError& err) {
    const QList<int> rows = filled_lines(lines);
    if (rows.isEmpty()) return fail(err, 0, QStringLiteral("the file is empty"));
    if (m.separator.isNull()) {
        // the separator that gives the most rows one width of two columns or more
        const QList<QChar> candidates{QLatin1Char(','), QLatin1Char(';'), QLatin1Char('\t'), QLatin1Char('|')};
        QChar best;
        int best_rows = 0;
        bool tie = false;
        for (QChar sep : candidates) {
            int n = 0;
            if (modal_width(lines, rows, sep, &n) < 2) continue;
            if (n > best_rows) {
                best = sep;
                best_rows = n;
                tie = false;
            } else if (n == best_rows) {
                tie = true;
            }
        }
        if (best.isNull())
            return fail(err, 0, QStringLiteral("no separator (, ; tab |) splits the rows into columns; choose it (sep=)"));
        if (tie) return fail(err, 0, QStringLiteral("the separator cannot be worked out; choose it (sep=, sep=; or sep=tab)"));
        m.separator = best;
    }
    Layout layout;
    if (!find_layout(lines, rows, m, layout, err)) return false;
    // The header found is stored as a line number counted from 1 (0 for none), so later reads take
    // the explicit path in find_layout.
    if (m.header < 0) m.header = layout.header_line < 0 ? 0 : layout.header_line + 1;
    const QStringList titles =
        layout.header_line >= 0 ? split_csv_row(lines.at(layout.header_line), m.separator) : QStringList();
    // The width and the titles fingerprint are kept so that csv_mapping_fits can later check
    // another file against this mapping.
    m.columns = layout.width;
    m.titles = layout.header_line >= 0 ? titles_fingerprint(titles) : QString();

    // the data rows' cells of a column
    auto column_cells = [&](int c) {
        QStringList out;
        for (int i = layout.first_data; i < rows.size(); ++i) {
            const QStringList cells = split_csv_row(lines.at(rows.at(i)), m.separator);
            if (c >= 0 && c < cells.size() && !cells.at(c).trimmed().isEmpty()) out << cells.at(c).trimmed();
        }
        return out;
    };
    // Each column found goes into taken so that later searches cannot reuse it. A -1 in taken
    // matches no column.
    if (!m.columns_set() && layout.header_line >= 0) {
        QSet<int> taken;
        if (m.date_col < 0)
            m.date_col = column_of(titles,
                                   {"date", "transaction date", "transaction_date", "trans date", "trans. date",
                                    "booking date", "posting date", "posted date", "buchungstag", "buchungsdatum", "datum",
                                    "fecha", "fecha operación", "date opération", "date d'opération", "date de valeur",
                                    "value date", "valuta", "posted", "date"},
                                   {"initial", "final", "start", "end", "opening", "closing", "balance"});
        taken << m.date_col;
        // A debit/credit pair is used only when both columns are found and differ; otherwise the
        // search falls back to a single signed amount column.
        if (m.amount_col < 0 && m.debit_col < 0 && m.credit_col < 0) {
            m.debit_col = column_of(titles, {"debit", "debits", "débit", "débits", "withdrawal", "withdrawals", "paid out",
                                             "money out", "out", "soll", "ausgang", "cargo", "débito"},
                                    {"card", "type"}, taken);
            m.credit_col = column_of(titles, {"credit", "credits", "crédit", "crédits", "deposit", "deposits", "paid in",
                                              "money in", "in", "haben", "eingang", "abono", "crédito"},
                                     {"card", "type"}, taken);
            if (m.debit_col < 0 || m.credit_col < 0 || m.debit_col == m.credit_col) {
                m.debit_col = m.credit_col = -1;
                m.amount_col = column_of(titles, {"amount", "montant", "betrag", "importe", "valor", "value", "sum", "net"},
                                         {"original", "balance", "initial", "final", "solde", "saldo", "fee"}, taken);
            }
        }
        taken << m.amount_col << m.debit_col << m.credit_col;
        // A type column is kept only when it has cells and every one of them is a debit or credit
        // word for type_sign.
        if (m.amount_col >= 0 && m.type_col < 0) {
            const int t = column_of(titles, {"transaction type", "type", "debit/credit", "dr/cr", "sens", "soll/haben"}, {}, taken);
            bool words = t >= 0;
            for (const QString& v : column_cells(t))
                if (type_sign(v) == 0) words = false;
            if (words && !column_cells(t).isEmpty()) m.type_col = t;
        }
        taken << m.type_col;
        if (m.desc_col < 0)
            m.desc_col = column_of(titles,
                                   {"description", "payee", "payee name", "merchant name", "merchant", "name", "details",
                                    "narrative", "transactions", "transaction", "libellé", "libelle", "remarque",
                                    "auftraggeber/empfänger", "empfänger", "beschreibung", "concepto", "text", "memo", "desc",
                                    "notes", "note", "item1"},
                                   {"short_name", "account", "original", "card", "file"}, taken);
        taken << m.desc_col;
        if (m.memo_col < 0)
            m.memo_col = column_of(titles, {"memo", "notes", "note", "buchungstext", "description 1", "remarque", "comment"},
                                   {"account", "file"}, taken);
        // A memo column with no filled cells is dropped.
        if (m.memo_col >= 0 && column_cells(m.memo_col).isEmpty()) m.memo_col = -1;
        taken << m.memo_col;
        if (m.ref_col < 0)
            m.ref_col = column_of(titles,
                                  {"reference", "ref", "check number", "checknumber", "cheque number", "check", "cheque", "num",
                                   "n° de transaction", "transaction id", "number"},
                                  {"account", "card", "document", "original"}, taken);
        taken << m.ref_col;
        if (m.ccy_col < 0) m.ccy_col = column_of(titles, {"currency", "ccy", "monn.", "währung", "moneda", "devise"}, {"original"}, taken);
        taken << m.ccy_col;
        if (m.account_col < 0) m.account_col = column_of(titles, {"account", "account name", "konto", "compte", "cuenta"}, {}, taken);
    } else if (!m.columns_set()) {
        // without a header: the date is the first column holding dates, the amount the first
        // other one holding amounts in every row, the description the first other one
        for (int c = 0; c < layout.width; ++c) {
            const QStringList cells = column_cells(c);
            bool dates = !cells.isEmpty(), amounts = !cells.isEmpty();
            for (const QString& v : cells) {
                qint64 a = 0;
                if (!looks_like_date(v)) dates = false;
                if (!parse_statement_amount(v, a, m.decimal_mark)) amounts = false;
            }
            if (dates && m.date_col < 0) m.date_col = c;
            else if (amounts && m.amount_col < 0) m.amount_col = c;
            else if (m.desc_col < 0 && !dates && !amounts && !cells.isEmpty()) m.desc_col = c;
        }
    }
    // The message says what was found and lists the columns with their numbers, from the titles or
    // else from the first data row.
    if (!m.columns_set()) {
        QString found;
        if (m.date_col >= 0) found += QStringLiteral("the date in column %1").arg(m.date_col);
        else found += QStringLiteral("no date column");
        if (m.amount_col >= 0) found += QStringLiteral(", the amount in column %1").arg(m.amount_col);
        else if (m.debit_col >= 0 || m.credit_col >= 0) found += QStringLiteral(", money out in %1 and in in %2").arg(m.debit_col).arg(m.credit_col);
        else found += QStringLiteral(", no amount column");
        return fail(err, 0,
                    QStringLiteral("the date and amount columns cannot be worked out (found ") + found +
                        QStringLiteral("); choose them in the CSV columns window, or give them as --csv-mapping "
                                       "'date=N|amount=N|desc=N' (or debit=N|credit=N), columns counted from 0: ") +
                        columns_found(titles.isEmpty() ? split_csv_row(lines.at(rows.at(layout.first_data)), m.separator)
                                                       : titles));
    }
    // For each amount cell, the last '.' or ',' is a decimal mark when 1 or 2 characters follow
    // it, or when both marks occur. Examples: "1.234,56" votes for ','; "1,234.5" votes for '.';
    // "1,234" alone gives no vote. Votes for both fail, and no vote at all gives '.'.
    if (m.decimal_mark.isNull()) {
        bool comma = false, dot = false;
        for (int c : {m.amount_col, m.debit_col, m.credit_col}) {
            for (const QString& t : column_cells(c)) {
                const int d = int(t.lastIndexOf(QLatin1Char('.'))), k = int(t.lastIndexOf(QLatin1Char(',')));
                const int last = qMax(d, k);
                const int decimals = last < 0 ? 0 : int(t.size()) - last - 1;
                if (last >= 0 && decimals >= 1 && decimals <= 2) (last == k ? comma : dot) = true;
                else if (d >= 0 && k >= 0) (last == k ? comma : dot) = true;
            }
        }
        if (comma && dot)
            return fail(err, 0, QStringLiteral("the amounts use both \".\" and \",\" as decimal mark; choose it (dec=. or dec=,)"));
        m.decimal_mark = comma ? QLatin1Char(',') : QLatin1Char('.');
    }
    // Only cells that look like dates are used. An order that stays ambiguous fails here.
    if (m.date_order == DateOrder::Auto) {
        QStringList dates;
        for (const QString& t : column_cells(m.date_col))
            if (looks_like_date(t)) dates << t;
        bool ambiguous = false;
        if (!detect_date_order(dates, m.date_order, ambiguous) && ambiguous)
            return fail(err, 0, QStringLiteral("the dates fit both day-month and month-day order; choose the order "
                                               "(dates=dmy or dates=mdy)"));
        // dates that fit no order are reported with their line by read_csv
    }
    return true;
}

// The probe copies only the separator and the header, so find_layout locates the layout as the
// remembered mapping would. With no data or no separator there is nothing to compare, and the
// result is true. Only the date, amount, debit, credit and description columns are checked against
// the width.
bool csv_mapping_fits(const QStringList& lines, const CsvMapping& remembered, QString& why) {
    CsvMapping probe;
    probe.separator = remembered.separator;
    probe.header = remembered.header;
    const QList<int> rows = filled_lines(lines);
    if (rows.isEmpty() || probe.separator.isNull()) return true;
    Layout layout;
    ReadError ignored;
    if (!find_layout(lines, rows, probe, layout, ignored)) {
        why = QStringLiteral("its header row is not in this file");
        return false;
    }
    if (remembered.columns > 0 && layout.width != remembered.columns) {
        why = QStringLiteral("it was made on a file of %1 columns, this one has %2").arg(remembered.columns).arg(layout.width);
        return false;
    }
    if (!remembered.titles.isEmpty() && layout.header_line >= 0 &&
        titles_fingerprint(split_csv_row(lines.at(layout.header_line), probe.separator)) != remembered.titles) {
        why = QStringLiteral("this file's column titles differ from those it was made on");
        return false;
    }
    const int most = qMax(qMax(remembered.date_col, remembered.amount_col),
                          qMax(qMax(remembered.debit_col, remembered.credit_col), remembered.desc_col));
    if (most >= layout.width) {
        why = QStringLiteral("it names column %1 and this file has %2").arg(most).arg(layout.width);
        return false;
    }
    return true;
}

// m is a copy, so completing it here leaves the caller's mapping unchanged. Completion runs when
// any of the five settings is still open, and the layout is then found again under the completed
// mapping.
bool read_csv(const QStringList& lines, CsvMapping m, StatementSet& set, ReadError& err) {
    set = StatementSet();
    if (m.separator.isNull() || m.header < 0 || !m.columns_set() || m.decimal_mark.isNull() ||
        m.date_order == DateOrder::Auto) {
        if (!complete_csv_mapping(lines, m, err)) return false;
    }
    const QList<int> rows = filled_lines(lines);
    Layout layout;
    if (!find_layout(lines, rows, m, layout, err)) return false;
    QStringList notices;
    // Filled lines before the header, or before the first data row when there is no header, are
    // only noted.
    for (int i = 0; i < rows.size() && rows.at(i) < (layout.header_line >= 0 ? layout.header_line : rows.at(layout.first_data)); ++i)
        notices << QStringLiteral("line %1: passed over (before the header)").arg(rows.at(i) + 1);
    // the rows after the last one with a date are a footer
    int last_data = rows.size() - 1;
    // Rows are dropped from the end until one has a date in the date column. Example: a final
    // "Total,,123.45" line becomes a notice rather than an error.
    while (last_data >= layout.first_data) {
        const QStringList cells = split_csv_row(lines.at(rows.at(last_data)), m.separator);
        if (m.date_col < cells.size() && looks_like_date(cells.at(m.date_col).trimmed())) break;
        notices << QStringLiteral("line %1: passed over (no date after the last transaction)").arg(rows.at(last_data) + 1);
        --last_data;
    }
    QMap<QString, int> by_account;  // account column value -> statement
    // A row must reach the highest column needed for the date and amount. The description, memo,
    // reference, currency and account cells may be missing, and the cell lambda then gives an
    // empty string.
    const int most_col = qMax(qMax(qMax(m.date_col, m.amount_col), qMax(m.debit_col, m.credit_col)), m.type_col);
    for (int i = layout.first_data; i <= last_data; ++i) {
        const int no = rows.at(i) + 1;
        const QStringList cells = split_csv_row(lines.at(rows.at(i)), m.separator);
        auto cell = [&cells](int c) { return c >= 0 && c < cells.size() ? cells.at(c).trimmed() : QString(); };
        StatementLine l;
        l.line_no = no;
        if (most_col >= cells.size())
            return fail(err, no, QStringLiteral("the row has %1 column(s); the mapping reads column %2").arg(cells.size()).arg(most_col));
        if (!parse_statement_date(cell(m.date_col), m.date_order, l.date))
            return fail(err, no, QStringLiteral("impossible date \"") + cell(m.date_col) + QStringLiteral("\""));
        if (m.amount_col >= 0) {
            const AmountRead r = read_statement_amount(cell(m.amount_col), l.amount, m.decimal_mark, &l.ccy);
            if (r != AmountRead::Ok) return fail(err, no, amount_refusal(cell(m.amount_col), r));
            // The sign comes from the type column alone: "12.50" with "Debit" becomes -12.50,
            // whatever sign the amount was written with.
            if (m.type_col >= 0) {
                const int sign = type_sign(cell(m.type_col));
                if (sign == 0)
                    return fail(err, no, QStringLiteral("\"") + cell(m.type_col) +
                                             QStringLiteral("\" in the debit/credit column is neither debit nor credit"));
                l.amount = sign * qAbs(l.amount);
            }
        } else {
            // Both cells are read with their signs dropped, and the amount is money in minus money
            // out. Example: out "-20.00" and in empty give -20.00. A zero in one column beside an
            // amount in the other is accepted.
            qint64 out = 0, in = 0;
            QString c1, c2;
            const QString d = cell(m.debit_col), c = cell(m.credit_col);
            if (!d.isEmpty()) {
                const AmountRead r = read_statement_amount(d, out, m.decimal_mark, &c1);
                if (r != AmountRead::Ok) return fail(err, no, amount_refusal(d, r));
            }
            if (!c.isEmpty()) {
                const AmountRead r = read_statement_amount(c, in, m.decimal_mark, &c2);
                if (r != AmountRead::Ok) return fail(err, no, amount_refusal(c, r));
            }
            if (d.isEmpty() && c.isEmpty()) return fail(err, no, QStringLiteral("the row has no amount"));
            if (!d.isEmpty() && !c.isEmpty() && out != 0 && in != 0)
                return fail(err, no, QStringLiteral("the row has an amount both in the money-out and the money-in column"));
            l.amount = qAbs(in) - qAbs(out);
            // The currency the amount text shows comes from the debit cell first.
            l.ccy = c1.isEmpty() ? c2 : c1;
        }
        if (m.negate) l.amount = -l.amount;
        // Only a three-letter value in the currency column counts. It must agree with a currency
        // read from the amount, except a "$", which it then makes precise.
        const QString ccy = cell(m.ccy_col).toUpper();
        if (ccy.size() == 3) {
            if (!l.ccy.isEmpty() && l.ccy != ccy && l.ccy != QLatin1String("$"))
                return fail(err, no, QStringLiteral("the amount names %1 and the currency column %2").arg(l.ccy, ccy));
            l.ccy = ccy;
        }
        l.payee = cell(m.desc_col);
        l.memo = cell(m.memo_col);
        l.ref = cell(m.ref_col);
        // Lines are grouped by the account cell. Without an account column every line goes into
        // one statement under the empty key. Statements keep the order in which their account
        // first appears.
        const QString account = cell(m.account_col);
        auto it = by_account.find(account);
        if (it == by_account.end()) {
            Statement st;
            st.format = StatementFormat::Csv;
            st.account_id = account;
            st.kind = QStringLiteral("bank");
            it = by_account.insert(account, int(set.statements.size()));
            set.statements.push_back(st);
        }
        set.statements[size_t(it.value())].lines.push_back(l);
    }
    if (set.statements.empty()) return fail(err, 0, QStringLiteral("no transactions in the file"));
    // Every statement gets the same notices. A statement takes a currency only when all its lines
    // share one three-letter code; lines with no currency yield an empty code, which is not taken.
    for (Statement& st : set.statements) {
        st.notices = notices;
        // a currency column that names one currency for every line is the statement's
        QSet<QString> ccys;
        for (const StatementLine& l : st.lines) ccys << l.ccy;
        if (ccys.size() == 1 && ccys.begin()->size() == 3) st.ccy = *ccys.begin();
    }
    return true;
}

}  // namespace mintor
