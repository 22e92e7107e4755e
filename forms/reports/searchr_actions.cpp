// TFSearchR's actions on the list (its transactions' own actions are the shared ones,
// txn_actions.h): re-assigning an account of the selection or the whole list, and the
// journal's moves.
#include <QAction>
#include <QMenu>
#include <QTableView>

#include "core/db/not_found.h"
#include "core/reports/journal.h"
#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "forms/common/acc_chooser.h"
#include "forms/common/txn_actions.h"
#include "forms/main/mainhooks.h"
#include "forms/reports/searchr.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor::forms {

using namespace qwel;

void TFSearchR::assign(int type2) {
    Core* c = core();
    if (!c || rows_.empty()) return;
    // the account pickers' window when there is one, else a plain chooser of the open accounts
    MainHooks& h = main_hooks();
    int accid = 0;
    const bool picked =
        h.pick_account ? h.pick_account(type2, accid)
                       : choose_account(*c, type2 == kTypeCategory ? QStringLiteral("Assign Category") : QStringLiteral("Assign Counterparty"),
                                        type2 == kTypeCategory ? std::vector<int>{kTypeCategory, kTypePot}
                                                               : std::vector<int>{kTypeCounterparty},
                                        accid);
    if (!picked || accid <= 0) return;
    Tacc a;
    if (!read_acc(*c, accid, a)) {
        report_not_found(QStringLiteral("Account"), accid);
        return;
    }
    const auto all = [this] {
        std::vector<int> ids;
        for (const SearchRow& r : rows_) ids.push_back(r.id);
        return ids;
    };
    const SearchRow* cur = current();
    const int keep = cur ? cur->id : 0, row = current_row();
    if (!assign_to_txns(*c, a, type2, selected_txns(), all)) return;
    rerun_at(keep, row);
}

void TFSearchR::jump_to_date() {
    Core* c = core();
    if (!c || !journal_mode()) return;
    const SearchRow* r = current();
    Date d = r ? int_to_date(r->txndate) : c->run.journal_date;
    if (!ask_date(QStringLiteral("Jump to date"), d)) return;
    if (!in_journal_block(*c, d))
        search_journal_at(*c, d, 0);
    else
        set_current_row(journal_position(rows_, d));
}

void TFSearchR::next_block(bool forward) {
    Core* c = core();
    if (!c || !journal_mode()) return;
    search_journal_at(*c, next_block_date(*c, forward), 0);
}

}  // namespace mintor::forms
