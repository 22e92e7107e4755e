#pragma once
// Saving the internal account dialog (TFCtgy, categories and pots): its checks in order, the
// write, and the first category becoming the default category.

#include <QString>

#include "core/accounts/details_write.h"
#include "core/db/core.h"
#include "core/store/records.h"

namespace mintor {

struct InternalAccInput {
    QString name;
    QString opendate;
    QString closed;
    bool fav = false;
    bool pot = false;  // the "Pot" radio; else "Category"
    bool allownegbal = false;
    bool allowzero = true;
    bool allowposbal = true;
    int grpid = 0;
    NoteEdit note;
};

// Saves the working copy: the frozen database and a row changed since it was read as for
// external accounts (Conflict); an empty name refuses without a message; the name (40
// bytes), favourite, the base currency, open date, Closed, notes, group (place_in_group,
// Account kind), type 3 or 6, the balance flags; mode 'N': name_exists for that type refuses.
// Written; a new category while DefaultCtgyId is -1 becomes the default category; a stored
// account switched between category and pot sets RebalNeeded.
SaveOutcome save_internal_acc(Core& core, QChar mode, Tacc& work, const InternalAccInput& in);

// A fresh category for the new-account dialog: type 3, the base currency, the name, favourite.
Tacc new_internal_acc_record(const Core& core, const QString& name);

// The words shown when a counterparty, category or pot is to be made before the ledger has a
// base currency: "Use main menu option "Currencies" to enter base-currency (with rate =
// 1.0000)". True (after showing them) when there is none.
bool refuse_without_base_ccy(const Core& core);

}  // namespace mintor
