#include "core/import/statement_date.h"

#include <QRegularExpression>

namespace mintor {

namespace {
bool split3(const QString& text, int& a, int& b, int& c, int& a_len, int& c_len) {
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
    if (len > 2) return y;
    return y < 80 ? 2000 + y : 1900 + y;
}
bool make(int y, int m, int d, qwel::Date& out) {
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
    qwel::Date t{quint16(y), quint16(m), 1};
    if (d > qwel::month_length(t)) return false;
    out = {quint16(y), quint16(m), quint16(d)};
    return true;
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
    if (!split3(text, a, b, c, alen, clen)) return false;
    if (alen == 4 || order == DateOrder::YearMonthDay) return alen >= 2 && make(full_year(a, alen), b, c, d);
    if (alen > 2) return false;
    switch (order) {
    case DateOrder::DayMonthYear: return make(full_year(c, clen), b, a, d);
    case DateOrder::MonthDayYear: return make(full_year(c, clen), a, b, d);
    default: return false;
    }
}

bool detect_date_order(const QStringList& dates, DateOrder& order, bool& ambiguous) {
    bool dmy = true, mdy = true, ymd = true;
    for (const QString& t : dates) {
        qwel::Date d;
        if (!parse_statement_date(t, DateOrder::DayMonthYear, d)) dmy = false;
        if (!parse_statement_date(t, DateOrder::MonthDayYear, d)) mdy = false;
        if (!parse_statement_date(t, DateOrder::YearMonthDay, d)) ymd = false;
    }
    ambiguous = false;
    if (ymd && !dates.isEmpty()) {
        int a = 0, b = 0, c = 0, alen = 0, clen = 0;
        if (split3(dates.first(), a, b, c, alen, clen) && alen == 4) {
            order = DateOrder::YearMonthDay;
            return true;
        }
    }
    if (dmy && !mdy) order = DateOrder::DayMonthYear;
    else if (mdy && !dmy) order = DateOrder::MonthDayYear;
    else {
        ambiguous = dmy && mdy;
        return false;
    }
    return true;
}

}  // namespace mintor
