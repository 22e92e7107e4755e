#pragma once
// The status texts of an account form: whether the account is closed, dormant or unused, and
// its first and last posting dates.

#include <QString>

#include "core/db/core.h"
#include "core/store/records.h"

namespace mintor {

struct AccStatusTexts {
    QString close_label;  // the close date, or empty while the account is open
    QString close_hint;   // "to reopen the account, delete this date" while close_label is not empty
    QString status;
};

// For an open account (close date in year 9999): no postings gives "Account has no postings"
// followed by "? (Rebalance!)" while a rebalance is needed, else "- archived?" when it was
// opened before the database start date, else "- yet?"; a last posting older than the dormant
// date gives "Account is dormant"; otherwise the status is empty. A closed account shows its
// close date and "Account is closed".
AccStatusTexts acc_status_texts(const Core& core, const Tacc& acc);

struct PstgDatesTexts {
    QString first, last;
};

// The first and last posting dates (yyyy-mm-dd, "notyetposted" for 99999999); "no postings"
// (and an empty last date) when the account has no postings and was opened before the
// database start date.
PstgDatesTexts pstg_dates_texts(const Core& core, const Tacc& acc);

}  // namespace mintor
