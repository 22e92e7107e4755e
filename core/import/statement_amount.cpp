#include "core/import/statement_amount.h"

namespace mintor {

namespace {
// Currency symbols and codes that may stand beside the figure.
QString strip_currency(QString t) {
    static const QString symbols = QStringLiteral("£$€¥");
    for (QChar c : symbols) t.remove(c);
    t = t.trimmed();
    if (t.size() > 3) {
        const QString head = t.left(3), tail = t.right(3);
        auto is_code = [](const QString& s) {
            for (QChar c : s)
                if (!c.isUpper()) return false;
            return true;
        };
        if (is_code(head) && !t.at(3).isLetter()) t = t.mid(3).trimmed();
        else if (is_code(tail) && !t.at(t.size() - 4).isLetter()) t.chop(3);
    }
    return t.trimmed();
}
}  // namespace

bool parse_statement_amount(const QString& text, qint64& amount, QChar decimal_mark) {
    QString t = strip_currency(text.trimmed());
    if (t.isEmpty()) return false;
    bool negative = false;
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
    t.remove(QLatin1Char(' '));
    t.remove(QChar(0x00A0));
    t.remove(QLatin1Char('\''));
    if (t.isEmpty()) return false;
    if (decimal_mark.isNull()) {
        const int dot = t.lastIndexOf(QLatin1Char('.')), comma = t.lastIndexOf(QLatin1Char(','));
        const int last = qMax(dot, comma);
        const int decimals = last < 0 ? 0 : int(t.size()) - last - 1;
        if (last >= 0 && decimals >= 1 && decimals <= 2) decimal_mark = t.at(last);
        else decimal_mark = QLatin1Char('.');
    }
    const QChar thousands = decimal_mark == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
    t.remove(thousands);
    const int mark = t.indexOf(decimal_mark);
    QString whole = mark < 0 ? t : t.left(mark);
    QString frac = mark < 0 ? QString() : t.mid(mark + 1);
    if (frac.size() > 2 || frac.contains(decimal_mark)) return false;
    if (whole.isEmpty() && frac.isEmpty()) return false;
    for (QChar c : whole + frac)
        if (!c.isDigit()) return false;
    if (whole.size() > 15) return false;
    while (frac.size() < 2) frac += QLatin1Char('0');
    const qint64 v = (whole.isEmpty() ? 0 : whole.toLongLong()) * 100 + frac.toLongLong();
    amount = negative ? -v : v;
    return true;
}

}  // namespace mintor
