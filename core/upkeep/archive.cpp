#include "core/upkeep/archive.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/balances/rebalance.h"
#include "core/balances/straddle.h"
#include "core/db/config.h"
#include "core/db/connection.h"
#include "core/db/dbstatus.h"
#include "core/db/ledgerfile.h"
#include "core/db/params.h"
#include "core/db/sql.h"
#include "core/db/transactions.h"
#include "core/db/undo.h"
#include "core/upkeep/archive_copy.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor {

using namespace qwel;

void cannot_archive(const QString& reason) { show_msg(QStringLiteral("Cannot archive - ") + reason); }

bool ask_archive(const QString& question) {
    return ask_yes(QStringLiteral("Archive - ") + question + QStringLiteral(" ?"));
}

bool copy_to_archive(const QString& file, const QString& folder) {
    if (!QFileInfo::exists(file)) {
        show_msg(QStringLiteral("File not found\r") + dquote(file));
        return false;
    }
    const QString target = folder + QFileInfo(file).fileName();
    if (!QDir().mkpath(folder) || !QFile::copy(file, target)) {
        show_msg(QStringLiteral("File ") + dquote(file) + QStringLiteral("\r") + QStringLiteral("... failed to archive"));
        busy_reset();
        return false;
    }
    return true;
}

QString archive_folder(const Core& core, Date from) {
    return core.program_folder + QStringLiteral("archive/") + format_date(prev_day(from)) + QStringLiteral("/");
}

namespace {

// The refusals before anything is asked or changed; true when the archive may go on.
bool may_archive(Core& core, const QString& folder) {
    if (chk_frozen(core, QStringLiteral("archive"))) return false;
    if (date_to_int(core.params.end_date) > 0) {
        cannot_archive(QStringLiteral("this database is an archive"));
        return false;
    }
    const int from = core.run.from_int;
    if (from == 0) {
        cannot_archive(QStringLiteral("the period has no start date (From)"));
        return false;
    }
    if (QFileInfo::exists(folder)) {
        cannot_archive(QStringLiteral("folder already exists ") + folder);
        return false;
    }
    const int start = date_to_int(core.params.start_date);
    if (from <= start) {
        cannot_archive(QStringLiteral("period start ") + format_date(core.run.from) +
                       QStringLiteral(" is not after the database start date ") + format_date(core.params.start_date));
        return false;
    }
    if (core.run.rebal_needed) {
        show_msg(QStringLiteral("Rebalance needed"));
        return false;
    }
    // deleting by date must not split a transaction, a cancelled one neither
    if (!chk_straddle(core, prev_day(core.run.from), StraddleSide::Later, /*with_cancelled=*/true)) return false;
    if (core.settings.default_pot_id < 1 || !core.run.wash_ctgies) {
        cannot_archive(QStringLiteral("need auto-wash of Category balances"));
        return false;
    }
    return true;
}

// Copies the installation into the archive folder; false at the first failure.
bool copy_installation(Core& core, const ArchiveOptions& options, const QString& folder, const QString& ledger,
                       const QString& ledger_ini) {
    auto copy = options.copy ? options.copy : copy_to_archive;
    QString program = options.executable;
    if (program.isEmpty() && QCoreApplication::instance()) program = QCoreApplication::applicationFilePath();
    // the notepad and the program ini are optional files: copied when there
    for (const char* name : {"npad.txt", "mintor.ini"}) {
        const QString file = core.program_folder + QLatin1String(name);
        if (QFileInfo::exists(file) && !copy(file, folder)) return false;
    }
    if (!program.isEmpty() && !copy(program, folder)) return false;
    const QString data = folder + QStringLiteral("data/");
    return copy(ledger, data) && copy(ledger_ini, data);
}

// The purge: the balances brought forward to From become the stored opening balances, and
// everything dated on or before the cut-off goes.
void purge(Core& core, int cutoff) {
    exec_sql(core, QStringLiteral("MERGE INTO account a USING movtg g ON g.accid=a.id AND g.ccy=a.ccy AND g.amtval='A' "
                                  "WHEN MATCHED THEN UPDATE SET a.bfdbal=g.pdbfd"));
    exec_sql(core, QStringLiteral("MERGE INTO account a USING movtg g ON g.accid=a.id AND g.ccy=a.ccy AND g.amtval='V' "
                                  "WHEN MATCHED THEN UPDATE SET a.bfdval=g.pdbfd"));
    // categories are washed: their balances brought forward are in the default pot's, so they
    // start at 0 (also those without a movement row, which the statements above leave alone)
    exec_sql(core, QStringLiteral("update account set bfdbal=0, bfdval=0 where type2=3"));
    exec_sql(core, QStringLiteral("delete from txn where txndate <= ") + QString::number(cutoff));
    exec_sql(core, QStringLiteral("delete from pstg where pstgdate <= ") + QString::number(cutoff));
    // the reminders of the transactions that went
    exec_sql(core, QStringLiteral("delete from remdr r where r.txnid > 0 and not exists (select 1 from txn t where t.id = r.txnid)"));
}

bool archive_steps(Core& core, const ArchiveOptions& options) {
    const QString folder = archive_folder(core, core.run.from);
    QDir().mkpath(core.program_folder + QStringLiteral("archive/"));
    if (!may_archive(core, folder)) return false;
    if (!ask_archive(QStringLiteral("Have you run Database Healthcheck"))) return false;
    if (!ask_archive(QStringLiteral("all transactions before period start date ") + format_date(core.run.from) +
                     QStringLiteral(" will be archived (last chance) - ok")))
        return false;
    if (other_attachments(core) > 0) {
        cannot_archive(QStringLiteral("the database is open in another connection"));
        return false;
    }

    BusyCursor busy;
    const Date from = core.run.from;
    const int cutoff = date_to_int(prev_day(from));
    const QString ledger = core.current_path;
    const QString ledger_ini = core.db_ini_path;
    const LedgerCounts counts = count_ledger(core);
    close_database(core);

    const QString copy_path = folder + QStringLiteral("data/") + QFileInfo(ledger).fileName();
    const QString copy_ini = folder + QStringLiteral("data/") + QFileInfo(ledger_ini).fileName();
    bool copied = copy_installation(core, options, folder, ledger, ledger_ini);
    // a copy the embedded engine opens is the user's own file; one for the server must be its too
    const bool accessible = copied && (core.ledger_server.isEmpty() || make_server_accessible(copy_path));
    if (copied) {
        QString error;
        if (!mark_archive_copy(core, copy_path, copy_ini, cutoff, counts, error)) {
            show_msg(QStringLiteral("File ") + dquote(ledger) + QStringLiteral("\r") + QStringLiteral("... failed to archive") +
                     QStringLiteral("\r") + error);
            copied = false;
        }
    }
    if (!copied) QDir(folder).removeRecursively();  // an incomplete copy is no archive

    core.database_path = ledger;
    if (!open_database(core)) return false;
    if (!copied) return false;

    add_recent(core, copy_path);
    if (!accessible)
        show_msg(QStringLiteral("You will need to set file permissions on the archived ") + QFileInfo(copy_path).fileName() +
                 QStringLiteral(" to RW before it can be opened"));

    // the working ledger starts on From
    core.params.end_date = Date{};
    core.params.start_date = from;
    write_db_dates(core);
    commit_work(core);

    if (!ask_yes(QStringLiteral("Safe copies complete - now purge archived txns from database?"))) {
        show_db_status(core);
        return true;
    }
    // one unit: a statement the server refuses leaves nothing of the purge
    if (run_undoable(core, [&] { purge(core, cutoff); })) commit_work(core);
    show_db_status(core);
    busy_off();
    rebalance(core);
    busy_on();
    show_msg(QStringLiteral("Archive complete - now running Database Repair for some final housekeeping"));
    return true;
}

}  // namespace

bool archive(Core& core, const ArchiveOptions& options) {
    try {
        return archive_steps(core, options);
    } catch (const DbError& e) {
        show_msg(e.report());
        return false;
    }
}

}  // namespace mintor
