/*
 * Works out the texts an account form shows about its state, from the account's close, open and
 * posting dates and the core's start date, dormant date and rebalance flag. Both functions use
 * has_postings and opened_before_start, so an open account with no postings that was opened before
 * the start date reads "- archived?" in one and "no postings" in the other.
 */
#include "core/store/acc_status.h"

namespace mintor {

using namespace qwel;

namespace {

// The movte dates read 99999999 for an object not yet posted and 0 when it has no row.
bool has_postings(const Tacc& acc) {
    const int last = date_to_int(acc.lastpstgdate);
    // Only dates strictly between 0 and 99999999 count: 20240301 does, while 0 and 99999999 do
    // not.
    return last > 0 && last < 99999999;
}

bool opened_before_start(const Core& core, const Tacc& acc) {
    return date_to_int(acc.opendate) < date_to_int(core.params.start_date);
}

QString posting_date_text(Date d) {
    const int n = date_to_int(d);
    if (n == 99999999) return QStringLiteral("notyetposted");
    return format_date(d);
}

}  // namespace

AccStatusTexts acc_status_texts(const Core& core, const Tacc& acc) {
    AccStatusTexts t;
    // A close date in year 9999 or later means the account is open; only open accounts get the
    // no-postings and dormant checks.
    if (acc.closedate.year >= 9999) {
        if (!has_postings(acc)) {
            t.status = QStringLiteral("Account has no postings");
            // The rebalance flag is tested first, so it takes the place of both the archived text
            // and the yet text.
            if (core.run.rebal_needed) t.status += QStringLiteral("? (Rebalance!)");
            else if (opened_before_start(core, acc)) t.status += QStringLiteral("- archived?");
            else t.status += QStringLiteral("- yet?");
        } else if (date_to_int(acc.lastpstgdate) < core.run.dormant_date) {
            t.status = QStringLiteral("Account is dormant");
        }
        return t;
    }
    t.close_label = format_date(acc.closedate);
    t.status = QStringLiteral("Account is closed");
    if (!t.close_label.isEmpty()) t.close_hint = QStringLiteral("to reopen the account, delete this date");
    return t;
}

PstgDatesTexts pstg_dates_texts(const Core& core, const Tacc& acc) {
    PstgDatesTexts t;
    if (!has_postings(acc) && opened_before_start(core, acc)) {
        t.first = QStringLiteral("no postings");
        return t;
    }
    t.first = posting_date_text(acc.firstpstgdate);
    t.last = posting_date_text(acc.lastpstgdate);
    return t;
}

}  // namespace mintor
