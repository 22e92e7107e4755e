#pragma once
// One statement import into an external account: the preview (every line with what will
// happen to it) and the commit, which writes nothing until it is called and is then one
// undoable operation: every new line is saved as an entered transaction (the input form's
// save, with its checks), every matched posting is marked reconciled, and when anything is
// refused or fails nothing of the import stays.
//
// A new line becomes a payment (money out) or receipt (money in) with the line's counterparty
// and category, or a transfer when its counterparty is another of the user's external
// accounts. A duplicate is skipped unless the user takes it (it then becomes new); a matched
// line marks its posting reconciled. The postings the import writes on the account are
// marked reconciled (the statement confirms them), and the bank's transaction ids are stored
// so the same lines are known again. Lines the user completed by hand teach payee rules.

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "core/db/core.h"
#include "core/import/matcher.h"
#include "core/import/statement.h"
#include "core/store/records.h"

namespace mintor {

struct ImportLine {
    StatementLine st;
    LineMatch match;
    bool take = true;  // new and matched lines are taken, duplicates not
    int cptyid = 0;    // new lines: counterparty, or an external account (a transfer)
    int ctgyid = 0;    // new payments and receipts: category or pot (0 none)
    bool from_rule = false;     // a payee rule proposed them
    bool picked = false;        // the user chose them (a rule is learned from the line)
    QString new_cpty_name;      // a counterparty to create with this name (no one to ask)
    bool default_ctgy = false;  // the category is the default category (no one to ask)
    bool zero = false;          // an amount of 0: no transaction, skipped
    // foreign-currency accounts: the rate found for the line's date without asking (0 none)
    // and its date; a rate dated earlier than the line is the "closest" one
    double rate = 0;
    qwel::Date rate_date;
};

// An account a line may name: its type and name.
struct ImportAcc {
    int type2 = 0;
    QString name;
    QString ccy;
};

struct ImportPreview {
    Tacc acc;
    Statement st;
    std::vector<ImportLine> lines;
    QHash<int, ImportAcc> accs;  // the external accounts, counterparties, categories and pots
    // Foreign-currency accounts: take the closest earlier rate for lines without a rate on
    // their day, without asking (mintor-cli's --use-closest-rate). Otherwise the rate lookup
    // asks as the input form does.
    bool use_closest_rate = false;
    bool foreign = false;  // the account is not in the base currency
    // Told how far the commit has come (lines written of all to write), every few hundred.
    std::function<void(int done, int total)> progress;
};

// The widths of the columns an import writes, in bytes of UTF-8 (a character is never cut).
constexpr int kImportNarrativeBytes = 40;
constexpr int kImportRefBytes = 20;
constexpr int kImportNameBytes = 40;
constexpr int kImportBankIdBytes = 80;
// The longest start of text that fits in bytes of UTF-8.
QString fit_utf8(const QString& text, int bytes);

// The type a line's transaction will have: 'P', 'R' or 'C' (its counterparty is an external
// account); ' ' for a line that makes none (duplicate or matched, or not taken).
QChar line_txn_type(const ImportPreview& pv, const ImportLine& l);
// What the line becomes, in words: "payment to Shop (Food)", "transfer from Card",
// "reconciles txn 12", "skipped: duplicate of txn 12", "skipped: amount 0", "payment to new counterparty \"Acme\"
// (default category Food)", "no counterparty yet".
QString line_becomes(const ImportPreview& pv, const ImportLine& l);

// The user's choice for a line (0 leaves that one as it is); the line is marked picked.
void pick_line_accounts(Core& core, ImportPreview& pv, int index, int cptyid, int ctgyid);

// Reads the account and matches and proposes every line. Refused (false, with the message)
// when the account is not an open external account, or the statement is in another currency
// than the account ("Statement currency USD does not match the account's GBP"), or a line's
// amount names another currency ("line 4: the amount is in EUR, the account is in GBP").
// A line of amount 0 makes no transaction and is skipped; a QIF transfer ("L[Savings]") is
// proposed as a transfer with the external account of that name. For a foreign-currency
// account each line's rate is looked up (without asking) for rate_problems.
bool prepare_import(Core& core, int accid, const Statement& st, ImportPreview& pv, QString& error);

// With no one to ask (the command line): a new line without counterparty gets one named after
// its payee (created at the commit, once per name; an existing counterparty of that name is
// used), and one without category the default category. The preview then says so.
void apply_unattended_defaults(Core& core, ImportPreview& pv);

// Lines that cannot be committed as they stand ("line 12: no counterparty"): empty when ready.
QStringList import_problems(Core& core, const ImportPreview& pv);

// Lines of a foreign-currency account without a rate on their day: "line 4: no USD rate on
// 2024-03-01 (the closest is 1.25000 of 2024-02-28)", or "... (none on or before it)". The
// commit asks about them as the input form does, unless use_closest_rate is set; those with
// no rate at all are refused in every case.
QStringList rate_problems(const ImportPreview& pv, bool* any_without_rate = nullptr);

struct ImportOutcome {
    int created = 0;  // transactions written
    int matched = 0;  // postings marked reconciled
    int skipped = 0;  // lines not taken
    std::vector<int> txnids;  // written, in statement order
};

enum class ImportResult { Done, NotReady, Declined, Failed };

// Writes the import (see above) and commits it. First the input form's questions, once for the
// whole statement: lines dated before the ledger's start date ("Txn date before DB start
// date - OK ?"), outside the period ("Txn date <date> is outside period - OK ?"), and the open
// and close dates of every account the lines post to (chk_acc_open: a closed account, a line
// before an account's open date), each told with how many lines it concerns. NotReady:
// import_problems is not empty (nothing written). Declined: a check or a question said no, or
// a value could not be computed; Failed: a database error (reported). Nothing stays unless
// Done. New counterparties are made together, in blocks, before the transactions.
ImportResult commit_import(Core& core, ImportPreview& pv, ImportOutcome& out);

// The statement's closing balance against the ledger: the account's running balance at the
// closing date (running balances recomputed), whether they agree, and the words for the user.
struct BalanceCheck {
    bool has_closing = false;
    qwel::Date date;
    qint64 statement = 0;
    qint64 running = 0;
    bool agrees = false;
    QString text;  // "Running balance on 2024-03-31 is 1,234.00 but the statement's closing balance is 1,200.00"
};
BalanceCheck check_closing_balance(Core& core, int accid, const Statement& st);

// The reconciled-balance operation the forms provide: the account, date and balance; the
// id of the reconciled balance made, 0 when none, -1 when cancelled.
using ReconcileCall = std::function<int(Core&, int accid, qwel::Date date, qint64 balance)>;
// Reconciles the account at the statement's closing date to its closing balance through the
// call; -1 when the statement has none or there is no call.
int reconcile_statement(Core& core, int accid, const Statement& st, const ReconcileCall& reconcile);

}  // namespace mintor
