// mintor-cli import: a bank statement (OFX, QIF or CSV) into an external account, as the
// import window does it but with no one to ask: a line whose counterparty is unknown gets one
// named after its payee, one whose category is unknown the default category. Prints the
// preview, one line per statement line, then what was written (nothing with --dry-run).
#include <QElapsedTimer>
#include <cstdio>

#include "cli/commands.h"
#include "cli/print.h"
#include "core/db/sql.h"
#include "core/db/transactions.h"
#include "core/import/csv_mapping_store.h"
#include "core/import/import_run.h"
#include "core/import/statement_file.h"
#include "core/import/statement_amount.h"
#include "core/balances/reconcile.h"
#include "qwellib/amounts.h"

namespace mintor_cli {

using namespace mintor;

namespace {

const char* kImportUsage =
    "usage: mintor-cli import PATH ACCOUNT-ID FILE [--format ofx|qif|csv] [--dates dmy|mdy|ymd]\n"
    "           [--csv-mapping 'sep=;|dec=,|date=0|amount=3|desc=1|ref=2|header=1'] [--closing AMOUNT\n"
    "           --closing-date yyyy-mm-dd] [--reconcile] [--dry-run]\n"
    "  the preview: date, amount, payee, new / duplicate / matched and what it becomes; then\n"
    "  the import (nothing is written with --dry-run); --reconcile records the statement's\n"
    "  closing balance as the account's reconciled balance at its date, even when it disagrees\n";

// The options into the read options; false (after a message) when one is wrong.
bool read_options(const Options& o, StatementReadOptions& r) {
    if (o.flag(QStringLiteral("format"))) {
        r.format = format_from_name(o.value(QStringLiteral("format")));
        if (r.format == StatementFormat::Unknown) {
            err(QStringLiteral("--format: ofx, qif or csv"));
            return false;
        }
    }
    if (o.flag(QStringLiteral("dates")) && !date_order_from_name(o.value(QStringLiteral("dates")), r.date_order)) {
        err(QStringLiteral("--dates: dmy, mdy or ymd"));
        return false;
    }
    if (o.flag(QStringLiteral("csv-mapping"))) r.csv = CsvMapping::from_text(o.value(QStringLiteral("csv-mapping")));
    if (r.csv.date_order == DateOrder::Auto) r.csv.date_order = r.date_order;
    return true;
}

}  // namespace

int cmd_import(const Options& o) {
    if (o.args.size() != 3) {
        std::fputs(kImportUsage, stderr);
        return 2;
    }
    bool ok = false;
    const int accid = o.args[1].toInt(&ok);
    if (!ok || accid <= 0) {
        err(QStringLiteral("ACCOUNT-ID: the id of an external account"));
        return 2;
    }
    StatementReadOptions ropts;
    if (!read_options(o, ropts)) return 2;
    qint64 closing = 0;
    qwel::Date closing_date;
    const bool closing_given = o.flag(QStringLiteral("closing"));
    if (closing_given && (!parse_statement_amount(o.value(QStringLiteral("closing")), closing) ||
                          !qwel::parse_date(o.value(QStringLiteral("closing-date")), closing_date))) {
        err(QStringLiteral("--closing AMOUNT needs --closing-date yyyy-mm-dd"));
        return 2;
    }
    const bool dry = o.flag(QStringLiteral("dry-run"));
    const QString file = o.args[2];

    Session s = open_session(o, o.args[0]);
    if (!s.core) return s.exit_code;
    Core& core = *s.core;
    int rc = 0;
    try {
        QElapsedTimer clock;
        clock.start();
        const bool mapping_given = o.flag(QStringLiteral("csv-mapping"));
        if (!mapping_given) load_csv_mapping(core, accid, ropts.csv);
        Statement st;
        ReadError rerr;
        if (!read_statement_file(file, ropts, st, rerr)) {
            err(file + QStringLiteral(": ") + rerr.text());
            close_session(s);
            return 1;
        }
        if (closing_given) {
            st.has_closing = true;
            st.closing_balance = closing;
            st.closing_date = closing_date;
        }
        ImportPreview pv;
        QString error;
        if (!prepare_import(core, accid, st, pv, error)) {
            err(error);
            close_session(s);
            return 1;
        }
        apply_unattended_defaults(core, pv);
        const qint64 preview_ms = clock.elapsed();
        out(QStringLiteral("Statement ") + file + QStringLiteral(" (") + format_name(ropts.format) +
            QStringLiteral(") into ") + pv.acc.name.trimmed() + QStringLiteral(" (") + pv.acc.ccy.trimmed() +
            QStringLiteral("): %1 line(s)").arg(pv.lines.size()));
        for (const ImportLine& l : pv.lines)
            out(qwel::format_date(l.st.date) + QStringLiteral("  ") + qwel::format_amount(l.st.amount).rightJustified(12) +
                QStringLiteral("  ") + line_text(l.st).left(30).leftJustified(30) + QStringLiteral("  ") +
                status_name(l.match.status).leftJustified(9) + QStringLiteral("  ") + line_becomes(pv, l));
        const QStringList problems = import_problems(core, pv);
        for (const QString& p : problems) err(p);
        if (!problems.isEmpty()) {
            rc = 1;
        } else if (dry) {
            out(QStringLiteral("dry run: nothing written"));
        } else {
            ImportOutcome outcome;
            const ImportResult r = commit_import(core, pv, outcome);
            if (r != ImportResult::Done) {
                err(QStringLiteral("import stopped: nothing written"));
                rc = 1;
            } else {
                if (ropts.format == StatementFormat::Csv) {
                    save_csv_mapping(core, accid, ropts.csv);
                    commit_work(core);
                }
                out(QStringLiteral("imported: %1 new, %2 matched, %3 skipped")
                        .arg(outcome.created)
                        .arg(outcome.matched)
                        .arg(outcome.skipped));
            }
        }
        if (rc == 0 && st.has_closing && !dry) {
            const BalanceCheck c = check_closing_balance(core, accid, st);
            out(c.text);
            if (o.flag(QStringLiteral("reconcile"))) {
                const int z = reconcile_statement(core, accid, st, [](Core& cr, int a, qwel::Date d, qint64 b) {
                    return reconcile_balance(cr, a, d, b);
                });
                out(z > 0 ? QStringLiteral("reconciled at %1 on %2 (txn %3)")
                                .arg(qwel::format_amount(st.closing_balance), qwel::format_date(st.closing_date))
                                .arg(z)
                          : QStringLiteral("not reconciled"));
                if (z <= 0) rc = 1;
            }
            commit_work(core);
        }
        err(QStringLiteral("import: preview %1 ms, total %2 ms").arg(preview_ms).arg(clock.elapsed()));
    } catch (const DbError& e) {
        err(e.report());
        rc = 1;
    }
    close_session(s);
    return rc;
}

}  // namespace mintor_cli
