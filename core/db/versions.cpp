/*
 * Upgrades a ledger's schema one version at a time until it reaches kCurrentDbVersion.
 * upgrade_database takes the stored version from core.params.dbvn and runs the steps to 35, 36 and
 * 37 in order inside one run_undoable unit, so a database error in any step undoes the writes of
 * every step. Each step is first confirmed through confirm_conversion and ends by writing its new
 * version with write_dbvn. The text step re-encodes stored Latin-1 bytes as UTF-8 with
 * latin1_to_utf8 and keeps them within their column with cut_utf8.
 */
#include "core/db/versions.h"

#include <QSqlQuery>

#include "core/db/params.h"
#include "core/db/sql.h"
#include "core/db/transactions.h"
#include "core/db/undo.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor {

using namespace qwel;

// ASCII bytes are copied and every other byte becomes two, so the output is at most twice as long.
// For example, 0xE9 becomes 0xC3 0xA9 (0xE9 minus 0x40), and 0xA0 becomes 0xC2 0xA0. text is
// replaced only when something changed, which lets convert_column skip a row that is pure ASCII.
bool latin1_to_utf8(QByteArray& text) {
    QByteArray out;
    out.reserve(text.size() * 2);
    bool changed = false;
    for (char ch : text) {
        auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b <= 0xBF) {
            // 0x80..0x9F too: left alone they would not be valid UTF-8
            out.append(char(0xC2));
            out.append(ch);
            changed = true;
        } else if (b >= 0xC0) {
            out.append(char(0xC3));
            out.append(char(b - 0x40));
            changed = true;
        } else {
            out.append(ch);
        }
    }
    if (changed) text = out;
    return changed;
}

// Because text is longer than max_bytes here, text[max_bytes] is the first byte dropped. If that
// byte continues a character, end moves back to the character's lead byte. Example: 41 bytes, max
// 40, byte 40 a continuation and byte 39 its lead byte: end becomes 39 and 39 bytes are kept.
QByteArray cut_utf8(const QByteArray& text, int max_bytes) {
    if (text.size() <= max_bytes) return text;
    int end = max_bytes;
    // step back over continuation bytes to the start of the character that would be split
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.left(end);
}

namespace {

constexpr int kNoteBytes = 32000;
constexpr int kNarrativeBytes = 40;

QString description(int target) {
    switch (target) {
    case 35: return QStringLiteral("transition to Linux: ASCII to UTF-8 ch encoding");
    case 36: return QStringLiteral("move db name from INI file to PARAM table");
    default:
        return QStringLiteral("remove columns \"_bfd\" and \"_balto\" from ACCOUNT, and \"accid3\" from TXN/RPTR");
    }
}

// Rewrites one text column row by row. The stored bytes are read through a binary blob:
// the driver would decode a text column as UTF-8 and lose every byte that is not.
void convert_column(Core& core, const QString& table, const QString& column, int max_bytes) {
    QSqlQuery q = open_query(core, QStringLiteral("select id, cast(%2 as blob sub_type 0) as %2 "
                                                  "from %1 where %2 is not null order by id")
                                       .arg(table, column));
    // The changes are gathered first and the reading query is finished before any update runs. Ids
    // whose text needed no change are left out.
    QList<QPair<int, QByteArray>> changes;
    while (q.next()) {
        QByteArray bytes = q.value(1).toByteArray();
        if (!latin1_to_utf8(bytes)) continue;
        changes.append({q.value(0).toInt(), cut_utf8(bytes, max_bytes)});
    }
    q.finish();
    for (const auto& [id, bytes] : changes) {
        exec_sql(core, QStringLiteral("update %1 set %2 = ").arg(table, column) +
                           sql_quote(QString::fromUtf8(bytes)) + QStringLiteral(" where id = ") + QString::number(id));
    }
}

void convert_to_35(Core& core) {
    // A note that grows past its column is cut at a whole character rather than refused.
    convert_column(core, QStringLiteral("account"), QStringLiteral("note"), kNoteBytes);
    convert_column(core, QStringLiteral("txn"), QStringLiteral("narrative"), kNarrativeBytes);
    write_dbvn(core, 35);
}

// The name read from the INI file becomes a param row and is also copied into the in-memory params
// and the view, so neither has to reread the table.
void convert_to_36(Core& core) {
    exec_sql(core, QStringLiteral("insert into param ( pmid, pmstr, pmint ) values ( 4 , ") +
                       sql_quote(core.ini_database_name) + QStringLiteral(", 0)"));
    core.params.name = core.ini_database_name;
    core.view.dbnamebx = core.params.name;
    write_dbvn(core, 36);
}

void convert_to_37(Core& core) {
    exec_sql(core, QStringLiteral("ALTER TABLE account DROP \"_bfd\""));
    exec_sql(core, QStringLiteral("ALTER TABLE account DROP \"_balto\""));
    exec_sql(core, QStringLiteral("ALTER TABLE txn DROP accid3"));
    exec_sql(core, QStringLiteral("ALTER TABLE rptr DROP accid3"));
    write_dbvn(core, 37);
}

}  // namespace

// When not initialising, a "no" stops the program in an orderly way and returns false. When the
// step goes ahead, converted is set, and upgrade_database later uses it to decide on the message
// and the commit.
bool confirm_conversion(Core& core, int target) {
    if (!core.initialising) {
        QString q = QStringLiteral("Database conversion to version ") + QString::number(target) + QStringLiteral("\r") +
                    QStringLiteral("(") + description(target) + QStringLiteral(")") + QStringLiteral("\r") +
                    QStringLiteral("Prior backup advisable - OK to continue ?");
        if (!ask_yes(q)) {
            core.terminating = true;
            stop_application(StopKind::Orderly, 0);
            return false;
        }
    }
    core.converted = true;
    core.conversion_ran = true;
    flash_status(QStringLiteral("Mintor2 ") + (core.initialising ? QStringLiteral("initialising ...")
                                                                  : QStringLiteral("Converting ... this might take a few minutes, please be patient")));
    return true;
}

bool upgrade_database(Core& core) {
    int n = core.params.dbvn;
    if (n == kCurrentDbVersion) return true;
    if (n > kCurrentDbVersion) {
        show_msg(QStringLiteral("DB vn = ") + QString::number(n) + QStringLiteral("; this old version of Mintor expects max ") +
                 QString::number(kCurrentDbVersion));
        return false;
    }
    BusyCursor busy;
    process_events();
    bool declined = false;
    bool ok = run_undoable(core, [&] {
        // Each step advances n, so the checks below chain on from whatever version was found.
        // Version 34 is only renumbered and marked as initialising, so the later steps run without
        // asking and nothing is committed here.
        if (n == 34) {
            core.initialising = true;
            core.converted = true;
            write_dbvn(core, 35);
            n = 35;
        }
        if (n == 33) {
            // A decline leaves the lambda normally, so run_undoable still returns true; only this
            // flag tells that the upgrade stopped.
            if (!confirm_conversion(core, 35)) { declined = true; return; }
            convert_to_35(core);
            n = 35;
        }
        if (n == 35) {
            if (!confirm_conversion(core, 36)) { declined = true; return; }
            convert_to_36(core);
            n = 36;
        }
        if (n == 36) {
            if (!confirm_conversion(core, 37)) { declined = true; return; }
            convert_to_37(core);
        }
    });
    flash_status(QString());
    if (!ok || declined) {
        // nothing of a stopped conversion stays: the in-memory version goes back with the rows
        if (!ok) read_params(core);
        core.initialising = false;
        core.converted = false;
        return false;
    }
    // Only a conversion the user confirmed is reported and committed at once through commit_work.
    if (core.converted) {
        core.converted = false;
        if (!core.initialising) {
            show_msg(QStringLiteral("Database converted OK"));
            commit_work(core);
        }
    }
    return true;
}

}  // namespace mintor
