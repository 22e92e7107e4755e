/*
 * Builds the list of repeating-transaction masters, a ListWindow filtered to the active masters or
 * all of them, whose popup shows a master's details and its instances, and deactivates or deletes
 * it. load_rows fills active_ in step with the grid rows so current_active can index it by the
 * current row. The filter actions simply refresh; rows_shown then sets the filter menu's title,
 * and "Weed" is enabled only while "All" is ticked. Each change goes through a core function, then
 * commit_work, then a reload or refresh. The first window made registers in FRptrs and installs
 * the main hook that shows it through rptr_list.
 */
#include "forms/repeaters/rptrs.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

#include "core/db/transactions.h"
#include "core/repeaters/repeater_delete.h"
#include "core/repeaters/repeaters.h"
#include "core/repeaters/rptr_list.h"
#include "core/store/repeaters_store.h"
#include "core/store/rptr_record.h"
#include "core/store/txntypes.h"
#include "forms/common/named_action.h"
#include "forms/common/run_hook.h"
#include "forms/main/fcore.h"
#include "forms/main/mainhooks.h"
#include "forms/reports/searchr.h"
#include "qwellib/amounts.h"
#include "qwellib/dialogs.h"

namespace mintor::forms {

// The registered window: set by the first one constructed, cleared only by that one's destructor.
TFRptrs* FRptrs = nullptr;

TFRptrs::TFRptrs(QWidget* parent)
    : ListWindow("FRptrs", QStringLiteral("Repeating transactions"),
                 {{QStringLiteral("Id"), true},
                  {QStringLiteral("Freq")},
                  {QStringLiteral("Txn type")},
                  {QStringLiteral("Amount"), true},
                  {QStringLiteral("Accname1")},
                  {QStringLiteral("Accname2")},
                  {QStringLiteral("Start date"), true},
                  {QStringLiteral("End date"), true},
                  {QStringLiteral("Active?")},
                  {QStringLiteral("Accname4")}},
                 QSize(960, 380), parent) {
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    fit_columns_on_reload(true);
    Filter1 = menu_menu("Filter1", QStringLiteral("Filter"));
    Active1 = named_action(Filter1, "Active1", QStringLiteral("Active"));
    All1 = named_action(Filter1, "All1", QStringLiteral("All"));
    // Active1 starts ticked, so a fresh list loads only the active masters.
    one_ticked_of(this, {Active1, All1}, Active1);
    Filter1->addSeparator();
    Weed1 = named_action(Filter1, "Weed1", QStringLiteral("Weed"));
    Panel1 = add_count_panel("Panel1");

    Details1 = popup_item("Details1", QStringLiteral("Details"));
    Instances1 = popup_item("Instances1", QStringLiteral("Instances"));
    Deactivate1 = popup_item("Deactivate1", QStringLiteral("Deactivate"));
    Delete1 = popup_item("Delete1", QStringLiteral("Delete"));
    // The double click and Enter run Details.
    set_choose_action(Details1);

    connect(Active1, &QAction::triggered, this, &TFRptrs::refresh);
    connect(All1, &QAction::triggered, this, &TFRptrs::refresh);
    connect(Weed1, &QAction::triggered, this, &TFRptrs::Weed1Click);
    connect(Filter1, &QMenu::aboutToShow, this, &TFRptrs::Filter1Popup);
    connect(Details1, &QAction::triggered, this, &TFRptrs::Details1Click);
    connect(Instances1, &QAction::triggered, this, &TFRptrs::Instances1Click);
    connect(Deactivate1, &QAction::triggered, this, &TFRptrs::Deactivate1Click);
    connect(Delete1, &QAction::triggered, this, &TFRptrs::Delete1Click);

    // A second window works but is not registered and installs no hook.
    if (FRptrs) return;
    FRptrs = this;
    main_hooks().repeaters = [] {
        if (Core* c = app_core()) rptr_list(*c)->show_rptr_list();
    };
}

TFRptrs::~TFRptrs() {
    if (FRptrs == this) {
        FRptrs = nullptr;
        main_hooks().repeaters = nullptr;
    }
}

bool TFRptrs::current_active() const {
    const int row = current_row();
    // A row outside active_ counts as not active, so Deactivate stays greyed.
    return row >= 0 && size_t(row) < active_.size() && active_[size_t(row)];
}

bool TFRptrs::load_rows(Core& c, RowsData& rows) {
    active_.clear();
    for (const RptrListRow& r : rptr_list_rows(c, Active1->isChecked())) {
        // A blank type gives an empty cell rather than a short type name.
        const QString type = r.type.isSpace() ? QString() : txn_type_short_name(r.type);
        rows.add(r.id, {QString::number(r.id), rptr_freq_text(r), type, qwel::format_amount(r.amt), r.accname1, r.accname2,
                        QString::number(r.startdate), QString::number(r.enddate),
                        r.rptactive ? QStringLiteral("ACTIVE") : QString(), r.accname4});
        // Pushed in the same order as rows.add, so active_[i] belongs to grid row i.
        active_.push_back(r.rptactive);
    }
    return true;
}

// The title is in capitals while the narrowing "Active" filter applies and in mixed case for
// "All".
void TFRptrs::rows_shown() { Filter1->setTitle(Active1->isChecked() ? QStringLiteral("FILTER") : QStringLiteral("Filter")); }

void TFRptrs::Filter1Popup() { Weed1->setEnabled(All1->isChecked()); }

void TFRptrs::updateActions() {
    // A row counts as chosen only when its id is above 0.
    const bool row = current_id() > 0;
    for (QAction* a : {Details1, Instances1, Delete1}) a->setEnabled(row);
    Deactivate1->setEnabled(row && current_active());
}

void TFRptrs::Details1Click() {
    Core* c = core();
    const int id = current_id();
    if (!c || id <= 0) return;
    TRptr master;
    // A master that cannot be read is reported with its id.
    if (!read_rptr(*c, id, master)) {
        qwel::show_msg(QStringLiteral("Repeater master not found ") + QString::number(id));
        return;
    }
    // The master is turned into a transaction record so the shared details hook can show it.
    const TTxn rec = txn_from_rptr(*c, master);
    call_hook(main_hooks().show_record_details, QStringLiteral("Details"), rec);
}

void TFRptrs::Instances1Click() {
    Core* c = core();
    const int id = current_id();
    if (!c || id <= 0) return;
    // The existing instances are shown before the user is asked whether to generate more.
    search_master_insts(*c, id, 0);
    if (!qwel::ask_yes(QStringLiteral("Generate further instances ?"))) return;
    // The commit and reload happen only when generating succeeded.
    if (gen_more_insts(*c, id)) {
        commit_work(*c);
        reload(id);
    }
}

void TFRptrs::Deactivate1Click() {
    Core* c = core();
    const int id = current_id();
    if (!c || id <= 0) return;
    if (!deactivate_rptr(*c, id)) return;
    commit_work(*c);
    reload(id);
}

void TFRptrs::Delete1Click() {
    Core* c = core();
    const int id = current_id();
    if (!c || id <= 0) return;
    if (!delete_rptr(*c, id)) return;
    commit_work(*c);
    // refresh rather than reload, since the deleted master's row is gone.
    refresh();
}

void TFRptrs::Weed1Click() {
    Core* c = core();
    // Repeats the menu's rule, so a direct call under the "Active" filter does nothing.
    if (!c || !All1->isChecked()) return;
    if (!qwel::ask_yes(QStringLiteral("OK to delete all inactive Masters?\r(their Instances will be retained as "
                                      "stand-alone transactions)")))
        return;
    // Only a negative result stops the commit; any count of 0 or more goes on.
    if (weed_inactive_rptrs(*c) < 0) return;
    commit_work(*c);
    qwel::show_msg(QStringLiteral("Weeded OK"));
    refresh();
}

TFRptrs* rptr_list(Core& core) {
    // The constructor stores itself in FRptrs; the core is reattached on every call.
    if (!FRptrs) new TFRptrs;
    FRptrs->attach_core(&core);
    return FRptrs;
}

}  // namespace mintor::forms
