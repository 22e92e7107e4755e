/*
 * Runs the everyday operations through the same core calls the program makes, with a dialog host
 * installed that answers every question, so that nothing waits for a user. run_everyday_operations
 * looks up a bank account, a counterparty, a category and an open-ended repeater. It saves
 * opts.repeat payments, generates repeater instances, then gives each saved payment a new amount,
 * cancels it and deletes it, timing each call through timed, which also commits. The ids collected
 * by the first loop feed the last three, so that order is required. edit_one_payment uses the same
 * host to give one payment a new amount and commit it.
 */
#include "bench/everyday.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <cstdio>
#include <functional>
#include <sys/resource.h>

#include "core/db/sql.h"
#include "core/db/transactions.h"
#include "core/maintenance/txn_cancel.h"
#include "core/maintenance/txn_delete.h"
#include "core/maintenance/txn_edit.h"
#include "core/posting/txn_save.h"
#include "core/repeaters/repeaters.h"
#include "core/store/repeaters_store.h"
#include "core/store/txnrows.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor_bench {

using namespace mintor;

namespace {

// Answers every question yes and every amount prompt with the new amount; says on standard
// error what it was asked, so that a question the operations should not raise shows.
class AnsweringHost : public qwel::DialogHost {
public:
    // The text handed back for every amount prompt; run_everyday_operations changes it before each
    // edit so that every edit gives a different amount.
    QString amount = QStringLiteral("12.34");
    void message(const QString&, const QString& text) override { note("message", text); }
    char ask_ync(const QString&, const QString& text) override {
        note("question", text);
        return 'Y';
    }
    bool ask_yes(const QString&, const QString& text) override {
        // the delete and edit questions; never close an account the payment would bypass
        if (text.startsWith(QLatin1String("Close the ext acc"))) return false;
        // The expected delete confirmation is answered silently; any other question is reported
        // before it is answered yes.
        if (!text.startsWith(QLatin1String("Delete txn #"))) note("question", text);
        return true;
    }
    // Every choice is answered with 1, and its prompt is reported.
    int ask_choice(const QString& prompt, const QString&, const QString&) override {
        note("choice", prompt);
        return 1;
    }
    bool ask_text(const QString& title, const QString&, QString& value, int, qwel::InputKind) override {
        // The expected amount prompt is not reported, but every prompt, expected or not, receives
        // the current amount.
        if (title != QLatin1String("Enter amount unsigned")) note("prompt", title);
        value = amount;
        return true;
    }
    // Date and folder requests are refused by returning false.
    bool ask_date(const QString&, qwel::Date&) override { return false; }
    bool pick_folder(const QString&, QString&) override { return false; }
    void flash_show(const QString&, bool) override {}
    void flash_hide() override {}
    void flash_start_timer(int) override {}
    void flash_stop_timer() override {}
    void set_busy_cursor(bool) override {}
    void stop_application(qwel::StopKind, int) override {}

private:
    static void note(const char* what, const QString& text) {
        // Carriage returns become spaces so that a message of several lines stays on one line of
        // the log.
        std::fprintf(stderr, "  (%s: %s)\n", what, qUtf8Printable(QString(text).replace(QLatin1Char('\r'), QLatin1Char(' '))));
    }
};

// User plus system CPU time of this process in milliseconds: seconds times 1000 plus microseconds
// over 1000, so 1 s and 250000 µs give 1250 ms.
double cpu_ms() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// Times op and the commit that ends it, as every operation of the program ends.
void timed(Core& core, OperationTimes& t, const std::function<bool()>& op) {
    // Both clocks start before op, so the elapsed and CPU times include the commit as well as the
    // operation.
    const double c0 = cpu_ms();
    QElapsedTimer clock;
    clock.start();
    bool ok = false;
    try {
        ok = op();
        QElapsedTimer commit_clock;
        commit_clock.start();
        // The commit follows op whenever op returns without throwing, even when it returned false,
        // and its time is added to commit_ms.
        commit_work(core);
        t.commit_ms += commit_clock.nsecsElapsed() / 1e6;
    } catch (const DbError& e) {
        std::fprintf(stderr, "  %s: %s\n", qUtf8Printable(t.name), qUtf8Printable(e.message()));
        ok = false;
    }
    // Every run adds exactly one entry to ms, failed or not, so ms.size() is the number of runs.
    t.ms.push_back(clock.nsecsElapsed() / 1e6);
    t.cpu_ms += cpu_ms() - c0;
    if (!ok) ++t.failed;
}

// Runs a single-value query with 0 as query_int64's default; the callers treat any result not
// above 0 as nothing found.
int first_id(Core& core, const QString& sql) { return int(query_int64(core, sql, 0)); }

}  // namespace

std::vector<OperationTimes> run_everyday_operations(Core& core, const EverydayOptions& opts) {
    const QString base = qwel::sql_quote(core.run.base_ccy);
    // Only open, non-group accounts qualify; the generator writes 99999999 as the close date of
    // every account that stays open.
    const QString open = QStringLiteral(" and o.isgrp = 0 and o.closedate = 99999999");
    // a payment from a bank account in the base currency to a counterparty dealt with
    // directly (none of the bank accounts is held with it), booked to a category
    const int ext = first_id(core, QStringLiteral("select min(o.id) from account o where o.type2 = 1 and o.ccy = ") +
                                       base + open);
    // The not exists drops any counterparty that some account names in accwith, that is, one with
    // which an account of the ledger is held.
    const int cpty = first_id(core, QStringLiteral("select min(o.id) from account o where o.type2 = 4") + open +
                                        QStringLiteral(" and not exists (select 1 from account x where x.accwith = o.id)"));
    const int ctgy = first_id(core, QStringLiteral("select min(o.id) from account o where o.type2 = 3 and o.ccy = ") +
                                        base + open);
    // an active repeater without an end or a count, so that it goes on as far as asked
    const int master_id = first_id(core, QStringLiteral("select min(r.id) from rptr r where r.rptactive = 1 and "
                                                        "coalesce(r.enddate, 0) = 0 and coalesce(r.rptct, 0) = 0 and "
                                                        "r.freq in ('D', 'W', 'M', 'Y') and r.rptinc > 0"));
    // If any of the four is missing, no operation runs and the caller gets an empty vector.
    if (ext <= 0 || cpty <= 0 || ctgy <= 0 || master_id <= 0) {
        std::fprintf(stderr, "the ledger needs a bank account, a counterparty, a category and an active repeater\n");
        return {};
    }

    AnsweringHost host;
    qwel::DialogHost* previous = qwel::install_dialog_host(&host);
    // One entry per operation in this fixed order; the calls below address them as out[0] to
    // out[4].
    std::vector<OperationTimes> out = {{QStringLiteral("save a payment"), {}, 0, 0, 0},
                                       {QStringLiteral("generate %1 repeater instances").arg(opts.instances), {}, 0, 0, 0},
                                       {QStringLiteral("new amount"), {}, 0, 0, 0},
                                       {QStringLiteral("cancel a transaction"), {}, 0, 0, 0},
                                       {QStringLiteral("delete a transaction"), {}, 0, 0, 0}};
    std::vector<int> saved;
    for (int i = 0; i < opts.repeat; ++i) {
        // Each payment gets a distinct amount, 4321 + i in minor units, and is dated at the end of
        // the current period, core.run.to.
        timed(core, out[0], [&] {
            TxnEntry e;
            TTxn& t = e.rec;
            init_txn(core, t);
            t.type = QLatin1Char('P');
            t.ccy = core.run.base_ccy;
            t.accid1 = ext;
            t.accid2 = cpty;
            t.accid4 = ctgy;
            t.amt = 4321 + i;
            t.txndate = core.run.to;
            t.actualtxndate = core.run.to;
            t.narrative = QStringLiteral("everyday operations");
            // Only payments that were saved enter saved, so a failed save leaves fewer payments to
            // edit, cancel and delete.
            if (save_entered_txn(core, e) != EntrySave::Saved) return false;
            saved.push_back(e.rec.id);
            return true;
        });
    }
    timed(core, out[1], [&] {
        TRptr master;
        if (!read_rptr(core, master_id, master)) return false;
        // instances gento + 1 .. gento + n: generation stops after the first one past the horizon
        core.run.horizon = instance_date(master, master.gento + opts.instances - 1);
        const int before = master.gento;
        gen_rptr_insts(core, master);
        // With gento 12 and 100 instances asked for, the horizon is the date of instance 111, and
        // the run counts as complete only if gento ends at 112.
        return master.gento == before + opts.instances;
    });
    for (int i = 0; i < int(saved.size()); ++i) {
        // Amounts 50.00, 51.01, 52.02 and so on: i is written as two zero-padded digits, so each
        // saved payment gets an amount different from the others.
        host.amount = QStringLiteral("%1.%2").arg(50 + i).arg(i, 2, 10, QLatin1Char('0'));
        timed(core, out[2], [&] { return edit_txn_amt(core, saved[i]); });
    }
    // Cancelling and then deleting take the same ids in the same order, so each delete acts on a
    // payment that was cancelled just before.
    for (int id : saved) timed(core, out[3], [&] { return cancel_txn(core, id, true); });
    for (int id : saved) timed(core, out[4], [&] { return safe_del_txnid(core, id); });
    qwel::install_dialog_host(previous);
    return out;
}

// Tries at most the 20 earliest uncancelled payments from the date, in date and then id order, and
// stops at the first one edit_txn_amt accepts, committing only that edit.
int edit_one_payment(Core& core, qwel::Date on_or_after) {
    AnsweringHost host;
    host.amount = QStringLiteral("77.77");
    qwel::DialogHost* previous = qwel::install_dialog_host(&host);
    QList<int> ids;
    {
        // The query lives in its own block, so it is destroyed before any edit runs.
        QSqlQuery q = open_query(core, QStringLiteral("select first 20 t.id from txn t where t.txndate >= %1 and "
                                                      "t.cancelled = 0 and t.\"type\" = 'P' order by t.txndate, t.id")
                                           .arg(qwel::date_to_int(on_or_after)));
        while (q.next()) ids << q.value(0).toInt();
    }
    int edited = 0;
    for (int id : ids) {
        if (edit_txn_amt(core, id)) {
            commit_work(core);
            edited = id;
            break;
        }
    }
    qwel::install_dialog_host(previous);
    if (edited == 0) std::fprintf(stderr, "no payment on or after %s took a new amount\n", qUtf8Printable(qwel::format_date(on_or_after)));
    return edited;
}

}  // namespace mintor_bench
