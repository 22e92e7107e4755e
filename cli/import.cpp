// mintor-cli import: a bank statement (OFX, QIF or CSV) into an external account, as the
// import window does it but with no one to ask: a line whose counterparty is unknown gets one
// named after its payee, one whose category is unknown the default category (or --category).
// Prints the preview, one line per statement line, then what was written (nothing with
// --dry-run); a large import prints how far it has come every few seconds. The input form's
// questions (lines before the ledger's start, outside the period, for a closed account) are
// answered by --yes; without it they refuse the import.
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>

#include "cli/commands.h"
#include "cli/print.h"
#include "core/balances/reconcile.h"
#include "core/db/sql.h"
#include "core/db/transactions.h"
#include "core/import/csv_mapping_store.h"
#include "core/import/import_run.h"
#include "core/import/statement_amount.h"
#include "core/import/statement_file.h"
#include "core/import/text_file.h"
#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "core/store/notes.h"
#include "qwellib/amounts.h"

namespace mintor_cli {

using namespace mintor;

namespace {

// The usage text, written to stderr with fputs when the argument count is wrong.
const char* kImportUsage =
    "usage: mintor-cli import PATH ACCOUNT-ID FILE [--format ofx|qif|csv] [--dates dmy|mdy|ymd]\n"
    "           [--csv-mapping 'sep=;|dec=,|dates=dmy|header=1|date=0|amount=3|desc=1|ref=2'] [--statement N]\n"
    "           [--closing AMOUNT --closing-date yyyy-mm-dd] [--reconcile] [--use-closest-rate]\n"
    "           [--category ID] [--yes] [--dry-run]\n"
    "  the preview: date, amount, payee, new / duplicate / matched and what it becomes; then\n"
    "  the import (nothing is written with --dry-run). --statement N chooses the statement of a\n"
    "  file holding several; --use-closest-rate values foreign lines at the closest earlier rate;\n"
    "  --category puts lines of unknown payees into that category instead of the default one;\n"
    "  --yes answers the input form's questions (dates before the ledger's start or outside the\n"
    "  period, a closed account); --reconcile records the statement's closing balance as the\n"
    "  account's reconciled balance at its date, even when it disagrees\n"
    "  CSV mapping keys (columns counted from 0, -1 none): sep dec dates header date amount debit\n"
    "  credit type desc memo ref ccy account negate (see mintor-cli(1))\n";

// The options into the read options; false (after a message) when one is wrong.
bool read_options(const Options& o, StatementReadOptions& r) {
    // Only the options that were given change r; the rest keep the values r already holds.
    if (o.flag(QStringLiteral("format"))) {
        // format_from_name yields Unknown for a name it does not know, and that is the refusal
        // test.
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
    if (o.flag(QStringLiteral("csv-mapping"))) {
        const QString text = o.value(QStringLiteral("csv-mapping"));
        // Unknown keys are refused together, each named, before from_text parses the text.
        const QStringList unknown = CsvMapping::unknown_keys(text);
        if (!unknown.isEmpty()) {
            err(QStringLiteral("--csv-mapping: unknown key(s) ") + unknown.join(QStringLiteral(", ")) +
                QStringLiteral(" (keys: sep dec dates header date amount debit credit type desc memo ref ccy account negate)"));
            return false;
        }
        r.csv = CsvMapping::from_text(text);
    }
    if (o.flag(QStringLiteral("statement"))) {
        bool ok = false;
        // Statements are counted from 1. Zero, negative numbers and non-numbers are refused.
        r.statement = o.value(QStringLiteral("statement")).toInt(&ok);
        if (!ok || r.statement < 1) {
            err(QStringLiteral("--statement N: the number of the statement in the file, from 1"));
            return false;
        }
    }
    // A mapping that leaves its date order at Auto takes r.date_order, so --dates also governs the
    // CSV dates.
    if (r.csv.date_order == DateOrder::Auto) r.csv.date_order = r.date_order;
    return true;
}

}  // namespace

// Argument errors return 2 before the ledger is opened. A refused or stopped import, a failed
// reconcile, an unreadable file or a database error returns 1.
int cmd_import(const Options& o) {
    if (o.args.size() != 3) {
        std::fputs(kImportUsage, stderr);
        return 2;
    }
    bool ok = false;
    const int accid = o.args[1].toInt(&ok);
    // Only the form of the id is checked here: a number above 0.
    if (!ok || accid <= 0) {
        err(QStringLiteral("ACCOUNT-ID: the id of an external account"));
        return 2;
    }
    StatementReadOptions ropts;
    if (!read_options(o, ropts)) return 2;
    qint64 closing = 0;
    qwel::Date closing_date;
    const bool closing_given = o.flag(QStringLiteral("closing"));
    // The closing balance needs both a parsable amount and a --closing-date. A --closing-date
    // without --closing is ignored.
    if (closing_given && (!parse_statement_amount(o.value(QStringLiteral("closing")), closing) ||
                          !qwel::parse_date(o.value(QStringLiteral("closing-date")), closing_date))) {
        err(QStringLiteral("--closing AMOUNT needs --closing-date yyyy-mm-dd"));
        return 2;
    }
    // 0 means no --category was given.
    int category = 0;
    if (o.flag(QStringLiteral("category"))) {
        category = o.value(QStringLiteral("category")).toInt(&ok);
        if (!ok || category <= 0) {
            err(QStringLiteral("--category ID: the id of a category or pot"));
            return 2;
        }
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
        Tacc acc;
        if (read_acc(core, accid, acc)) ropts.account_details = acc.desig + QLatin1Char(' ') + read_note(core);
        // The account is checked to be a category or pot before it replaces default_ctgy_id in
        // core.settings, which the later import steps read.
        if (category > 0) {
            Tacc c;
            if (!read_acc(core, category, c) || (c.type2 != kTypeCategory && c.type2 != kTypePot)) {
                err(QStringLiteral("--category %1 is not a category or pot").arg(category));
                // The session is closed here because this early return skips the close at the end.
                close_session(s);
                return 1;
            }
            core.settings.default_ctgy_id = category;
        }
        // A mapping stored for the account is tried only when none is given on the command line.
        const bool mapping_given = o.flag(QStringLiteral("csv-mapping"));
        if (!mapping_given) {
            CsvMapping remembered;
            if (load_csv_mapping(core, accid, remembered)) {
                // used only on a file of the layout it was made on
                StatementReadOptions probe = ropts;
                QStringList lines;
                ReadError ignored;
                // Without --format, the format is guessed from the file's first 4096 bytes. The
                // guess goes into the probe only, so ropts.format stays as it was for
                // read_statement_set.
                if (probe.format == StatementFormat::Unknown) {
                    QFile f(file);
                    if (f.open(QIODevice::ReadOnly)) probe.format = guess_format(file, f.read(4096));
                }
                QString why;
                // The remembered mapping is refused only when the file is CSV, its lines read, and
                // the mapping does not fit. In every other case, including unreadable lines, it is
                // taken.
                if (probe.format == StatementFormat::Csv && read_text_lines(file, lines, ignored) &&
                    !csv_mapping_fits(lines, remembered, why)) {
                    err(QStringLiteral("The CSV mapping remembered for this account does not fit this file (") + why +
                        QStringLiteral("): the columns are worked out from the file; give --csv-mapping to choose them"));
                } else {
                    // The date order worked out in read_options is kept when the remembered
                    // mapping leaves its own at Auto.
                    const DateOrder order = ropts.csv.date_order;
                    ropts.csv = remembered;
                    if (ropts.csv.date_order == DateOrder::Auto) ropts.csv.date_order = order;
                }
            }
        }
        StatementSet set;
        Statement st;
        ReadError rerr;
        // read_statement_set reads every statement in the file, and choose_statement picks one by
        // --statement. Either failure fills rerr and ends the command with 1.
        if (!read_statement_set(file, ropts, set, rerr) || !choose_statement(set, ropts, st, rerr)) {
            err(file + QStringLiteral(": ") + rerr.text());
            close_session(s);
            return 1;
        }
        // --closing replaces any closing balance the file itself gives.
        if (closing_given) {
            st.has_closing = true;
            st.closing_balance = closing;
            st.closing_date = closing_date;
        }
        ImportPreview pv;
        QString error;
        if (!prepare_import(core, accid, st, pv, error)) {
            err(file + QStringLiteral(": ") + error);
            close_session(s);
            return 1;
        }
        // Set before the rate checks below, which read it.
        pv.use_closest_rate = o.flag(QStringLiteral("use-closest-rate"));
        apply_unattended_defaults(core, pv);
        // The preview time covers reading the file, preparing and the defaults, but not the
        // printing.
        const qint64 preview_ms = clock.elapsed();
        QString from = format_name(ropts.format);
        // When the file holds several statements, the label names the chosen one. Without
        // --statement, number is the position of the first statement with the same account id and
        // line count; for example, when statements 1 and 3 both match, number is 1.
        if (set.statements.size() > 1) {
            int number = 0;
            for (size_t i = 0; i < set.statements.size(); ++i)
                if (set.statements[i].account_id == st.account_id && set.statements[i].lines.size() == st.lines.size() &&
                    number == 0)
                    number = int(i) + 1;
            from += QStringLiteral(", ") + statement_label(st, ropts.statement > 0 ? ropts.statement : number);
        }
        out(QStringLiteral("Statement ") + file + QStringLiteral(" (") + from + QStringLiteral(") into ") +
            pv.acc.name.trimmed() + QStringLiteral(" (") + pv.acc.ccy.trimmed() +
            QStringLiteral("): %1 line(s)").arg(pv.lines.size()));
        for (const QString& n : st.notices) out(n);
        // Up to 20000 lines the preview is always printed; above that it is printed only with
        // --dry-run.
        if (pv.lines.size() <= 20000 || dry) {
            for (const ImportLine& l : pv.lines)
                out(qwel::format_date(l.st.date) + QStringLiteral("  ") + qwel::format_amount(l.st.amount).rightJustified(12) +
                    QStringLiteral("  ") + line_text(l.st).left(30).leftJustified(30) + QStringLiteral("  ") +
                    status_name(l.match.status).leftJustified(9) + QStringLiteral("  ") + line_becomes(pv, l));
        } else {
            out(QStringLiteral("(%1 lines: the preview of each is shown with --dry-run)").arg(pv.lines.size()));
        }
        int defaulted = 0;
        // Counts the lines that are taken and were given the default category.
        for (const ImportLine& l : pv.lines) defaulted += l.take && l.default_ctgy ? 1 : 0;
        // Printed only when the default category is in pv.accs, so its name can be looked up.
        if (defaulted > 0 && pv.accs.contains(core.settings.default_ctgy_id))
            out(QStringLiteral("%1 line(s) of unknown payees go to the category %2 (--category chooses another)")
                    .arg(defaulted)
                    .arg(pv.accs.value(core.settings.default_ctgy_id).name));
        QStringList problems = import_problems(core, pv);
        bool without_rate = false;
        const QStringList rates = rate_problems(pv, &without_rate);
        // Lines without any rate always block the import. Lines without a rate on their own day
        // block it unless --use-closest-rate is given. In a dry run the rate lines go to standard
        // output and add no problem.
        if (without_rate || (!rates.isEmpty() && !pv.use_closest_rate)) {
            for (const QString& r : rates) (dry ? out : err)(r);
            if (!dry)
                problems << (without_rate ? QStringLiteral("lines without any rate: enter the rates first")
                                          : QStringLiteral("lines without a rate on their day: give --use-closest-rate "
                                                           "to take the closest earlier rate, or enter the rates"));
        } else if (!rates.isEmpty()) {
            out(QStringLiteral("%1 line(s) valued at the closest earlier rate").arg(rates.size()));
        }
        for (const QString& p : problems) err(p);
        // Any problem refuses the whole import; nothing is written and the exit code is 1.
        if (!problems.isEmpty()) {
            err(QStringLiteral("import refused: nothing written"));
            rc = 1;
        } else if (dry) {
            out(QStringLiteral("dry run: nothing written"));
        } else {
            QElapsedTimer shown;
            shown.start();
            // Progress lines come at least 3 seconds apart, and none is printed for the final call
            // where done reaches total. shown is captured by reference and lives until
            // commit_import returns.
            pv.progress = [&shown](int done, int total) {
                if (shown.elapsed() < 3000 || done >= total) return;
                shown.restart();
                err(QStringLiteral("import: %1 of %2 lines written").arg(done).arg(total));
            };
            ImportOutcome outcome;
            const ImportResult r = commit_import(core, pv, outcome);
            if (r != ImportResult::Done) {
                err(QStringLiteral("import stopped: nothing written"));
                rc = 1;
            } else {
                // After a successful CSV import, the mapping used is remembered for the account
                // and committed.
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
        // The closing balance is checked only after an import that was actually written without
        // problems.
        if (rc == 0 && st.has_closing && !dry) {
            const BalanceCheck c = check_closing_balance(core, accid, st);
            out(c.text);
            if (o.flag(QStringLiteral("reconcile"))) {
                // z above 0 is the reconciling transaction's id; 0 or below means it was not
                // reconciled.
                const int z = reconcile_statement(core, accid, st, [](Core& cr, int a, qwel::Date d, qint64 b) {
                    return reconcile_balance(cr, a, d, b);
                });
                out(z > 0 ? QStringLiteral("reconciled at %1 on %2 (txn %3)")
                                .arg(qwel::format_amount(st.closing_balance), qwel::format_date(c.date))
                                .arg(z)
                          : QStringLiteral("not reconciled"));
                // A failed reconcile makes the exit code 1, although the imported lines stay
                // written.
                if (z <= 0) rc = 1;
            }
            commit_work(core);
        } else if (rc == 0 && !dry && o.flag(QStringLiteral("reconcile"))) {
            out(QStringLiteral("not reconciled: the statement has no closing balance (give --closing and --closing-date)"));
        }
        // Both timings go to stderr, on every path that reaches this point.
        err(QStringLiteral("import: preview %1 ms, total %2 ms").arg(preview_ms).arg(clock.elapsed()));
    } catch (const DbError& e) {
        err(e.report());
        rc = 1;
    }
    close_session(s);
    return rc;
}

}  // namespace mintor_cli
