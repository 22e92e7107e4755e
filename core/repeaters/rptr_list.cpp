/*
 * Reads the repeater masters into list rows with the names of their three accounts joined in,
 * formats a row's step, and deletes the inactive masters. weed_inactive_rptrs takes the ids it
 * deletes from rptr_list_rows, inside the same undoable unit that deletes them.
 */
#include "core/repeaters/rptr_list.h"

#include <QSqlQuery>

#include "core/db/sql.h"
#include "core/db/undo.h"

namespace mintor {

std::vector<RptrListRow> rptr_list_rows(Core& core, bool active_only) {
    QString sql = QStringLiteral(
        "SELECT r.id, r.startdate, r.enddate, r.freq, r.\"type\", r.amt, r.gento, r.narrative, r.rptactive, r.rptinc,\n"
        "o1.name as accname1, o2.name as accname2, o4.name as accname4\n"
        "FROM rptr r\n"
        "LEFT JOIN account o1 ON o1.id = r.accid1\n"
        "LEFT JOIN account o2 ON o2.id = r.accid2\n"
        "LEFT JOIN account o4 ON o4.id = r.accid4\n");
    // Only rows whose rptactive is exactly 1 pass, which is the same test the rptactive field gets
    // below.
    if (active_only) sql += QStringLiteral("WHERE (r.rptactive = 1)\n");
    sql += QStringLiteral("ORDER BY r.id");
    std::vector<RptrListRow> rows;
    QSqlQuery q = open_query(core, sql);
    while (q.next()) {
        RptrListRow r;
        r.id = q.value(0).toInt();
        r.startdate = q.value(1).toInt();
        r.enddate = q.value(2).toInt();
        const QString freq = q.value(3).toString();
        // An empty freq or type becomes a space, the struct's default; otherwise only the first
        // character is kept.
        r.freq = freq.isEmpty() ? QLatin1Char(' ') : freq.at(0);
        const QString type = q.value(4).toString();
        r.type = type.isEmpty() ? QLatin1Char(' ') : type.at(0);
        r.amt = q.value(5).toLongLong();
        r.gento = q.value(6).toInt();
        r.narrative = q.value(7).toString().trimmed();
        r.rptactive = q.value(8).toInt() == 1;
        r.rptinc = q.value(9).toInt();
        // The left joins give no name for a missing account, and that reads as an empty string.
        r.accname1 = q.value(10).toString().trimmed();
        r.accname2 = q.value(11).toString().trimmed();
        r.accname4 = q.value(12).toString().trimmed();
        rows.push_back(r);
    }
    return rows;
}

QString rptr_freq_text(const RptrListRow& row) { return QString::number(row.rptinc) + row.freq; }

int weed_inactive_rptrs(Core& core) {
    int count = 0;
    const bool ok = run_undoable(core, [&] {
        count = 0;
        for (const RptrListRow& r : rptr_list_rows(core, false)) {
            if (r.rptactive) continue;
            // Only the master's own row is deleted; its txn rows are not touched here.
            exec_sql(core, QStringLiteral("delete from rptr where id=") + QString::number(r.id));
            ++count;
        }
    });
    // The -1 sets a failed, undone unit apart from a weed that found nothing to delete, which
    // returns 0.
    return ok ? count : -1;
}

}  // namespace mintor
