/*
 * Runs each action inside run_undoable and commits only when the action reports success, so a
 * refused or failed close or delete commits nothing. The result flag is set inside the lambda and
 * returned after it.
 */
#include "forms/common/acc_actions.h"

#include "core/db/transactions.h"
#include "core/db/undo.h"
#include "core/maintenance/account_close.h"
#include "core/maintenance/account_delete.h"
#include "core/store/accounts.h"
#include "core/store/acctypes.h"

namespace mintor::forms {

bool close_account_or_group(Core& core, int id, const QString& ccy) {
    bool closed = false;
    run_undoable(core, [&] {
        Tacc a;
        if (!read_acc_or_report(core, id, a)) return;
        // Groups go to close_group. Internal types close in core.run.base_ccy, so the caller's ccy
        // reaches only ordinary accounts.
        if (is_group_type(a.type2))
            closed = close_group(core, a);
        else
            closed = close_account(core, a, is_internal_type(a.type2) ? core.run.base_ccy : ccy);
        if (closed) commit_work(core);
    });
    return closed;
}

bool delete_account_committed(Core& core, int id) {
    bool deleted = false;
    run_undoable(core, [&] {
        deleted = delete_acc(core, id);
        if (deleted) commit_work(core);
    });
    return deleted;
}

}  // namespace mintor::forms
