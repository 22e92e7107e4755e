#pragma once
// Dates as banks write them in QIF and CSV files: three numbers separated by "/", ".", "-",
// "'" or spaces, in the order day-month-year, month-day-year or year-month-day (a four-digit
// first number always means year first). Two-digit years are 2000-2079 below 80, else 19xx.
// A month may also be written as a word ("04 Nov 2009", "Nov 4, 2009"; English, French,
// German and Spanish abbreviations), which needs no order. Years outside 1900-2099 are no
// dates a statement line can carry.
// The order is chosen by the user or worked out from all the dates of a file: a first number
// above 12 means day first, a second one above 12 month first.

#include <QString>
#include <QStringList>

#include "qwellib/dates.h"

namespace mintor {

constexpr int kFirstStatementYear = 1900;
constexpr int kLastStatementYear = 2099;

enum class DateOrder { Auto, DayMonthYear, MonthDayYear, YearMonthDay };

QString date_order_name(DateOrder o);            // "auto", "dmy", "mdy", "ymd"
bool date_order_from_name(const QString& name, DateOrder& o);

// The date in the order (Auto: year first only, else fails). False when the text is not three
// numbers or is no date of the calendar (31 February, month 13).
bool parse_statement_date(const QString& text, DateOrder order, qwel::Date& d);

// The order of a file's dates. Auto gives the order every date fits, or: YearMonthDay when
// they are year first; failure (with which, when ambiguous is set, tells whether the dates
// fitted both day and month first) when none or both fit.
bool detect_date_order(const QStringList& dates, DateOrder& order, bool& ambiguous);

}  // namespace mintor
