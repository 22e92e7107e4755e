/*
 * Reads statement dates written as three numeric fields or with a month word, and works out which
 * order a whole file's dates share. parse_statement_date splits the text, turns two-digit years
 * into full ones and builds the date only when it exists. detect_date_order parses every date in
 * each order and keeps the orders that all the dates fit.
 */
#include "core/import/statement_date.h"

#include <QRegularExpression>

namespace mintor {

namespace {
bool split3(const QString& text, int& a, int& b, int& c, int& a_len, int& c_len) {
    // Three numbers separated by one of / . - ' or a blank, with a middle field of at most two
    // digits. The first and last field lengths are returned so a year can be told from a day.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,4})\\s*[/.\\-' ]\\s*(\\d{1,2})\\s*[/.\\-' ]\\s*(\\d{1,4})\\s*$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch()) return false;
    a = m.captured(1).toInt();
    b = m.captured(2).toInt();
    c = m.captured(3).toInt();
    a_len = int(m.captured(1).size());
    c_len = int(m.captured(3).size());
    return true;
}
int full_year(int y, int len) {
    // Two-digit years pivot at 80: "79" gives 2079 and "80" gives 1980.
    if (len > 2) return y;
    return y < 80 ? 2000 + y : 1900 + y;
}
bool make(int y, int m, int d, qwel::Date& out) {
    // The day is checked against the month's length, so a day past the month's end, such as 31
    // April, is refused.
    if (y < kFirstStatementYear || y > kLastStatementYear || m < 1 || m > 12 || d < 1) return false;
    qwel::Date t{quint16(y), quint16(m), 1};
    if (d > qwel::month_length(t)) return false;
    out = {quint16(y), quint16(m), quint16(d)};
    return true;
}
// "04 Nov 2009", "4-Nov-09", "Nov 4, 2009", "4. März 2024": a month written as a word.
int month_of(const QString& word) {
    static const char* names[][12] = {
        {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"},
        {"jan", "fév", "mar", "avr", "mai", "juin", "juil", "aoû", "sep", "oct", "nov", "déc"},
        {"jan", "feb", "mär", "apr", "mai", "jun", "jul", "aug", "sep", "okt", "nov", "dez"},
        {"ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sep", "oct", "nov", "dic"},
    };
    // The word wins the first English, French, German or Spanish abbreviation it equals or starts
    // with: "September" gives 9 and "März" gives 3. Words under three letters give 0.
    const QString w = word.toLower();
    if (w.size() < 3) return 0;
    for (const auto& lang : names)
        for (int m = 0; m < 12; ++m) {
            const QString n = QString::fromUtf8(lang[m]);
            if (w == n || (w.startsWith(n) && n.size() >= 3)) return m + 1;
        }
    return 0;
}

bool parse_named_month(const QString& text, qwel::Date& d) {
    static const QRegularExpression day_first(
        QStringLiteral("^\\s*(\\d{1,2})\\.?[\\s\\-/]*([^\\W\\d_]{3,9})\\.?[\\s\\-/,]*(\\d{2}|\\d{4})\\s*$"),
        QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression month_first(
        QStringLiteral("^\\s*([^\\W\\d_]{3,9})\\.?[\\s\\-/]*(\\d{1,2})(?:st|nd|rd|th)?[\\s\\-/,]+(\\d{2}|\\d{4})\\s*$"),
        QRegularExpression::UseUnicodePropertiesOption);
    // Day-first forms such as "4. März 2024" are tried before month-first ones such as "Nov 4,
    // 2009". A word that is no month refuses the text.
    QRegularExpressionMatch m = day_first.match(text);
    int day = 0, month = 0, year = 0, ylen = 0;
    if (m.hasMatch()) {
        day = m.captured(1).toInt();
        month = month_of(m.captured(2));
        year = m.captured(3).toInt();
        ylen = int(m.captured(3).size());
    } else {
        m = month_first.match(text);
        if (!m.hasMatch()) return false;
        month = month_of(m.captured(1));
        day = m.captured(2).toInt();
        year = m.captured(3).toInt();
        ylen = int(m.captured(3).size());
    }
    if (month == 0) return false;
    return make(full_year(year, ylen), month, day, d);
}
}  // namespace

QString date_order_name(DateOrder o) {
    switch (o) {
    case DateOrder::DayMonthYear: return QStringLiteral("dmy");
    case DateOrder::MonthDayYear: return QStringLiteral("mdy");
    case DateOrder::YearMonthDay: return QStringLiteral("ymd");
    case DateOrder::Auto: break;
    }
    return QStringLiteral("auto");
}

bool date_order_from_name(const QString& name, DateOrder& o) {
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("auto")) o = DateOrder::Auto;
    else if (n == QLatin1String("dmy")) o = DateOrder::DayMonthYear;
    else if (n == QLatin1String("mdy")) o = DateOrder::MonthDayYear;
    else if (n == QLatin1String("ymd")) o = DateOrder::YearMonthDay;
    else return false;
    return true;
}

bool parse_statement_date(const QString& text, DateOrder order, qwel::Date& d) {
    int a = 0, b = 0, c = 0, alen = 0, clen = 0;
    if (!split3(text, a, b, c, alen, clen)) return parse_named_month(text, d);
    // A four-digit first field always means year-month-day, whatever order is given. Worked:
    // "03/04/24" gives 3 April 2024 day-first and 4 March 2024 month-first.
    if (alen == 4 || order == DateOrder::YearMonthDay) return alen >= 2 && make(full_year(a, alen), b, c, d);
    if (alen > 2) return false;
    switch (order) {
    case DateOrder::DayMonthYear: return make(full_year(c, clen), b, a, d);
    case DateOrder::MonthDayYear: return make(full_year(c, clen), a, b, d);
    default: return false;
    }
}

bool detect_date_order(const QStringList& dates, DateOrder& order, bool& ambiguous) {
    bool dmy = true, mdy = true, ymd = true, differ = false;
    for (const QString& t : dates) {
        qwel::Date a, b, c;
        const bool ok_dmy = parse_statement_date(t, DateOrder::DayMonthYear, a);
        const bool ok_mdy = parse_statement_date(t, DateOrder::MonthDayYear, b);
        if (!ok_dmy) dmy = false;
        if (!ok_mdy) mdy = false;
        if (!parse_statement_date(t, DateOrder::YearMonthDay, c)) ymd = false;
        if (ok_dmy && ok_mdy && !(a == b)) differ = true;  // 03/04: the order matters
    }
    ambiguous = false;
    // Year-month-day is chosen only when every date fits it and the first date starts with four
    // digits, since two-digit leads such as "24/03/05" also parse in that order.
    if (ymd && !dates.isEmpty()) {
        int a = 0, b = 0, c = 0, alen = 0, clen = 0;
        if (split3(dates.first(), a, b, c, alen, clen) && alen == 4) {
            order = DateOrder::YearMonthDay;
            return true;
        }
    }
    // Dates that fit both orders and never read differently, such as "05/05/24", settle on
    // day-month-year.
    if (dmy && !mdy) order = DateOrder::DayMonthYear;
    else if (mdy && !dmy) order = DateOrder::MonthDayYear;
    else if (dmy && mdy && !differ && !dates.isEmpty()) order = DateOrder::DayMonthYear;  // the same dates either way
    else {
        // An empty list also lands here: it returns false with ambiguous set.
        ambiguous = dmy && mdy;
        return false;
    }
    return true;
}

}  // namespace mintor
