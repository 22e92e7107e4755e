#pragma once
// What the input form remembers from one entry to the next for the whole run: the accounts
// and channels it last had in each slot, its currency, the current and previous records, the
// last used description and the batch choice. So a new entry starts from the accounts of the
// one before.

#include <QString>

#include "core/posting/sweep.h"
#include "core/posting/txn_save.h"
#include "core/store/records.h"

namespace mintor {

struct EntrySelections {
    SweepSlots picks;  // external account (+ channel), counterparty, internal account, transfers
    int tfr_from_chnum = 0;
    int fx_acc = 0, fx_chnum = 0;  // the foreign-currency external account of an FX deal
    QString fx_ccy;
    int split_acc2 = 0;  // the second internal account of a split
    QString ccy;         // the form's currency (empty: the base currency)

    TTxn current;   // the record being edited, or the last one saved
    TTxn previous;  // the last one saved, which pre-fills a new entry
    bool has_previous = false;
    QString last_description;

    BatchChoice batch_choice = BatchChoice::None;
    int batch_number = 0;
};

// Pre-fills a new entry from an account (kind 1 payment, 2 receipt, 3 transfer to the
// account, 4 transfer from it): starts from the current record (today as its dates when it
// has none; its description only when it was of the same kind, a payment or receipt for
// kinds 1 and 2, a transfer for 3 and 4), amount 0, the account's currency, id 0, and puts the account into the slot its
// type takes, the other slots coming from the selections. False for an account type that has
// no slot for the kind. The channel chooser is the caller's.
bool prefill_for_acc(const EntrySelections& sel, int kind, const Tacc& acc, TTxn& rec);

}  // namespace mintor
