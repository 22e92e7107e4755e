#pragma once
// Channels: the named ways money goes out of or comes into one external account (a cheque
// book, a debit card, a standing order). Reading and writing channel rows, the numbers, the
// items the channel lists and the postings list's channel box show, and closing and deleting
// a channel with their refusals.
//
// Writes run as one undoable unit each (undo.h), are refused while the database is frozen,
// and are not committed here: the caller ends its operation with commit_work.

#include <QChar>
#include <QString>
#include <vector>

#include "core/db/core.h"
#include "core/store/records.h"

namespace mintor {

// The widths of chname and chnote, in bytes of the UTF-8 text (the ledger's character set is
// NONE, so the columns count bytes).
constexpr int kChannelNameBytes = 20;
constexpr int kChannelNoteBytes = 32000;

// A fresh record: number 0, empty texts, account 0, open, type 'X'.
void init_channel(TChannel& rec);

// Reads the channel into rec; false (rec fresh) when there is no such row.
bool read_channel(Core& core, int chnum, TChannel& rec);
// read_channel; when false, "Channel not found " + chnum.
bool read_channel_msg(Core& core, int chnum, TChannel& rec);

// The highest channel number + 1 (1 for an empty table). Numbers run over all accounts.
int next_chnum(Core& core);

// The refusal of a name or note too long for its column, or empty when both fit.
QString channel_text_refusal(const TChannel& rec);

// Stores the record: a number below 1 gets next_chnum and a new row, then every column is
// written. Refused, with a message and nothing written, while the database is frozen, when
// the name or the note is too long for its column, or (for a number of 1 or more) when the
// row does not exist ("Channel not found " + chnum). On any failure the record is as before.
bool write_channel(Core& core, TChannel& rec);

// "Close channel - OK ?"; then refused when a template's transaction uses the channel
// ("Channel is in template "name" - cannot close"); else chsts := 1.
bool close_channel(Core& core, int chnum);
// "Delete channel?"; then refused when a transaction ("Channel has transaction(s) - cannot
// delete") or a repeater master ("Channel in Repeater #" + id + " - cannot delete") names the
// channel; else the row is deleted. Templates are transactions, so they refuse it too.
bool delete_channel(Core& core, int chnum);

// One line of a channel list or box, the channel number it stands for (0 = none), and whether
// that channel is closed (the chooser's items only).
struct ChannelItem {
    QString text;
    int chnum = 0;
    bool closed = false;
};

// The channel chooser's items for an account: "< no channel >" (number 0) first, then the
// account's channels that fit the direction ('P' those that are not receipt channels, 'R' those
// that are not payment channels, anything else all; only the open ones when open_only), each shown
// by its name with "(closed) " in front of a closed one, sorted by their text as the list
// keeps them. The number of channels is the size less one.
std::vector<ChannelItem> channel_list_items(Core& core, int acc_id, bool open_only, QChar direction);

// The postings list's channel box for an account: its channels (any status or type) in the
// order the database gives them, then "<default channel>" (number 0).
std::vector<ChannelItem> channel_box_items(Core& core, int acc_id);

}  // namespace mintor
