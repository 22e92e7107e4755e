/*
 * Turns an amount as a bank writes it into signed minor units, in stages. The currency is taken
 * off, the sign forms are read and the decimal mark is settled. Then the whole part is checked
 * group by group, and the fraction is trimmed or padded to two digits. read_statement_amount does
 * the work and says why a text was refused; the other functions wrap it, match its currency to an
 * account's, or put a refusal into words.
 */
#include "core/import/statement_amount.h"

#include <QStringList>

namespace mintor {

namespace {

bool is_code(const QString& s) {
    if (s.size() != 3) return false;
    for (QChar c : s)
        if (c < QLatin1Char('A') || c > QLatin1Char('Z')) return false;
    return true;
}

// Takes a currency symbol or code off the text (anywhere before or after the figure and its
// sign); false when the text names two currencies.
bool strip_currency(QString& t, QString& ccy) {
    struct Symbol {
        const char16_t* text;
        const char* code;
    };
    // "R$" is tried before "$" so that it is not read as a dollar with a stray "R". A second
    // symbol, or the same symbol met twice, refuses the text.
    static const Symbol symbols[] = {{u"R$", "BRL"}, {u"£", "GBP"}, {u"€", "EUR"}, {u"¥", "JPY"}, {u"$", "$"}};
    for (const Symbol& s : symbols) {
        const QString sym = QString::fromUtf16(s.text);
        const int at = int(t.indexOf(sym));
        if (at < 0) continue;
        if (!ccy.isEmpty()) return false;
        ccy = QString::fromLatin1(s.code);
        t.remove(at, sym.size());
        if (t.contains(sym)) return false;
    }
    t = t.trimmed();
    if (t.size() > 3) {
        const QString head = t.left(3), tail = t.right(3);
        QString code;
        // The letter check keeps a word such as "EURO" from giving "EUR". "EUR 12.50" and "12.50
        // EUR" both give code EUR and the figure "12.50".
        if (is_code(head) && !t.at(3).isLetter()) {
            code = head;
            t = t.mid(3).trimmed();
        } else if (is_code(tail) && !t.at(t.size() - 4).isLetter()) {
            code = tail;
            t.chop(3);
            t = t.trimmed();
        }
        if (!code.isEmpty()) {
            // A code must agree with a symbol, except that "$" accepts any code ending in D: "$12
            // USD" leaves ccy as USD.
            if (!ccy.isEmpty() && ccy != code && !(ccy == QLatin1String("$") && code.endsWith(QLatin1Char('D'))))
                return false;
            ccy = code;
        }
    }
    return true;
}

bool all_digits(const QString& s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// Blanks (including no-break and thin spaces) and apostrophes always group. "," or "." groups only
// when it is not the decimal mark.
bool is_group_mark(QChar c, QChar decimal_mark) {
    if (c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F) || c == QChar(0x2009) ||
        c == QLatin1Char('\'') || c == QChar(0x2019))
        return true;
    return (c == QLatin1Char(',') || c == QLatin1Char('.')) && c != decimal_mark;
}

}  // namespace

AmountRead read_statement_amount(const QString& text, qint64& amount, QChar decimal_mark, QString* ccy_out) {
    QString t = text.trimmed();
    QString ccy;
    if (t.isEmpty() || !strip_currency(t, ccy)) return AmountRead::NotAmount;
    t.replace(QChar(0x2212), QLatin1Char('-'));  // the minus sign
    bool negative = false;
    // "(12.00)", "-12.00" and "12.00-" all give -1200.
    if (t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')'))) {
        negative = true;
        t = t.mid(1, t.size() - 2).trimmed();
    }
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        if (t.startsWith(QLatin1Char('-'))) negative = !negative;
        t = t.mid(1).trimmed();
    } else if (t.endsWith(QLatin1Char('-'))) {
        negative = !negative;
        t.chop(1);
        t = t.trimmed();
    }
    if (t.isEmpty()) return AmountRead::NotAmount;
    // the decimal mark: given, or the last "." or "," followed by one or two digits
    if (decimal_mark.isNull()) {
        // Worked: "1,234" has three digits after its only mark, so "," groups and it reads 123400.
        // "1.234,56" takes ",", the last mark, and reads 123456. With no mark at all, "." is
        // assumed.
        const int dot = int(t.lastIndexOf(QLatin1Char('.'))), comma = int(t.lastIndexOf(QLatin1Char(',')));
        const int last = qMax(dot, comma);
        const int decimals = last < 0 ? 0 : int(t.size()) - last - 1;
        if (last < 0) decimal_mark = QLatin1Char('.');
        else if (decimals == 3 && !(dot >= 0 && comma >= 0))  // "1,234" or "1.000.000": a thousands mark
            decimal_mark = t.at(last) == QLatin1Char('.') ? QLatin1Char(',') : QLatin1Char('.');
        else decimal_mark = t.at(last);
    }
    const int mark = int(t.indexOf(decimal_mark));
    if (mark >= 0 && t.indexOf(decimal_mark, mark + 1) >= 0) return AmountRead::NotAmount;
    const QString whole_text = mark < 0 ? t : t.left(mark);
    QString frac = mark < 0 ? QString() : t.mid(mark + 1);
    // the whole part: digits, or groups of three after the first, all separated by one mark
    QStringList groups;
    QChar group_mark;
    QString cur;
    // Splits the whole part at group marks; a second kind of group mark refuses the text.
    for (QChar c : whole_text) {
        if (is_group_mark(c, decimal_mark)) {
            if (!group_mark.isNull() && c != group_mark) return AmountRead::NotAmount;
            group_mark = c;
            groups << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    groups << cur;
    QString whole;
    for (int i = 0; i < groups.size(); ++i) {
        const QString& g = groups.at(i);
        if (groups.size() > 1) {
            // With any grouping, the first group has one to three digits and each later group
            // exactly three: "11'373" passes and "1,2,3" does not.
            if (i == 0 ? (g.size() < 1 || g.size() > 3) : g.size() != 3) return AmountRead::NotAmount;
        }
        if (!g.isEmpty() && !all_digits(g)) return AmountRead::NotAmount;
        whole += g;
    }
    if (!frac.isEmpty() && !all_digits(frac)) return AmountRead::NotAmount;
    // A lone mark such as "." leaves both parts empty and is refused.
    if (whole.isEmpty() && frac.isEmpty()) return AmountRead::NotAmount;
    if (mark >= 0 && frac.isEmpty() && whole.isEmpty()) return AmountRead::NotAmount;
    while (frac.size() > 2 && frac.endsWith(QLatin1Char('0'))) frac.chop(1);
    // Trailing zeros past two decimals are dropped first, so "12.3400" reads 1234 but "12.345" is
    // refused.
    if (frac.size() > 2) return AmountRead::NotAmount;
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0'))) whole.remove(0, 1);
    // More than 11 whole digits, counted after leading zeros are removed, is out of range before
    // any conversion.
    if (whole.size() > 11) return AmountRead::OutOfRange;
    while (frac.size() < 2) frac += QLatin1Char('0');
    // Worked: "12.5" pads frac to "50" and gives 12*100+50 = 1250.
    const qint64 v = (whole.isEmpty() ? 0 : whole.toLongLong()) * 100 + frac.toLongLong();
    if (v >= kStatementAmountLimit) return AmountRead::OutOfRange;
    amount = negative ? -v : v;
    if (ccy_out) *ccy_out = ccy;
    return AmountRead::Ok;
}

bool parse_statement_amount(const QString& text, qint64& amount, QChar decimal_mark, QString* ccy) {
    return read_statement_amount(text, amount, decimal_mark, ccy) == AmountRead::Ok;
}

bool amount_ccy_fits(const QString& read_ccy, const QString& account_ccy) {
    if (read_ccy.isEmpty()) return true;
    const QString acc = account_ccy.trimmed().toUpper();
    // A bare "$" fits any code ending in D and the peso codes listed.
    if (read_ccy == QLatin1String("$"))
        return acc.endsWith(QLatin1Char('D')) || acc == QLatin1String("MXN") || acc == QLatin1String("CLP") ||
               acc == QLatin1String("COP") || acc == QLatin1String("ARS");
    return read_ccy == acc;
}

QString amount_refusal(const QString& text, AmountRead why) {
    if (why == AmountRead::OutOfRange)
        return QStringLiteral("amount \"") + text.trimmed() + QStringLiteral("\" is out of range (10^11 or more)");
    return QStringLiteral("amount \"") + text.trimmed() + QStringLiteral("\" is not a number");
}

}  // namespace mintor
