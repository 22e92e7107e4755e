#pragma once
// The accounts each slot of a transaction takes, by its type and (for a transfer) its kind,
// and the check that refuses a transaction whose accounts do not fit them:
//
//   type                 accid1                 accid2                  accid4
//   P, R                 external account       counterparty            category or pot, or none
//   C external           external account       another external acc.  none
//   C internal           category or pot        another cat. or pot     none
//   F                    any posting account    none, or another one    none
//   D                    none                   none                    none
//   Z                    any posting account    none                    none
//
// A posting account is an external account, a counterparty, a category or a pot: never a
// group or the diary. A transfer's kind is the kind of its first account. Every write of a
// transaction or repeater master asks chk_txn_accounts first (write_txn, the instance
// generation, the reassignment), so no window and no caller can store a misfit.

#include <QString>
#include <vector>

#include "core/db/core.h"
#include "core/store/records.h"

namespace mintor {

enum class TxnSlot { Accid1, Accid2, Accid4 };

// The account types (type2) the slot takes for a transaction of this type letter; for a
// transfer internal_tfr chooses the internal kind. Empty: the slot takes no account.
std::vector<int> slot_types(QChar type, bool internal_tfr, TxnSlot slot);

// What is wrong with the record's accounts, in words for the user; empty when they fit.
// posted_only looks at the slots the type posts and lets an unused slot hold anything (the
// instance generation, which the repeater rules leave to ignore a transfer's accid4).
QString txn_accounts_refusal(Core& core, const TTxn& rec, bool posted_only = false);

// Tells the refusal (show_msg) and gives false when the accounts do not fit.
bool chk_txn_accounts(Core& core, const TTxn& rec, bool posted_only = false);

}  // namespace mintor
