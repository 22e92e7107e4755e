#pragma once
// What the main form's menus and buttons open in the other parts of the program. Each form
// fills its entry when it is created (or the start-up list does); an empty entry tells the
// user that the facility is not there (not_supported with the menu item's words).

#include <QChar>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <vector>

#include "qwellib/dates.h"

class QWidget;

namespace mintor {
class Core;
struct TTxn;
struct SweepSlots;
}  // namespace mintor

namespace mintor::forms {

struct MainHooks {
    // Main menu
    std::function<void()> currencies;                // currencies form
    std::function<bool(int& txnid)> new_txn;         // transaction input; true with the new id
    std::function<void()> templates;
    std::function<void(int txnid)> show_txn_details; // the transaction details window
    std::function<void()> txn_search;
    std::function<void()> input_days;
    std::function<void()> journal;
    std::function<void()> repeaters;
    std::function<void()> reminders;
    std::function<void()> diary_entry;
    std::function<void()> analysis;
    std::function<void()> statistics;
    std::function<void()> healthcheck;
    std::function<bool()> archive;                   // true when the archive ran (the repair follows)
    std::function<void()> repair;
    std::function<void()> rebalance;
    std::function<void()> period_form;               // modal period form

    // Accounts pop-up (type 1 external, 6 internal, 4 counterparties)
    std::function<bool(QString& ccy)> pick_currency;
    std::function<void(int type)> balances_view;     // hierarchy and "List groups"
    std::function<void(int type)> list_accounts;
    std::function<void(int type)> acc_search;
    std::function<void()> acc_values;
    std::function<void(int type)> new_account;
    std::function<void()> new_group;                 // a group of the pop-up's type
    std::function<void()> diary_postings;
    // The details dialog of an account of any type (acc_details); true when it ended with OK
    // (saved or deleted).
    std::function<bool(int id)> acc_details;
    // The new-object dialog of a type with a name (new_acc): the new id, 0 when cancelled, -1
    // when it refused to open (1 external, 3 or 6 internal, 4 counterparty, 8 or 10 group).
    std::function<int(int type, const QString& name)> new_acc;
    // The counterparty categories window (cpty_ctgies), not modal.
    std::function<void(int cptyid)> cpty_ctgies;
    // The category chooser of a counterparty for the input form (choose_cpty_ctgy): direction
    // 'P' or 'S'; the category id, 0 when there is none to propose, -1 when cancelled.
    std::function<int(int cptyid, QChar direction, int mode)> choose_cpty_ctgy;
    // The transaction search for one counterparty and category ("List transactions").
    std::function<void(int cptyid, int ctgyid)> txn_search_cpty_ctgy;
    // The balances view on one group (its id and base type): the search results' drill-down.
    std::function<void(int grpid, int btype)> show_group;

    // Postings list (the account lists and other windows open it through these)
    std::function<void(int accid)> open_postings;
    std::function<void(int accid, int txnid)> open_postings_at;
    // The postings list of an account in Statement mode, standing on its last posting on or
    // before the day (the home view's accounts).
    std::function<void(int accid, qwel::Date day)> open_statement_at;

    // What the postings list starts in other windows
    std::function<void(int txnid)> view_txn;                   // the transaction form, showing one
    std::function<bool(int txnid)> edit_txn;                   // the transaction form, editing; true when saved
    std::function<bool(int txnid, int& new_id)> copy_txn;      // a new transaction copied from one
    // A new transaction from an account's postings: type 'P' or 'R' (a payment out of / a
    // receipt into the account, or to / from a counterparty), or 'C' with out (a transfer out
    // of the account) or not (into it); true when saved, with its id.
    std::function<bool(QChar type, bool out, int accid, int& new_id)> new_txn_for_acc;
    std::function<void(int batchnum)> view_batch;
    // The journal around a date, standing on the transaction (0: on the date's first one).
    std::function<void(qwel::Date date, int txnid)> journal_at;
    // Picks an account of a type (1 external account, 3 category or pot, 4 counterparty);
    // true with its id. When empty, the postings list offers a plain list of the accounts.
    std::function<bool(int type2, int& id)> pick_account;
    // The same, the list placed on at_id first (select_acc_at); when empty, pick_account.
    std::function<bool(int type2, int at_id, int& id)> pick_account_at;
    // The input form in new mode for a sweep (the record and the form's selections); true when saved.
    std::function<bool(mintor::Core&, mintor::TTxn&, mintor::SweepSlots&)> sweep_input;
    // Reconciliation: one posting (flag set or cleared), a balance at a date (the new
    // transaction's id, 0 when none was made), the date of the newest reconciled balance.
    std::function<bool(int txnid, int objid, bool flag)> reconcile_pstg;
    std::function<int(int accid, qwel::Date date, qint64 balance)> reconcile_balance;
    std::function<void(int accid, const QString& date)> set_last_reconciled;
    // The reconciled-balance form on a reconciled balance (type Z) the input form was asked to
    // edit; true when it changed something.
    std::function<bool(int txnid)> edit_reconciled_balance;
    // The statement import window for an external account (0: the user chooses the account).
    std::function<void(int accid)> import_statement;
    // The transaction search for a description (the account valuation's "History").
    std::function<void(const QString& narrative)> search_narrative;
    // The account search by text of the account lists (type 6: internal accounts).
    std::function<void(int type, const QString& text)> acc_text_search;

    // Start-of-database tasks
    std::function<void()> reminder_check;
    std::function<QWidget*()> reminders_form;        // the reminders form, when it exists
    std::function<void()> period_reset;              // the start-up period reset

    // The transaction last input or edited (0 = none yet).
    int last_txn_id = 0;

    // The transaction details window on a record not read by id: a repeater master as a
    // transaction record (the repeater list's "Details").
    std::function<void(const mintor::TTxn& rec)> show_record_details;
    // The transaction form in new mode filled from a record (a template's pattern, already
    // dated): id 0 and reference cleared by the form; true when saved, with the new id.
    std::function<bool(mintor::TTxn& rec, int& new_id)> enter_new_txn;
    // The transaction form editing a record that is not a stored transaction (a repeater
    // master as a transaction record); true when saved.
    std::function<bool(mintor::TTxn& rec)> edit_txn_record;
};

MainHooks& main_hooks();

// Forms that close before a database exchange (close_other_forms) register themselves.
void register_closable_form(QWidget* form);
void unregister_closable_form(QWidget* form);
const std::vector<QWidget*>& closable_forms();

}  // namespace mintor::forms
