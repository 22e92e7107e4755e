// mintor-shots: the desktop program's start-up on a program folder (its mintor.ini chooses the
// ledger), then windows that the main form does not open yet, each shown on that ledger and
// saved as a PNG. scripts/screenshot runs it under the same virtual display as the program.
//   mintor-shots PROGRAM_FOLDER OUTPUT_FOLDER WINDOW...
// WINDOW is channels:ACCOUNT_ID (the channel list of an external account, saved as
// channels.png), chdets:CHANNEL_NUMBER (the channel details, chdets.png),
// pstgs:ACCOUNT_ID (the account's postings list in Statement mode, its brought-forward line
// at the top, pstgs.png), ccies (the currency list, ccies.png), rates:CCY (a currency's
// exchange rates, rates.png), accvals (the account valuation at the period end, after a
// rebalance when one is pending, accvals.png),
// extacc:ID, ctgy:ID, cpty:ID or pgrp:ID (the details dialog of an external account, category or pot, counterparty or group, as acc_details opens it;
// extacc.png and so on), newacc:TYPE (the new-object dialog of a type, newacc-TYPE.png) or
// cptypots:COUNTERPARTY_ID (the counterparty categories window, cptypots.png),
// analysis (the monthly analysis to the period's end with its charts,
// the row of the group that spent most selected, analysis.png), analysis-group (the same
// drilled down into that group, analysis-group.png) or repair (the Repair window after a full
// healthcheck in check mode, repair.png),
// search:TEXT (the search dialog with the text typed for a reference /
// description search, search.png), results:TEXT (the results of that search, results.png) or
// journal:yyyy-mm-dd (the journal around the date, journal.png); dptxn:ID, dptxn-inst:ID
// (the details window of a transaction, dptxn.png and dptxn-inst.png), dptxn-master:ID (of a
// repeater master, dptxn-master.png), ttemplates, txninpdays and diary (the templates, input
// days and diary entry windows, ttemplates.png and so on). Questions the windows ask on
// the way are answered no. Also accs:TYPE (the account list of a kind as "List Accounts" opens it,
// 1 external, 6 internal, 4 counterparties, saved as accs-TYPE.png) or acsrchr:TYPE:TEXT (the
// name/notes search results for a kind and text, acsrchr.png) or inpacc:TYPE:TEXT (the
// find-account picker after searching a kind for a name's start, inpacc.png), or
// import:ACCOUNT_ID (the statement import window previewing a statement of the account, import.png).
// Repeaters and reminders: rptrs (the repeater list of active masters, rptrs.png), remdrs (the
// reminder list viewing all, remdrs.png) and rmdets (the new-reminder dialog filled in,
// rmdets.png). The start-up reminder check runs without its message, nobody being there to
// answer it.
// The transaction input form: txnip:PAGE (a new entry copied from the newest payment, on the
// page basics, repeat, cashback, fx, batch or split, txnip-PAGE.png; next: an amount and a
// description typed and "Add and new" pressed, the form ready for the next entry,
// txnip-next.png) and txnip-edit:TXNID:PAGE (editing a transaction, txnip-edit-PAGE.png).
// home: the main form with its home view (home.png).
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QEventLoop>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QScreen>
#include <QRadioButton>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "core/balances/rebalance.h"
#include "core/store/accounts.h"
#include "forms/accounts/acc_details.h"
#include "forms/accounts/accs.h"
#include "forms/accounts/acsrchr.h"
#include "forms/accounts/chdets.h"
#include "forms/accounts/inpacc.h"
#include "forms/accounts/channels.h"
#include "forms/common/grid_popup.h"
#include "forms/accounts/cpty.h"
#include "forms/accounts/cptypots.h"
#include "forms/balances/pstgs.h"
// the transaction input form
#include "core/db/sql.h"
#include "core/store/txnrows.h"
#include "forms/posting/txnip3.h"
#include "forms/main/mainhooks.h"
#include "forms/currencies/accvals.h"
#include "forms/currencies/ccies.h"
#include "forms/currencies/rates.h"
#include "forms/main/ctrl.h"
#include "forms/main/fcore.h"
#include "forms/main/home_view.h"
#include "forms/main/qthost.h"
#include "forms/main/startup.h"
#include "forms/common/frozen_grid.h"
#include "forms/reports/monthly.h"
#include "forms/upkeep/repair.h"
#include "forms/reports/search.h"
// balances view and reconciliation
#include "core/balances/reconcile.h"
#include "core/db/sql.h"
#include "forms/balances/bals.h"
#include "forms/balances/recbal.h"
#include "forms/reports/searchr.h"
// statement import
#include "forms/import/stmtimport.h"
#include "core/db/sql.h"
// repeaters and reminders
#include "forms/repeaters/remdrs.h"
#include "forms/repeaters/rmdets.h"
#include "forms/repeaters/rptrs.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"
// transaction details, templates, input days and diary
#include "core/store/repeaters_store.h"
#include "core/store/rptr_record.h"
#include "forms/posting/diary.h"
#include "forms/posting/dptxn.h"
#include "forms/posting/ttemplates.h"
#include "forms/posting/txninpdays.h"

using namespace mintor;
using namespace mintor::forms;

namespace {

// Lets a window lay itself out and paint before it is taken.
void settle() {
    QTimer wait;
    wait.setSingleShot(true);
    QEventLoop loop;
    QObject::connect(&wait, &QTimer::timeout, &loop, &QEventLoop::quit);
    wait.start(800);
    loop.exec();
}

// The details dialogs are modal: each is taken while it runs, then cancelled. False when
// the request is not one of them; ok tells whether the picture was saved.
bool shoot_dialog(Core& core, const QString& request, const QString& out, bool& ok) {
    const QString kind = request.section(QLatin1Char(':'), 0, 0);
    const int n = request.section(QLatin1Char(':'), 1).toInt();
    static const QStringList details = {"extacc", "ctgy", "cpty", "pgrp"};
    if (!details.contains(kind) && kind != QLatin1String("newacc")) return false;
    const QString file = out + (kind == QLatin1String("newacc") ? kind + QLatin1Char('-') + QString::number(n) : kind) +
                         QStringLiteral(".png");
    ok = false;
    QTimer::singleShot(800, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d) return;
        // a counterparty on its external accounts
        if (auto* cp = qobject_cast<TFCpty*>(d); cp && cp->ExtAccsGrid->rowCount() > 0) {
            cp->PageControl1->setCurrentWidget(cp->ExtAccsTab);
            settle();
        }
        ok = d->grab().save(file);
        d->done(QDialog::Rejected);
    });
    if (kind == QLatin1String("newacc"))
        new_acc(core, n, QString());
    else
        acc_details(core, n);
    if (!ok) std::fprintf(stderr, "mintor-shots: cannot show or write %s\n", qUtf8Printable(request));
    return true;
}

// The transaction input form, modal: taken on the page asked for while it runs, then
// cancelled. False when the request is not for it.
bool shoot_txnip(Core& core, const QString& request, const QString& out, bool& ok) {
    const QString kind = request.section(QLatin1Char(':'), 0, 0);
    if (kind != QLatin1String("txnip") && kind != QLatin1String("txnip-edit")) return false;
    const bool edit = kind == QLatin1String("txnip-edit");
    const int id = edit ? request.section(QLatin1Char(':'), 1, 1).toInt() : 0;
    const QString page = request.section(QLatin1Char(':'), edit ? 2 : 1, edit ? 2 : 1);
    const QString file = out + kind + QLatin1Char('-') + page + QStringLiteral(".png");
    ok = false;
    TFtxnip3* form = txn_input_form();
    QTimer::singleShot(800, [&] {
        if (!form->isVisible()) return;
        if (page == QLatin1String("fx")) {
            form->FxRB->setChecked(true);
            form->PageControl1->setCurrentWidget(form->FxTab);
        } else if (page == QLatin1String("repeat")) {
            form->PageControl1->setCurrentWidget(form->RepeatTab);
        } else if (page == QLatin1String("cashback")) {
            form->PaymentRB->setChecked(true);
            form->PageControl1->setCurrentWidget(form->CashbackTab);
        } else if (page == QLatin1String("batch")) {
            form->PageControl1->setCurrentWidget(form->BatchTab);
        } else if (page == QLatin1String("split")) {
            form->PageControl1->setCurrentWidget(form->SplitTab);
        } else if (page == QLatin1String("next")) {
            form->AmountEd->setText(QStringLiteral("3.40"));
            form->DescEd->setText(QStringLiteral("Coffee"));
            form->AddNewBtn->click();
        }
        settle();
        ok = form->grab().save(file);
        form->reject();
    });
    if (edit) {
        form->edit_txn_by_id(core, id);
    } else {
        TTxn rec;
        const int last = int(query_int64(core, QStringLiteral("select max(id) from txn where \"type\" = 'P'")));
        if (last <= 0 || !read_txn(core, last, rec)) init_txn(core, rec);
        enter_new_txn(core, rec);
    }
    if (!ok) std::fprintf(stderr, "mintor-shots: cannot show or write %s\n", qUtf8Printable(request));
    return true;
}

// Selects the analysis row that spent the most (a group when there is one), as a click on its
// end month would, and prepares the popup on it.
void select_spending(TFMonthly* w) {
    const AnalysisGrid& g = w->shown();
    int best = -1;
    qint64 least = 0;
    for (int r = 0; r < int(g.rows.size()); ++r) {
        qint64 total = g.rows[size_t(r)].total;
        if (g.rows[size_t(r)].is_group()) total -= qint64(1) << 60;
        if (best < 0 || total < least) least = total, best = r;
    }
    if (best < 0) return;
    const int col = int(g.columns.keys.size()) + 1;
    w->StringGrid1->setCurrentCell(best, col);
    const QRect cell = w->StringGrid1->visualRect(w->StringGrid1->model()->index(best, col));
    w->open_popup(cell.center(), false, false);
}

// The statement import window previewing a CSV statement of the account written for the
// picture: its five latest postings as the bank shows them (found again: matched or
// duplicate), then new lines paid to a counterparty of the ledger and to payees it does not
// know, with a closing balance that the running balance will not quite reach.
QWidget* show_import_preview(Core& core, int accid) {
    if (!FStmtImport) return nullptr;
    const QString path = QDir::tempPath() + QStringLiteral("/mintor-shot-statement.csv");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return nullptr;
    QStringList rows{QStringLiteral("Date,Description,Amount,Reference")};
    QList<QStringList> old;
    int last = 0;
    {
        QSqlQuery q = open_query(core, QStringLiteral("select first 5 p.pstgdate, p.amt, t.narrative from pstg p join txn t "
                                                      "on t.id = p.txnid where p.objid = %1 and p.txntype in ('P', 'R') and p.amt <> 0 and "
                                                      "p.pstgdate <= %2 order by p.pstgdate desc, p.seq desc")
                                           .arg(accid)
                                           .arg(qwel::date_to_int(qwel::today())));
        while (q.next()) {
            last = qMax(last, q.value(0).toInt());
            old.prepend({qwel::format_date_int(q.value(0).toInt()), QString::number(q.value(1).toLongLong() / 100.0, 'f', 2),
                         q.value(2).toString().trimmed().toUpper()});
        }
    }
    for (const QStringList& o : old) rows << o.at(0) + QStringLiteral(",\"") + o.at(2) + QStringLiteral("\",") + o.at(1) + QStringLiteral(",");
    const QString cpty = query_value(core, QStringLiteral("select first 1 name from account where type2 = 4 order by id"))
                             .toString()
                             .trimmed();
    qwel::Date d = last ? qwel::int_to_date(last) : qwel::today();
    const QStringList fresh{cpty + QStringLiteral(",-23.40"), QStringLiteral("CITY PARKING 0412,-4.50"),
                            QStringLiteral("ROSSI & SONS DELI,-17.85"), QStringLiteral("REFUND ONLINE STORE,12.99")};
    int ref = 101;
    for (const QString& line : fresh) {
        d = qwel::next_day(d);
        rows << qwel::format_date(d) + QLatin1Char(',') + line + QStringLiteral(",C") + QString::number(ref++);
    }
    f.write((rows.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    f.close();
    FStmtImport->open_for(accid);
    FStmtImport->FileEdit->setText(path);
    FStmtImport->ClosingEdit->setText(QStringLiteral("1,234.56"));
    FStmtImport->ClosingDateEdit->setText(qwel::format_date(d));
    FStmtImport->PreviewBtnClick();
    return FStmtImport->isVisible() ? FStmtImport : nullptr;
}

// Shows the window a request names; the window, or null when the request is not understood.
QWidget* show_window(Core& core, const QString& request) {
    const QString kind = request.section(QLatin1Char(':'), 0, 0);
    const int id = request.section(QLatin1Char(':'), 1, 1).toInt();
    if (kind == QLatin1String("channels")) {
        Tacc acc;
        if (!read_acc(core, id, acc)) return nullptr;
        show_channels(core, acc);
        go_to_grid_row(FChannels->ListBox1, FChannels->Query1->rowCount() - 1);
        return FChannels;
    }
    if (kind == QLatin1String("pstgs")) {
        // as the account lists open it, then "Statement"
        if (!main_hooks().open_postings || !FPstgs) return nullptr;
        main_hooks().open_postings(id);
        FPstgs->Button2->click();
        FPstgs->go_to_row(0);
        return FPstgs->isVisible() ? FPstgs : nullptr;
    }
    if (kind == QLatin1String("ccies")) {
        currency_list(core)->show_currencies();
        return Fccies;
    }
    if (kind == QLatin1String("rates")) {
        return show_rates(core, request.section(QLatin1Char(':'), 1)) ? FRates : nullptr;
    }
    if (kind == QLatin1String("accvals")) {
        if (core.run.rebal_needed) rebalance(core);  // as "Rebalance now" would
        return show_account_values(core) ? FAccVals : nullptr;
    }
    if (kind == QLatin1String("cptypots")) {
        cpty_ctgies(core, id);
        return Fcptypots && Fcptypots->isVisible() ? Fcptypots : nullptr;
    }
    if (kind == QLatin1String("accs")) {
        list_accs(core, id);
        TFAccs* w = acc_list_window(core, id);
        return w && w->isVisible() ? w : nullptr;
    }
    if (kind == QLatin1String("acsrchr")) {
        acc_text_search_for(core, id, request.section(QLatin1Char(':'), 2));
        return FAcSrchR && FAcSrchR->isVisible() ? FAcSrchR : nullptr;
    }
    if (kind == QLatin1String("chdets")) {
        view_channel(core, id);
        return FChDets && FChDets->isVisible() ? FChDets : nullptr;
    }
    if (kind == QLatin1String("analysis") || kind == QLatin1String("analysis-group")) {
        if (!FMonthly) return nullptr;
        // maximised, also where there is no window manager to do it
        if (QScreen* screen = QGuiApplication::primaryScreen()) FMonthly->setGeometry(screen->availableGeometry());
        FMonthly->show_analysis(core.run.to);
        if (!FMonthly->isVisible()) return nullptr;
        if (kind == QLatin1String("analysis-group")) {
            select_spending(FMonthly);
            FMonthly->DrillDown1->trigger();
        }
        select_spending(FMonthly);
        return FMonthly;
    }
    if (kind == QLatin1String("repair")) {
        if (!FRpr) return nullptr;
        FRpr->run().full_scan = true;  // the scope question answered "Full"
        FRpr->show_healthcheck();
        return FRpr;
    }
    // the balances view of a kind with its amounts, at the top level or inside its first group
    if (kind == QLatin1String("bals") || kind == QLatin1String("bals-group")) {
        if (!FBals) return nullptr;
        if (core.run.rebal_needed) rebalance(core);  // as "Rebalance now" would
        core.run.bals_ccy = core.run.base_ccy;  // the home currency, whatever was looked at before
        FBals->show_balances(id);
        FBals->show();
        FBals->ValsBtn->click();
        if (kind == QLatin1String("bals-group")) {
            for (size_t i = 0; i < FBals->rows().size(); ++i)
                if (FBals->rows()[i].isgrp) {
                    FBals->posn_at(FBals->rows()[i].id);
                    FBals->drill_down();
                    break;
                }
        }
        return FBals->isVisible() ? FBals : nullptr;
    }
    // repeaters and reminders
    if (kind == QLatin1String("rptrs")) {
        rptr_list(core)->show_rptr_list();
        return FRptrs && FRptrs->isVisible() ? FRptrs : nullptr;
    }
    if (kind == QLatin1String("remdrs")) {
        remdr_list(core)->show_remdr_list();
        FRemdrs->ViewAll1->trigger();
        return FRemdrs->isVisible() ? FRemdrs : nullptr;
    }
    const QString text = request.section(QLatin1Char(':'), 1);
    if (kind == QLatin1String("search")) {
        show_txn_search(core);
        FSearch->TextRB->click();
        FSearch->Edit1->setText(text);
        return FSearch;
    }
    if (kind == QLatin1String("results")) {
        search_text(core, text);
        return FSearchR && FSearchR->isVisible() ? FSearchR : nullptr;
    }
    if (kind == QLatin1String("journal")) {
        qwel::Date d;
        if (!qwel::parse_user_date(text, d)) return nullptr;
        search_journal_at(core, d);
        return FSearchR && FSearchR->isVisible() ? FSearchR : nullptr;
    }
    if (kind == QLatin1String("import")) return show_import_preview(core, id);
    // transaction details (of a transaction, or of a repeater master), templates, input days
    // and the diary entry form
    if (kind == QLatin1String("dptxn") || kind == QLatin1String("dptxn-inst")) {
        return show_txn_details(core, id) ? Fdptxn : nullptr;
    }
    if (kind == QLatin1String("dptxn-master")) {
        TRptr m;
        if (!read_rptr(core, id, m)) return nullptr;
        show_record_details(core, txn_from_rptr(core, m));
        return Fdptxn;
    }
    if (kind == QLatin1String("ttemplates")) {
        templates_window(core)->show_for(0);
        return Fttemplates;
    }
    if (kind == QLatin1String("txninpdays")) {
        input_days_window(core)->show_days();
        return FTxnInpDays;
    }
    if (kind == QLatin1String("diary")) {
        diary_window(core)->show_diary();
        FDiary->DateBx->setText(qwel::format_date(qwel::today()));
        FDiary->DescBx->setText(QStringLiteral("Boiler serviced"));
        return FDiary;
    }
    return nullptr;
}

// The program's dialogs, but every question answered no without showing it (a picture is
// taken of the window, not of the question it asks after showing).
class NoQuestionsHost : public QtDialogHost {
public:
    char ask_ync(const QString&, const QString&) override { return 'N'; }
    bool ask_yes(const QString&, const QString&) override { return false; }
};

// The start-up reminder check's message, with nobody there to answer it, is not shown.
class NoMessagesHost : public NoQuestionsHost {
public:
    void message(const QString&, const QString&) override {}
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("mintor"));
    qwel::set_app_title(QStringLiteral("mintor"));
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 3) {
        std::fputs("usage: mintor-shots PROGRAM_FOLDER OUTPUT_FOLDER "
                   "channels:ACCOUNT_ID|chdets:CHANNEL|pstgs:ACCOUNT_ID|ccies|rates:CCY|accvals|"
                   "extacc:ID|ctgy:ID|cpty:ID|pgrp:ID|newacc:TYPE|cptypots:ID|analysis|analysis-group|repair|"
                   "search:TEXT|results:TEXT|journal:DATE|accs:TYPE|acsrchr:TYPE:TEXT|inpacc:TYPE:TEXT|"
                   "bals:KIND|bals-group:KIND|recbal:ACCOUNT_ID|rptrs|remdrs|rmdets|"
                   "txnip:PAGE|txnip-edit:TXNID:PAGE|home|"
                   "dptxn:ID|dptxn-inst:ID|dptxn-master:ID|ttemplates|txninpdays|diary...\n",
                   stderr);
        return 2;
    }
    QtDialogHost host;
    Program program;
    if (!program.start(QDir(args[0]).absolutePath() + QLatin1Char('/')) || !app_core()) return 1;
    const QString out = QDir(args[1]).absolutePath() + QLatin1Char('/');
    NoQuestionsHost quiet;  // installed over the start-up's host from here on
    // repeaters and reminders: the start-up check without its message, its list out of the way
    if (auto check = main_hooks().reminder_check) {
        main_hooks().reminder_check = [check] {
            NoMessagesHost silent;
            check();
            if (FRemdrs) FRemdrs->hide();
        };
    }
    int rc = 0;
    for (const QString& request : args.mid(2)) {
        bool shot = false;
        if (shoot_dialog(*app_core(), request, out, shot)) {
            if (!shot) rc = 1;
            continue;
        }
        if (request.startsWith(QLatin1String("recbal:"))) {
            // a reconciled balance of the account at its last posting's day, in its form (modal)
            Core& core = *app_core();
            const int accid = request.section(QLatin1Char(':'), 1, 1).toInt();
            const int day = int(query_int64(core, QStringLiteral("select max(pstgdate) from pstg where objid = ") +
                                                      QString::number(accid), 0));
            const qint64 bal = query_int64(core, QStringLiteral("select sum(amt) from pstg where objid = ") +
                                                     QString::number(accid), 0);
            const int z = day > 0 ? reconcile_balance(core, accid, qwel::int_to_date(day), bal) : 0;
            bool saved = false;
            QTimer::singleShot(800, [&] {
                if (!Frecbal || !Frecbal->isVisible()) return;
                saved = Frecbal->grab().save(out + QStringLiteral("recbal.png"));
                Frecbal->reject();
            });
            if (z > 0 && Frecbal) Frecbal->edit_reconciled_balance(z);
            if (!saved) {
                std::fprintf(stderr, "mintor-shots: cannot show %s\n", qUtf8Printable(request));
                rc = 1;
            }
            continue;
        }
        // repeaters and reminders: the new-reminder dialog is modal, filled in and taken while it runs
        if (request == QLatin1String("rmdets")) {
            bool saved = false;
            QTimer::singleShot(500, [&] {
                if (!FRmDets || !FRmDets->isVisible()) return;
                FRmDets->TgDateBx->setText(qwel::format_date(qwel::next_month(qwel::today())));
                FRmDets->DaysBx->setText(QStringLiteral("14"));
                FRmDets->TextBx->setText(QStringLiteral("Renew the car insurance"));
                settle();
                saved = FRmDets->grab().save(out + QStringLiteral("rmdets.png"));
                FRmDets->reject();
            });
            new_reminder(*app_core());
            if (!saved) {
                std::fprintf(stderr, "mintor-shots: cannot show %s\n", qUtf8Printable(request));
                rc = 1;
            }
            continue;
        }
        if (request == QLatin1String("home")) {
            // the main form as it opens, its home view read for today
            TFCtrl* main = program.main_form();
            main->show();
            main->HomeView->refresh();
            settle();
            if (!main->grab().save(out + QStringLiteral("home.png"))) {
                std::fprintf(stderr, "mintor-shots: cannot write home.png\n");
                rc = 1;
            }
            continue;
        }
        if (shoot_txnip(*app_core(), request, out, shot)) {
            if (!shot) rc = 1;
            continue;
        }
        if (request.startsWith(QLatin1String("inpacc:"))) {
            // the find-account picker is modal: searched and taken while it runs
            bool saved = false;
            QTimer::singleShot(300, [&] {
                if (!FInpacc) return;
                FInpacc->SearchBtn->click();
                QTimer::singleShot(800, [&] {
                    if (!FInpacc) return;
                    saved = FInpacc->grab().save(out + QStringLiteral("inpacc.png"));
                    FInpacc->reject();
                });
            });
            find_acc(*app_core(), request.section(QLatin1Char(':'), 1, 1).toInt(), request.section(QLatin1Char(':'), 2));
            if (!saved) {
                std::fprintf(stderr, "mintor-shots: cannot show %s\n", qUtf8Printable(request));
                rc = 1;
            }
            continue;
        }
        QWidget* w = show_window(*app_core(), request);
        if (!w) {
            std::fprintf(stderr, "mintor-shots: cannot show %s\n", qUtf8Printable(request));
            rc = 1;
            continue;
        }
        settle();
        QString name = request.section(QLatin1Char(':'), 0, 0);
        if (name == QLatin1String("accs") || name.startsWith(QLatin1String("bals")))
            name += QLatin1Char('-') + request.section(QLatin1Char(':'), 1, 1);
        const QString file = out + name + QStringLiteral(".png");
        if (!w->grab().save(file)) {
            std::fprintf(stderr, "mintor-shots: cannot write %s\n", qUtf8Printable(file));
            rc = 1;
        }
        w->close();
    }
    return rc;
}
