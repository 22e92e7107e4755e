/*
 * Works out the brought-forward line shown above an account's postings. Its label, date and amount
 * depend on the list's When choice and on whether the account's opening date falls in the period.
 */
#include "core/balances/bfd_line.h"

#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "qwellib/amounts.h"
#include "qwellib/dialogs.h"

namespace mintor {

using namespace qwel;

BfdLine compute_bfd_line(Core& core, const Tacc& acc, PostingsWhen when, bool running, const QString& ccy) {
    BfdLine b;
    const bool has_bfd = acc.type2 == kTypeExternal || is_internal_type(acc.type2);
    // No line outside running mode, for types without a b/fd, or for an account not yet saved (id
    // below 1).
    if (!running || !has_bfd || acc.id < 1) return b;
    b.present = true;
    const int opened = date_to_int(acc.opendate);
    // 0 and 99999999 both mean no opening date.
    const bool open_date_set = opened > 0 && opened < 99999999;
    const bool period = when == PostingsWhen::Period || when == PostingsWhen::PeriodPlus;
    const int from = core.run.from_int, to = core.run.to_int;
    // The opening balance counts only in the listed currency. Any other currency starts from 0.
    if ((period && open_date_set && opened >= from && opened <= to) || (!period && open_date_set)) {
        b.label = QStringLiteral("Account opened");
        b.date = opened;
        b.amount = acc.ccy == ccy ? acc.bfdbal : 0;
    } else if (period) {
        b.label = QStringLiteral("B/fd from prior period(s)");
        b.date = from;
        Tmovt m;
        read_movt(core, acc.id, ccy, m);
        b.amount = acc.bfdbal + m.prepdnet;
        if (acc.type2 == kTypeCategory && core.run.wash_ctgies && b.amount != 0) {
            show_msg(QStringLiteral("B/fd balance ") + format_amount(b.amount) +
                     QStringLiteral(" has been washed to the Default Pot, select \"NO WASH\" to use it here"));
            b.amount = 0;
        }
    } else {
        b.label = QStringLiteral("B/fd from prior records");
        b.date = date_to_int(core.params.start_date);
        b.amount = acc.bfdbal;
    }
    return b;
}

}  // namespace mintor
