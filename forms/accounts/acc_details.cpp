/*
 * Opens the account details dialogs, either to edit an existing account or to add one, and picks
 * the dialog kind from the account type. It also installs these entry points as main hooks that
 * resolve the Core through app_core(). DialogUse lends the program-wide dialog of a kind, but when
 * that dialog is visible it makes a private one that lives only as long as the call. Adding is
 * refused while frozen, and a new positive id asks for the paths to be rebuilt.
 */
#include "forms/accounts/acc_details.h"

#include <memory>

#include "core/accounts/acc_dispatch.h"
#include "core/accounts/group_save.h"
#include "core/db/dbstatus.h"
#include "core/db/runstate.h"
#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "forms/accounts/cpty.h"
#include "forms/accounts/cptypots.h"
#include "forms/accounts/ctgy.h"
#include "forms/accounts/extacc.h"
#include "forms/accounts/pgrp.h"
#include "forms/main/ctrl.h"
#include "forms/main/fcore.h"
#include "forms/main/mainhooks.h"
#include "qwellib/dialogs.h"

namespace mintor::forms {

using namespace qwel;

namespace {

// The program's dialog of a kind, or a second one while that one is in use (deleted after
// the call).
template <class T>
class DialogUse {
public:
    // A lazily made program dialog stays with the caller's pointer and is never deleted here. A
    // private one is owned by own_ and freed when the DialogUse dies. Either way, the dialog in
    // use gets the Core attached before use.
    DialogUse(T*& program_dialog, Core& core) {
        if (!program_dialog) program_dialog = new T;  // made at start-up in the program; here for callers without it
        if (program_dialog->isVisible()) {
            own_ = std::make_unique<T>();
            dialog_ = own_.get();
        } else {
            dialog_ = program_dialog;
        }
        dialog_->attach_core(&core);
    }
    // Callers write DialogUse<T>(...)->edit(acc) as one expression. The temporary lives until the
    // statement ends, so a private dialog outlives the edit or add call.
    T* operator->() const { return dialog_; }

private:
    std::unique_ptr<T> own_;
    T* dialog_ = nullptr;
};

// A new object made by a dialog: the paths are rebuilt at the next rebalance.
int after_new(Core& core, int id) {
    // Only a positive id counts as created. A 0 or -1 from the dialog is passed through unchanged
    // and triggers no path reset.
    if (id > 0) set_reset_paths(core);
    return id;
}

}  // namespace

// Returns false for a non-positive id, for an account that cannot be read, or for a type with no
// details dialog. Otherwise it returns the dialog's edit result.
bool acc_details(Core& core, int id) {
    Tacc acc;
    if (id <= 0 || !read_acc_or_report(core, id, acc)) return false;
    switch (details_dialog_for(acc.type2)) {
    case DetailsDialog::External: return DialogUse<TFExtAcc>(FExtAcc, core)->edit(acc);
    case DetailsDialog::Internal: return DialogUse<TFCtgy>(FCtgy, core)->edit(acc);
    case DetailsDialog::Counterparty: return DialogUse<TFCpty>(FCpty, core)->edit(acc);
    case DetailsDialog::Group: return DialogUse<TFPgrp>(FPgrp, core)->edit(acc);
    case DetailsDialog::None: break;
    }
    report_invalid_acc_type(acc.type2);
    return false;
}

namespace {

// The result is 0 for a type with no dialog, -1 when chk_frozen refuses, and otherwise the add
// result. The type is checked before the frozen state, so an invalid type gives 0 even while
// frozen.
int open_new(Core& core, int type, const QString& name, bool also_cpty_group) {
    const DetailsDialog d = new_dialog_for(type, also_cpty_group);
    if (d == DetailsDialog::None) {
        report_invalid_acc_type(type);
        return 0;
    }
    if (chk_frozen(core, QStringLiteral("add account"))) return -1;
    switch (d) {
    case DetailsDialog::External: return after_new(core, DialogUse<TFExtAcc>(FExtAcc, core)->add(name));
    case DetailsDialog::Internal: return after_new(core, DialogUse<TFCtgy>(FCtgy, core)->add(name));
    case DetailsDialog::Counterparty: return after_new(core, DialogUse<TFCpty>(FCpty, core)->add(name));
    // Only the group dialog receives the type along with the name.
    case DetailsDialog::Group: return after_new(core, DialogUse<TFPgrp>(FPgrp, core)->add(type, name));
    case DetailsDialog::None: break;
    }
    return 0;
}

}  // namespace

int new_acc(Core& core, int type, const QString& name) { return open_new(core, type, name, false); }

// A type with no dialog is treated here as a program error rather than an invalid account type.
// open_new then opens the dialog with an empty name.
int acc_add(Core& core, int type) {
    if (new_dialog_for(type, true) == DetailsDialog::None) {
        program_error(QStringLiteral("Acc.add"));
        return 0;
    }
    return open_new(core, type, QString(), true);
}

// group_kind_for returning 0 means the list type has no group kind.
int new_group_for(Core& core, int list_type) {
    const int kind = group_kind_for(list_type);
    if (kind == 0) {
        report_invalid_acc_type(list_type);
        return 0;
    }
    return open_new(core, kind, QString(), true);
}

void install_account_hooks() {
    MainHooks& h = main_hooks();
    h.acc_details = [](int id) {
        Core* c = app_core();
        return c && acc_details(*c, id);
    };
    // Without an app core this returns -1, the same value open_new returns when frozen.
    h.new_acc = [](int type, const QString& name) {
        Core* c = app_core();
        return c ? new_acc(*c, type, name) : -1;
    };
    h.new_account = [](int type) {
        if (Core* c = app_core()) new_acc(*c, type, QString());
    };
    h.new_group = [] {
        // When FCtrl is null, this falls back to the external account type.
        if (Core* c = app_core()) new_group_for(*c, FCtrl ? FCtrl->seltype() : kTypeExternal);
    };
    h.cpty_ctgies = [](int cptyid) {
        if (Core* c = app_core()) cpty_ctgies(*c, cptyid);
    };
    // Without an app core this returns 0.
    h.choose_cpty_ctgy = [](int cptyid, QChar direction, int mode) {
        Core* c = app_core();
        return c ? choose_cpty_ctgy(*c, cptyid, direction, mode) : 0;
    };
}

}  // namespace mintor::forms
