#pragma once
// Saving the external account dialog (TFExtAcc): its checks in order, the write, the first
// external account becoming the default cash account, and the provider's link back to it.

#include <QString>

#include "core/accounts/details_write.h"
#include "core/db/core.h"
#include "core/store/records.h"

namespace mintor {

// What the dialog gathered.
struct ExtAccInput {
    QString name;
    QString desig;
    QString opendate;  // the open-date box
    QString closed;    // the Closed box
    bool fav = false;
    bool allownegbal = false;
    bool allowzero = true;
    bool allowposbal = true;
    int accwith = 0;   // the provider (a counterparty), 0 = with no-one
    int grpid = 0;     // the group chosen, 0 = none
    NoteEdit note;
};

// Saves the dialog's working copy (read for mode 'E', from new_ext_acc_record for 'N'):
// 1. the database frozen: "Cannot save account, database is frozen"; a stored row changed
//    or deleted since it was read: Conflict (nothing asked, nothing written);
// 2. no name: "Account name must be specified";
// 3. the name (at most 40 bytes); mode 'N' takes the selected currency; a currency not three
//    long: "Invalid currency " + code;
// 4. designation (at most 20 bytes), favourite, type 1, open date ("Opendate invalid"),
//    balance flags, provider, Closed ("Closed date invalid"), notes (32000 bytes), group
//    (place_in_group, Account kind);
// 5. new without a provider: name_exists(1, name) refuses;
// 6. write_details; new and DefaultCashId -1: it becomes the default cash account;
// 7. a provider whose own accwith is 0 is pointed back at this account.
// On Saved, work is the stored record.
SaveOutcome save_ext_acc(Core& core, QChar mode, Tacc& work, const ExtAccInput& in);

// A fresh external account for the new-account dialog: type 1, the selected currency, the
// name (also as read), favourite.
Tacc new_ext_acc_record(const Core& core, const QString& name);

// The currency the main form has selected (the base currency when none is).
QString selected_ccy(const Core& core);

// "Generate": the provider's name + " " + the designation, or + " owes" without one; with no
// provider "Notes & Coin".
QString generated_acc_name(const QString& provider_name, bool has_provider, const QString& desig);

}  // namespace mintor
