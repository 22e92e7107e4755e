/*
 * Reads, writes, closes and deletes channel rows and builds the item lists that choosers show.
 * Each read starts from a fresh record. Each change first checks chk_frozen, then checks for the
 * row, the user's confirmation and any rows that use the channel, before its SQL runs inside
 * run_record_write or run_undoable. A new channel gets max(chnum) + 1 and an empty row, then every
 * column is set by one update.
 */
#include "core/store/channels.h"

#include <QSqlQuery>
#include <QStringList>
#include <algorithm>

#include "core/db/dbstatus.h"
#include "core/db/not_found.h"
#include "core/db/runners.h"
#include "core/db/sql.h"
#include "core/db/sqlvalues.h"
#include "core/store/record_write.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor {

using namespace qwel;

namespace {

QString n(qint64 v) { return QString::number(v); }

void read_row(const QSqlQuery& q, TChannel& rec) {
    rec.chnum = field_int(q, QStringLiteral("chnum"));
    rec.chname = field_str(q, QStringLiteral("chname"));
    rec.chnote = field_str(q, QStringLiteral("chnote"));
    rec.accid = field_int(q, QStringLiteral("accid"));
    rec.chsts = field_int(q, QStringLiteral("chsts"));
    const QString type = field_str(q, QStringLiteral("chtype")).trimmed();
    // A blank chtype becomes 'X'. Otherwise only the first character of the trimmed text is kept.
    rec.chtype = type.isEmpty() ? QLatin1Char('X') : type.at(0);
}

// The message gives both the byte count and the limit, for example "Channel name too long (21
// bytes) - at most 20 bytes, ...".
QString too_long(const QString& what, qsizetype bytes, int most) {
    return what + QStringLiteral(" too long (") + n(bytes) + QStringLiteral(" bytes) - at most ") + n(most) +
           QStringLiteral(" bytes, where an accented letter takes 2");
}

}  // namespace

void init_channel(TChannel& rec) { rec = TChannel(); }

bool read_channel(Core& core, int chnum, TChannel& rec) {
    // The record is reset before the query, so a missing row returns false with a fresh record.
    init_channel(rec);
    QSqlQuery q = open_query(core, QStringLiteral("select * from channel where chnum=") + n(chnum));
    if (!q.next()) return false;
    read_row(q, rec);
    return true;
}

bool read_channel_msg(Core& core, int chnum, TChannel& rec) {
    if (read_channel(core, chnum, rec)) return true;
    report_not_found(QStringLiteral("Channel"), chnum);
    return false;
}

int next_chnum(Core& core) {
    // On an empty table max() gives null, so the default 0 applies and the first number is 1.
    return int(query_int64(core, QStringLiteral("select max(chnum) as mx from channel"), 0)) + 1;
}

QString channel_text_refusal(const TChannel& rec) {
    // Lengths are counted in UTF-8 bytes, not characters. For example, a 19-letter name with two
    // accented letters is 21 bytes and is refused. The name is checked first, so only its refusal
    // is shown when both are too long.
    const qsizetype name = rec.chname.toUtf8().size();
    if (name > kChannelNameBytes) return too_long(QStringLiteral("Channel name"), name, kChannelNameBytes);
    const qsizetype note = rec.chnote.toUtf8().size();
    if (note > kChannelNoteBytes) return too_long(QStringLiteral("Channel note"), note, kChannelNoteBytes);
    return QString();
}

bool write_channel(Core& core, TChannel& rec) {
    // The frozen check and the length check both come before the write unit, so a refusal runs no
    // SQL.
    if (chk_frozen(core, QStringLiteral("save channel"))) return false;
    const QString refusal = channel_text_refusal(rec);
    if (!refusal.isEmpty()) {
        show_msg(refusal);
        return false;
    }
    bool found = true;
    const bool ok = run_record_write(core, rec, [&] {
        // A new number is taken and its empty row inserted inside the write unit. A failure there
        // therefore undoes the insert together with the update.
        if (rec.chnum < 1) {
            rec.chnum = next_chnum(core);
            exec_sql(core, QStringLiteral("insert into channel (chnum) values (") + n(rec.chnum) + QStringLiteral(")"));
        }
        const QStringList l{QStringLiteral("update channel set"),
                            QStringLiteral("accid = ") + n(rec.accid) + QStringLiteral(", "),
                            QStringLiteral("chname = ") + sql_text(rec.chname) + QStringLiteral(", "),
                            QStringLiteral("chnote = ") + sql_note(rec.chnote) + QStringLiteral(", "),
                            QStringLiteral("chsts = ") + n(rec.chsts) + QStringLiteral(", "),
                            QStringLiteral("chtype = ") + sql_text(QString(rec.chtype)) + QStringLiteral(" "),
                            QStringLiteral("where chnum = ") + n(rec.chnum)};
        // found depends on the number of rows the update changed. For an existing number that has
        // no row, the update matches nothing, the result is false and "Channel not found" is
        // shown.
        found = exec_sql(core, sql_lines(l)) > 0;
    });
    if (!ok) return false;
    if (!found) {
        report_not_found(QStringLiteral("Channel"), rec.chnum);
        return false;
    }
    return true;
}

bool close_channel(Core& core, int chnum) {
    if (chk_frozen(core, QStringLiteral("close channel"))) return false;
    TChannel rec;
    // The row is read first so that a missing channel is reported before the user is asked
    // anything.
    if (!read_channel_msg(core, chnum, rec)) return false;
    if (!ask_ok(QStringLiteral("Close channel"))) return false;
    {
        // The join links each template to its transaction. One template whose transaction uses
        // this channel blocks the close.
        QSqlQuery q = open_query(core, QStringLiteral("select m.ttname, t.chnum from ttemplate m left join txn t on "
                                                      "t.id=m.txnid where t.chnum=") +
                                           n(chnum));
        if (q.next()) {
            show_msg(QStringLiteral("Channel is in template ") + dquote(field_str(q, QStringLiteral("ttname"))) +
                     QStringLiteral(" - cannot close"));
            return false;
        }
    }
    return run_undoable(core, [&] {
        // Closing only sets chsts to 1; the row and its links stay.
        exec_sql(core, QStringLiteral("update channel set chsts=1 where chnum = ") + n(chnum));
    });
}

bool delete_channel(Core& core, int chnum) {
    if (chk_frozen(core, QStringLiteral("delete channel"))) return false;
    TChannel rec;
    if (!read_channel_msg(core, chnum, rec)) return false;
    if (!ask_yes(QStringLiteral("Delete channel?"))) return false;
    {
        // Each check stops at its first matching row. The message from the repeater check names
        // that repeater's id.
        QSqlQuery q = open_query(core, QStringLiteral("SELECT * FROM txn WHERE chnum = ") + n(chnum));
        if (q.next()) {
            show_msg(QStringLiteral("Channel has transaction(s) - cannot delete"));
            return false;
        }
        q = open_query(core, QStringLiteral("SELECT * FROM rptr WHERE chnum = ") + n(chnum));
        if (q.next()) {
            show_msg(QStringLiteral("Channel in Repeater #") + n(field_int(q, QStringLiteral("id"))) +
                     QStringLiteral(" - cannot delete"));
            return false;
        }
    }
    return run_undoable(core, [&] { exec_sql(core, QStringLiteral("delete from channel where chnum = ") + n(chnum)); });
}

std::vector<ChannelItem> channel_list_items(Core& core, int acc_id, bool open_only, QChar direction) {
    QString text = QStringLiteral("select chnum, chname, chsts from channel where (accid = ") + n(acc_id) +
                   QStringLiteral(")");
    // chsts 0 counts as open; direction 'P' drops receipt ('R') channels and 'R' drops payment
    // ('P') channels.
    if (open_only) text += QStringLiteral(" and ( chsts = 0)");
    if (direction == QLatin1Char('P')) text += QStringLiteral(" and ( chtype <> 'R') ");
    if (direction == QLatin1Char('R')) text += QStringLiteral(" and ( chtype <> 'P') ");
    std::vector<ChannelItem> channels;
    QSqlQuery q = open_query(core, text);
    while (q.next()) {
        ChannelItem item;
        item.chnum = field_int(q, QStringLiteral("chnum"));
        item.text = field_str(q, QStringLiteral("chname"));
        item.closed = field_int(q, QStringLiteral("chsts")) == 1;
        // The "(closed) " prefix is added before sorting, so closed channels sort by their
        // prefixed text and group together.
        if (item.closed) item.text = QStringLiteral("(closed) ") + item.text;
        channels.push_back(item);
    }
    // the list keeps its channels sorted by their text, "< no channel >" above them
    std::stable_sort(channels.begin(), channels.end(), [](const ChannelItem& a, const ChannelItem& b) {
        return QString::compare(a.text, b.text, Qt::CaseInsensitive) < 0;
    });
    std::vector<ChannelItem> items{{QStringLiteral("< no channel >"), 0, false}};
    items.insert(items.end(), channels.begin(), channels.end());
    return items;
}

std::vector<ChannelItem> channel_box_items(Core& core, int acc_id) {
    std::vector<ChannelItem> items;
    QSqlQuery q = open_query(core, QStringLiteral("select c.chname, c.chnum from channel c where c.accid = ") + n(acc_id));
    while (q.next())
        items.push_back({field_str(q, QStringLiteral("chname")), field_int(q, QStringLiteral("chnum")), false});
    // The default entry, number 0, goes last, after the account's channels of any status.
    items.push_back({QStringLiteral("<default channel>"), 0, false});
    return items;
}

}  // namespace mintor
