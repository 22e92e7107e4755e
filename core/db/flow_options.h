#pragma once
// Two settings of the everyday flow, held for the running program as Trace and FlashInterval
// are (one program, one open ledger), read and saved with the ini files (config.h):
//   ShowDetailsAfterAdd (mintordb.ini): Transactions > New shows the new transaction's details
//     after a plain Add; on unless the ini says otherwise, off for the ledgers the first start
//     makes.
//   DialogsAtPointer (mintor.ini): dialogs open at the mouse pointer instead of centred over
//     the window they come from; off unless the ini says otherwise.

namespace mintor {

bool details_after_add();
void set_details_after_add(bool on);

bool dialogs_at_pointer();
void set_dialogs_at_pointer(bool on);

}  // namespace mintor
