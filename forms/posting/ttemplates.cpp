/*
 * Lists the named template transactions and acts on the chosen row: it makes a template of a
 * candidate transaction, enters a new transaction patterned on one, shows a template's
 * transaction, and renames or deletes it. The first window built stores itself in Fttemplates and
 * installs the main hooks' templates entry, and it clears both when destroyed. templates_window
 * creates the window on demand and binds it to a core. Each change runs the maintenance call, then
 * commit_work, then a reload of the rows. use_template goes through the input form's enter_new_txn
 * hook, so it only enters anything while that form has installed the hook.
 */
#include "forms/posting/ttemplates.h"

#include <QAction>
#include <QMenu>

#include "core/db/transactions.h"
#include "core/maintenance/template_use.h"
#include "core/maintenance/templates.h"
#include "forms/main/mainhooks.h"
#include "forms/posting/dptxn.h"
#include "forms/reports/searchr.h"
#include "qwellib/dialogs.h"

namespace mintor::forms {

using namespace qwel;

// The registered templates window; null until the first one is constructed and again after it is
// destroyed.
TFttemplates* Fttemplates = nullptr;

TFttemplates::TFttemplates(QWidget* parent)
    : ListWindow("Fttemplates", QStringLiteral("Transaction templates"), {{QStringLiteral("Template")}}, QSize(380, 420),
                 parent) {
    New1 = menu_item("New1", QStringLiteral("&New"));
    // New starts disabled; only show_for with a candidate id above zero turns it on.
    New1->setEnabled(false);
    UseTemplate1 = popup_item("UseTemplate1", QStringLiteral("&Use template"));
    PopupMenu1->addSeparator();
    ViewDetails1 = popup_item("ViewDetails1", QStringLiteral("&View details"));
    Rename1 = popup_item("Rename1", QStringLiteral("&Rename"));
    Delete1 = popup_item("Delete1", QStringLiteral("&Delete"));
    // Makes Use template the row's choose action, the one a double-click on a row runs.
    set_choose_action(UseTemplate1, true);
    set_delete_action(Delete1);

    connect(New1, &QAction::triggered, this, &TFttemplates::New1Click);
    connect(UseTemplate1, &QAction::triggered, this, &TFttemplates::UseTemplate1Click);
    connect(ViewDetails1, &QAction::triggered, this, &TFttemplates::ViewDetails1Click);
    connect(Rename1, &QAction::triggered, this, &TFttemplates::Rename1Click);
    connect(Delete1, &QAction::triggered, this, &TFttemplates::Delete1Click);

    // Only the first instance becomes the global window and installs the hook; a later instance
    // leaves both alone. The hook reads the core from the global window when it runs, does nothing
    // without one, and shows with candidate 0 so New stays off.
    if (!Fttemplates) {
        Fttemplates = this;
        main_hooks().templates = [] {
            if (Core* c = Fttemplates ? Fttemplates->core() : nullptr) templates_window(*c)->show_for(0);
        };
    }
}

// Clears the hook and the global only when this is the registered window, so destroying another
// instance leaves the registration in place.
TFttemplates::~TFttemplates() {
    if (Fttemplates == this) {
        main_hooks().templates = nullptr;
        Fttemplates = nullptr;
    }
}

void TFttemplates::show_for(int candidate) {
    // Zero or negative ids collapse to 0; e.g. show_for(-3) leaves candidate_ at 0 and New
    // disabled.
    candidate_ = candidate > 0 ? candidate : 0;
    New1->setEnabled(candidate_ > 0);
    show_list();
}

// Dropping the candidate on close means a later opening from the main menu does not offer New for
// an earlier transaction.
void TFttemplates::done(int r) {
    New1->setEnabled(false);
    candidate_ = 0;
    ListWindow::done(r);
}

bool TFttemplates::load_rows(Core& c, RowsData& rows) {
    // The row id is the template's txnid and the only column its name; current_txnid reads that id
    // back from the current row.
    for (const TemplateRow& t : template_rows(c)) rows.add(t.txnid, {t.ttname});
    return true;
}

void TFttemplates::updateActions() {
    // An id above zero means a row is current; all four popup actions follow that one test.
    const bool on_row = current_txnid() > 0;
    for (QAction* a : {UseTemplate1, ViewDetails1, Rename1, Delete1}) a->setEnabled(on_row);
}

void TFttemplates::New1Click() {
    Core* c = core();
    if (!c || candidate_ <= 0) return;
    if (!make_template(*c, candidate_)) return;
    commit_work(*c);
    // New is switched off after one success so the same opening cannot template the transaction
    // twice. reload(candidate_) then lands on the new template, whose row id is that txnid.
    New1->setEnabled(false);
    reload(candidate_);
}

void TFttemplates::UseTemplate1Click() {
    Core* c = core();
    const int txnid = current_txnid();
    if (!c || txnid <= 0) return;
    const int new_id = use_template(*c, txnid);
    // Zero covers a missing template, a repeater instance (its instances were listed instead), no
    // input hook, and an entry that ended without a new id.
    if (new_id <= 0) return;
    forms::show_txn_details(*c, new_id);
    close();
}

void TFttemplates::ViewDetails1Click() {
    Core* c = core();
    const int txnid = current_txnid();
    if (c && txnid > 0) forms::show_txn_details(*c, txnid);
}

void TFttemplates::Rename1Click() {
    Core* c = core();
    const int row = current_row();
    if (!c || row < 0) return;
    const int txnid = current_txnid();
    // The current name from column 0 is the starting text of the prompt, and the prompt caps it at
    // kTemplateNameWidth.
    QString name = Query1->text(row, 0);
    if (!ask_text_max(QStringLiteral("Template name"), name, kTemplateNameWidth)) return;
    if (!rename_template(*c, txnid, name)) return;
    commit_work(*c);
    // Reloading on the same txnid keeps the renamed template as the current row.
    reload(txnid);
}

void TFttemplates::Delete1Click() {
    Core* c = core();
    const int txnid = current_txnid();
    if (!c || txnid <= 0) return;
    if (!ask_yes(QStringLiteral("Delete template?"))) return;
    if (!delete_template(*c, txnid)) return;
    commit_work(*c);
    refresh();
}

TFttemplates* templates_window(Core& core) {
    // The constructor stores itself in Fttemplates, so the result of new need not be kept.
    // attach_core runs on every call, so the window uses the core passed last.
    if (!Fttemplates) new TFttemplates;
    Fttemplates->attach_core(&core);
    return Fttemplates;
}

void show_templates_for(Core& core, int txnid) { templates_window(core)->show_for(txnid); }

int use_template(Core& core, int txnid) {
    TTxn rec;
    // template_pattern fills rec with the pattern; only the Ready case goes on to the input form.
    switch (template_pattern(core, txnid, rec)) {
        case TemplatePattern::Missing:
            return 0;
        case TemplatePattern::RepeaterInstance:
            // repeating transactions are not copied from templates: their instances are listed
            search_master_insts(core, rec.masterid, 0);
            return 0;
        case TemplatePattern::Ready:
            break;
    }
    MainHooks& h = main_hooks();
    // The transaction input form installs enter_new_txn when it is constructed; without that hook
    // the action is reported as not supported.
    if (!h.enter_new_txn) {
        not_supported(QStringLiteral("Use template"));
        return 0;
    }
    int new_id = 0;
    // Both a false result and a non-positive id count as nothing entered. Only a real new id is
    // committed and recorded as last_txn_id.
    if (!h.enter_new_txn(rec, new_id) || new_id <= 0) return 0;
    commit_work(core);
    h.last_txn_id = new_id;
    return new_id;
}

}  // namespace mintor::forms
