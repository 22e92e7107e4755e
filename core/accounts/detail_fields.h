#pragma once
// The fields every account details dialog shares, as the user types them: the widths of the
// text columns they fill, and the open and close dates read from and written into their boxes.

#include <QString>

#include "qwellib/dates.h"

namespace mintor {

// Widths of the account columns in bytes (the ledger counts bytes; UTF-8 letters beyond
// ASCII take two or more).
constexpr int kAccNameBytes = 40;
constexpr int kAccDesigBytes = 20;
constexpr int kAccNoteBytes = 32000;
constexpr int kAccPathBytes = 255;

// The text an open-date box shows: empty for 0, "notyetposted" for 99999999, else yyyy-mm-dd.
QString open_date_text(qwel::Date d);
// Reads an open-date box: empty gives 0, "notyetposted" gives 99999999, a date gives the
// date; anything else shows "Opendate invalid" and gives false.
bool parse_open_date_text(const QString& text, qwel::Date& d);

// The text a Closed box shows: empty while open (99999999), else yyyy-mm-dd.
QString closed_text(qwel::Date d);
// Reads a Closed box: empty gives 99999999 (open), a date gives the date; anything else
// shows "Closed date invalid" and gives false.
bool parse_closed_text(const QString& text, qwel::Date& d);

// The caption of an account's brought-forward balance: "B/fd from " + the day before the
// database start date; "Opening balance" when no earlier records were archived (start date 0).
QString bfd_caption(qwel::Date db_start_date);

// "Created <createts>" and "  Edited <editts>", each only when set.
QString created_edited_text(const qwel::Stamp& createts, const qwel::Stamp& editts);

}  // namespace mintor
