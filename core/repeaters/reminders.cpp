/*
 * Serves the reminder list and its edits on the remdr table. remdr_rows reads reminders joined to
 * their transaction and that transaction's two accounts. insert_reminder, redate_reminder and
 * delete_reminder each check their input, show a message on refusal, and run their one SQL
 * statement through run_undoable. reminder_list_may_close keeps a running count of ignored closes
 * in the settings.
 */
#include "core/repeaters/reminders.h"

#include <QSqlQuery>

#include "core/db/sql.h"
#include "core/db/undo.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor {

using namespace qwel;

namespace {

QString n(qint64 v) { return QString::number(v); }

// Both checks must pass, so a null date is refused even before its calendar validity is asked.
bool real_date(Date d) { return !is_null_date(d) && is_valid_date(d); }

}  // namespace

std::vector<RemdrRow> remdr_rows(Core& core, bool current, Date today) {
    // The left joins keep free reminders: a txnid that matches no transaction still yields a row,
    // with empty names and an empty narrative.
    QString sql = QStringLiteral(
        "Select r.id, r.txnid, r.rmdate, r.tgdate, o1.name, o2.name, r.text, t.narrative from remdr r\n"
        "left join txn t on t.id = r.txnid\n"
        "left join account o1 on o1.id = t.accid2\n"
        "left join account o2 on o2.id = t.accid4\n");
    // rmdate and today are compared as yyyymmdd integers, so numeric order is date order and the
    // filter is inclusive of today.
    if (current) sql += QStringLiteral("where rmdate <= ") + n(date_to_int(today)) + QStringLiteral("\n");
    sql += QStringLiteral("order by rmdate, tgdate");
    std::vector<RemdrRow> rows;
    QSqlQuery q = open_query(core, sql);
    while (q.next()) {
        RemdrRow r;
        r.id = q.value(0).toInt();
        r.txnid = q.value(1).toInt();
        r.rmdate = q.value(2).toInt();
        r.tgdate = q.value(3).toInt();
        r.cpty = q.value(4).toString().trimmed();
        r.ctgy = q.value(5).toString().trimmed();
        // Column 7 (the transaction's narrative) comes before column 6 (the reminder's own text).
        // A free reminder therefore has an empty first part and its text starts with the space.
        r.text = q.value(7).toString().trimmed() + QLatin1Char(' ') + q.value(6).toString().trimmed();
        rows.push_back(r);
    }
    return rows;
}

// A negative days behaves like 0, but insert_reminder refuses negatives before calling this.
Date reminder_date(Date target, int days) { return days > 0 ? days_before(target, days) : target; }

int insert_reminder(Core& core, int txnid, const QString& text, Date target, int days) {
    if (!real_date(target)) {
        show_msg(QStringLiteral("Invalid target date"));
        return 0;
    }
    if (days < 0) {
        show_msg(QStringLiteral("Days before must be 0 or more"));
        return 0;
    }
    // The limit is in UTF-8 bytes, not characters. For example, 200 characters that take two bytes
    // each make 400 bytes and are refused.
    if (text.toUtf8().size() > kReminderTextBytes) {
        show_msg(QStringLiteral("Reminder text is too long (at most ") + n(kReminderTextBytes) +
                 QStringLiteral(" bytes)"));
        return 0;
    }
    const Date rmdate = reminder_date(target, days);
    qint64 id = 0;
    const bool ok = run_undoable(core, [&] {
        // The new id is max(id) + 1, read inside the same undoable unit as the insert.
        id = query_int64(core, QStringLiteral("select max(id) as mx from remdr")) + 1;
        exec_sql(core, QStringLiteral("insert into remdr (id, txnid, text, rmdate, tgdate) values (") + n(id) +
                           QStringLiteral(", ") + n(txnid) + QStringLiteral(", ") + sql_quote(text) +
                           QStringLiteral(", ") + n(date_to_int(rmdate)) + QStringLiteral(", ") +
                           n(date_to_int(target)) + QStringLiteral(")"));
    });
    // If the unit failed, 0 is returned whatever id was computed.
    return ok ? int(id) : 0;
}

bool redate_reminder(Core& core, int id, Date rmdate) {
    if (!real_date(rmdate)) {
        show_msg(QStringLiteral("Invalid date"));
        return false;
    }
    return run_undoable(core, [&] {
        exec_sql(core, QStringLiteral("update remdr set rmdate=") + n(date_to_int(rmdate)) +
                           QStringLiteral(" where id=") + n(id));
    });
}

bool delete_reminder(Core& core, int id) {
    return run_undoable(core, [&] { exec_sql(core, QStringLiteral("delete from remdr where id = ") + n(id)); });
}

bool reminder_list_may_close(Core& core, bool outstanding) {
    int& ignored = core.settings.ignored_remdrs;
    // A close with nothing outstanding neither counts nor resets the tally. With the limit 3, the
    // fourth counted close reaches 4, is refused, and starts the count again at 0.
    if (outstanding) ++ignored;
    if (ignored <= kRemindersIgnoredAllowed) return true;
    show_msg(QStringLiteral("OI, STOP IGNORING YOUR REMINDERS !"));
    ignored = 0;
    return false;
}

}  // namespace mintor
