#pragma once
// Saving the counterparty dialog (TFCpty): its checks in order, a new counterparty named like
// an existing one (that one is taken instead), the write, and the first counterparty
// becoming the default counterparty.

#include <QString>

#include "core/accounts/details_write.h"
#include "core/db/core.h"
#include "core/store/records.h"

namespace mintor {

struct CptyInput {
    QString name;
    QString opendate;
    QString closed;
    bool fav = false;
    bool payer = false;  // "Payer (you pay me)"
    bool payee = true;   // "Payee (I pay you)"
    int accwith = 0;     // the default external account ("Use as default")
    int grpid = 0;
    NoteEdit note;
};

// Saves the working copy: the frozen database and a row changed since it was read as for
// the other dialogs (Conflict); an empty name refuses without a message; name (40 bytes),
// favourite, type 4, the base currency; neither payer nor payee: "Counterparty must be a
// payer or a payee (or both)"; payerdftpot and payeedftpot 0; open date, Closed, notes;
// group (place_in_group, Counterparty kind). Mode 'N' with a counterparty of that name
// (name_exists, its message shown): work becomes that counterparty, nothing is written,
// Existing. Otherwise written; a new one while DefaultCptyId is -1 becomes the default.
SaveOutcome save_cpty(Core& core, QChar mode, Tacc& work, const CptyInput& in);

// A fresh counterparty for the new dialog: type 4, the base currency, the name, a payee.
Tacc new_cpty_record(const Core& core, const QString& name);

}  // namespace mintor
