/*
 * Looks up, asks for and stores exchange rates. get_rate reads every rate up to the date in
 * ascending date order and keeps the last one. An exact date match is used directly; otherwise the
 * user chooses, and asking for a new rate goes through ask_rate to add_rate. add_rate's statement
 * replaces the row for the same currency and date, or adds one. rate_for wraps get_rate for
 * callers that need a rate above 0.
 */
#include "core/store/rates.h"

#include <QSqlQuery>

#include "core/db/sql.h"
#include "core/db/sqlvalues.h"
#include "core/db/undo.h"
#include "qwellib/amounts.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor {

using namespace qwel;

double get_rate(Core& core, const QString& ccy, Date date) {
    // The base currency gives 1 without any query, even if rate rows exist for it.
    if (ccy == core.run.base_ccy) return 1.0;
    QSqlQuery q = open_query(core, QStringLiteral("select r.rdate, r.rate from rate r where (r.ccycode = ") +
                                       sql_text(ccy) + QStringLiteral(") and (r.rdate <= ") + sql_date(date) +
                                       QStringLiteral(") order by r.rdate"));
    bool any = false;
    int latest_date = 0;
    double latest_rate = 0.0;
    // Rows come in ascending date order, so the last one read is the latest. With rates dated 1
    // Jan and 15 Jan and a date of 20 Jan, 15 Jan is offered as the closest.
    while (q.next()) {
        any = true;
        latest_date = field_int(q, QStringLiteral("rdate"));
        latest_rate = field_float(q, QStringLiteral("rate"));
    }
    if (!any) return ask_rate(core, ccy, date);
    if (latest_date == date_to_int(date)) return latest_rate;
    switch (ask_choice(QStringLiteral("No ") + ccy + QStringLiteral(" rate found for ") + format_date(date) +
                           QStringLiteral(", closest is ") + format_date_int(latest_date),
                       QStringLiteral("Enter new"), QStringLiteral("Use closest"))) {
    case 1: return ask_rate(core, ccy, date);
    case 2: return latest_rate;
    // Any other answer, such as closing the dialog, gives 0, meaning no rate.
    default: return 0.0;
    }
}

bool rate_for(Core& core, const QString& ccy, Date date, double& rate) {
    const double r = get_rate(core, ccy, date);
    // Written as !(r > 0) so that 0, negative values and NaN all give false.
    if (!(r > 0.0)) {
        show_msg(QStringLiteral("Use main menu option \"Currencies\" to specify a rate for ") + ccy +
                 QStringLiteral(" on ") + format_date(date));
        return false;
    }
    rate = r;
    return true;
}

double ask_rate(Core& core, const QString& ccy, Date date) {
    QString text;
    if (!ask_text(QStringLiteral("Enter mid-market exchange rate (per 1 ") + core.run.base_ccy + QStringLiteral(")") +
                      QStringLiteral("\n") + QStringLiteral("for ") + ccy + QStringLiteral(" on ") + format_date(date),
                  text))
        return 0.0;
    double stored = 0.0;
    // add_rate returns false when the text does not parse or the write fails, and 0 is returned
    // then.
    return add_rate(core, ccy, date, text, &stored) ? stored : 0.0;
}

bool add_rate(Core& core, const QString& ccy, Date date, const QString& text, double* stored) {
    // any floating-point text: "2", "2.", ".5", "1.5E-2", "1e3"; never a locale's comma
    const QString typed = text.trimmed();
    double v = 0.0;
    if (typed.isEmpty() || !parse_float(typed, v)) return false;
    // Rejects zero and negative values; NaN fails this test too.
    if (!(v > 0.0)) {
        show_msg(QStringLiteral("Rate must be > 0"));
        return false;
    }
    const bool ok = run_undoable(core, [&] {
        // The statement replaces the row with the same ccycode and rdate, or adds one, so a
        // currency has one rate per day.
        exec_sql(core, QStringLiteral("update or insert into rate (ccycode, rdate, rate) values (") + sql_text(ccy) +
                           QStringLiteral(", ") + sql_date(date) + QStringLiteral(", ") + sql_float(v) +
                           QStringLiteral(") matching (ccycode, rdate)"));
    });
    // stored is set only when the write succeeded, so ask_rate gets 0 otherwise.
    if (ok && stored) *stored = v;
    return ok;
}

}  // namespace mintor
