#pragma once
// Reminders (remdr rows): the reminder list's rows, a new free reminder, re-dating and
// deleting one, and the rule that nags the user who keeps closing the list while reminders
// are due. Nothing here commits: the calling window ends with commit_work.

#include <QString>
#include <vector>

#include "core/db/core.h"
#include "qwellib/dates.h"

namespace mintor {

// The longest reminder text the ledger holds (remdr.text, bytes of UTF-8).
constexpr int kReminderTextBytes = 255;
// How many closes of the reminder list with reminders due are let through in a row.
constexpr int kRemindersIgnoredAllowed = 3;

struct RemdrRow {
    int id = 0;
    int txnid = 0;   // 0: a free reminder, tied to no transaction
    int rmdate = 0;  // yyyymmdd: the day to remind
    int tgdate = 0;  // yyyymmdd: the target date
    QString cpty;    // name of the transaction's accid2
    QString ctgy;    // name of the transaction's accid4
    QString text;    // the transaction's description + " " + the reminder's own text
};

// The reminders in order of rmdate then tgdate: with current, only those whose rmdate is on or
// before today.
std::vector<RemdrRow> remdr_rows(Core& core, bool current, qwel::Date today);

// The day a reminder falls on: the target date moved back days single days (0 or less: the
// target date itself).
qwel::Date reminder_date(qwel::Date target, int days);

// Stores a reminder for the target date, days before it (0: on the date). A target date that
// is null or not a real calendar date ("Invalid target date"), a negative number of days
// ("Days before must be 0 or more") or a text longer than the column ("Reminder text is too
// long (at most 255 bytes)") is refused with its message. The new reminder's id (highest + 1),
// 0 when nothing was stored.
int insert_reminder(Core& core, int txnid, const QString& text, qwel::Date target, int days);

// Moves the reminder to a new day; a null or impossible date is refused ("Invalid date").
// True when stored.
bool redate_reminder(Core& core, int id, qwel::Date rmdate);

// Deletes the reminder. True unless a database error stopped it.
bool delete_reminder(Core& core, int id);

// The reminder list's nag: outstanding is whether the start-up check found reminders due this
// run (cleared when any reminder is deleted). A close with reminders outstanding counts one
// more ignore (IgnoredRemdrs, kept in mintordb.ini); when the count goes above 3 the close is
// refused with "OI, STOP IGNORING YOUR REMINDERS !" and the count starts again from 0. True
// when the list may close.
bool reminder_list_may_close(Core& core, bool outstanding);

}  // namespace mintor
