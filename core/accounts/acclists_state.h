#pragma once
// What the account lists and pickers keep in the core while the program runs: which of the
// three lists the list operations work on, and the records a pick leaves for its caller.

#include <QChar>
#include <QString>

#include "core/store/records.h"

namespace mintor {

struct AccListsState {
    // The list the list operations work on: 1 external accounts, 2 internal accounts,
    // 3 counterparties (0 = none yet), and the type it lists now (1, 3, 4 or 6).
    int cur_list = 0;
    int cur_type = 0;

    // Left by a pick: every pick reads the account into last_read; a counterparty pick also
    // into sel_cpty, an internal account pick into sel_ctgy; an external account pick leaves
    // the channel chosen with it in sel_channel (number 0: no channel).
    Tacc last_read;
    Tacc sel_cpty;
    Tacc sel_ctgy;
    TChannel sel_channel;
    // The direction of the channels offered with an external account pick ('P' payments,
    // 'R' receipts, 'X' both): the caller sets it before it asks for a pick.
    QChar channel_direction = QLatin1Char('X');

    // The name/notes search: the text last entered in its prompt.
    QString search_text;
};

}  // namespace mintor
