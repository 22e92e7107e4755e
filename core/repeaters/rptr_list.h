#pragma once
// The repeater list's rows (every master or the active ones, with the names of their
// accounts) and weeding: deleting every inactive master while its instances stay in the
// ledger as stand-alone transactions. Nothing here commits.

#include <QChar>
#include <QString>
#include <vector>

#include "core/db/core.h"

namespace mintor {

struct RptrListRow {
    int id = 0;
    int startdate = 0;  // yyyymmdd as stored
    int enddate = 0;
    QChar freq = QLatin1Char(' ');
    QChar type = QLatin1Char(' ');
    qint64 amt = 0;
    int gento = 0;
    QString narrative;
    bool rptactive = false;
    int rptinc = 0;
    QString accname1, accname2, accname4;  // empty when the account is missing
};

// The masters in id order; with active_only, those whose rptactive is 1.
std::vector<RptrListRow> rptr_list_rows(Core& core, bool active_only);

// The step shown in the list: rptinc followed by the freq letter ("1M", "2W").
QString rptr_freq_text(const RptrListRow& row);

// Deletes the row of every inactive master (delete_rptr_row); their instances keep their
// masterid and instance number. One undoable unit; the number of masters deleted, -1 when a
// database error undid it.
int weed_inactive_rptrs(Core& core);

}  // namespace mintor
