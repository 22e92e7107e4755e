#pragma once
// Posting an FX gain or loss: the difference the account valuation (valuation.h) found at
// the period end, as one transaction of type F in the base currency (amt = val = the
// difference; positive a gain, negative a loss) on an internal account, dated on the period
// end. Only one such posting may fall on or after a date: a later valuation includes what an
// earlier one posted.
//
// The internal account is the one last used (FXGainLossCtgy, written back after each post);
// the pot FXGainLossPot must exist for a post to be made; while none was ever set, the
// default pot (DefaultPotId) stands for it.

#include <QString>

#include "core/db/core.h"

namespace mintor {

// The narrative of the transaction, and what the valuation's "History" searches for.
inline const QString kFxGainLossNarrative = QStringLiteral("FX Gain/Loss");

// "select p.txnid, p.objid, p.pstgdate from pstg p where (p.txntype='F') and (p.pstgdate >=
// <date>)": the date of the first such posting found, the null date when none.
qwel::Date fx_posted_on_or_after(Core& core, qwel::Date date);
// Whether an FX gain/loss may be posted at the date: not when one is posted on or after it
// ("This FX gain/loss is included in that already posted on <yyyy-mm-dd>"), nor while the
// ledger is frozen (chk_frozen "post FX gain").
bool fx_post_allowed(Core& core, qwel::Date date);
// The pot of FXGainLossPot, or the default pot while it is not set (0).
int fx_gainloss_pot(const Core& core);

// The dialog's OK: asks "Create FX Gain/Loss transaction - OK?"; the internal account (a
// category or a pot) and the pot must exist, otherwise "Account not specified". Then
// saves and posts the transaction: type F, base currency, txndate and actualtxndate = date,
// amt = val = amount, rate 1, narrative "FX Gain/Loss", accid1 = the account; and
// FXGainLossCtgy := the account. Refused as fx_post_allowed refuses, and for an amount of 0
// (nothing to post). The new transaction's id, 0 when nothing was posted. The caller commits.
int post_fx_gainloss(Core& core, qwel::Date date, qint64 amount, int account_id);

}  // namespace mintor
