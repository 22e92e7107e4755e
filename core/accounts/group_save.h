#pragma once
// Saving the group dialog (TFPgrp) for the three kinds of group: external account groups (8),
// counterparty groups (9) and internal account groups (10).

#include <QString>

#include "core/accounts/details_write.h"
#include "core/db/core.h"
#include "core/store/records.h"

namespace mintor {

struct GroupInput {
    QString name;
    QString opened;  // the "Opened" box
    QString closed;  // the "Closed" box
    int parent = 0;  // the parent group chosen, 0 = none
    NoteEdit note;
};

// The group kind the main form's "New group" makes for a list type: 1 or 8 an external
// account group, 3, 6 or 10 an internal account group, 4 or 9 a counterparty group; 0 for
// any other type.
int group_kind_for(int list_type);
// "Account group - " + "External", "Counterparty" or "Internal"; empty for another kind.
QString group_caption(int kind);
// The currency a group of the kind is stored in: three blanks for a counterparty group, the
// base currency for an internal account group (its members are all in the base currency),
// the selected currency for an external account group.
QString group_ccy(const Core& core, int kind);

// A fresh group of the kind: the name, "Opened" the start of the period, the kind's currency.
Tacc new_group_record(const Core& core, int kind, const QString& name);

// Saves the working copy: the frozen database and a row changed since it was read as for the
// other dialogs (Conflict); an empty name refuses without a message; name (40 bytes), fav 0,
// the kind, the kind's currency; "Opened" ("Opendate invalid") and "Closed"; the parent
// (place_in_group, Group kind: never the group itself or one of its subgroups); notes; mode
// 'N': name_exists for the kind refuses. Written; ResetPaths; a new group shows "Rebalance
// now to make new Group(s) visible".
SaveOutcome save_group(Core& core, QChar mode, int kind, Tacc& work, const GroupInput& in);

}  // namespace mintor
