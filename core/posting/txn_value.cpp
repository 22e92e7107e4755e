/*
 * Works out a payment's or receipt's base-currency value from its amount and the rate on its
 * transaction date, and sets any other type and any repeater master to a value of 0. On a valued
 * record the rate and the value are set together, and only after both are known, so a refusal
 * leaves the record's rate and val as they were.
 */
#include "core/posting/txn_value.h"

#include <cmath>

#include "core/store/base_value.h"
#include "core/store/rates.h"
#include "qwellib/amounts.h"
#include "qwellib/dialogs.h"

namespace mintor {

bool calc_txn_val(Core& core, TTxn& txn) {
    // Only P and R carry a value; for every other type, and for a master, val is 0 and the rate is
    // not touched.
    const bool valued = txn.type == QLatin1Char('P') || txn.type == QLatin1Char('R');
    if (!valued || txn.kind == TxnKind::Master) {
        txn.val = 0;
        return true;
    }
    if (txn.ccy == core.run.base_ccy) {
        txn.rate = 1.0;
        txn.val = txn.amt;
        return true;
    }
    double rate = 0.0;
    if (!rate_for(core, txn.ccy, txn.txndate, rate)) return false;
    // exact_base_value yields no value either when the rate is unusable or when the result
    // overflows. The isfinite test picks the message: a NaN or infinite rate asks for a rate, and
    // a finite rate means the amount was too large.
    const std::optional<qint64> v = exact_base_value(txn.amt, rate);
    if (!v) {
        if (!std::isfinite(rate)) {
            // a stored rate that is not a number is no rate at all
            qwel::show_msg(QStringLiteral("Use main menu option \"Currencies\" to specify a rate for ") + txn.ccy +
                           QStringLiteral(" on ") + qwel::format_date(txn.txndate));
        } else {
            qwel::show_msg(QStringLiteral("Value of ") + qwel::format_amount(txn.amt) + QStringLiteral(" ") + txn.ccy +
                           QStringLiteral(" at rate ") + QString::number(rate, 'g', 17) +
                           QStringLiteral(" is too large"));
        }
        return false;
    }
    txn.rate = rate;
    txn.val = *v;
    return true;
}

}  // namespace mintor
