#pragma once
// What the postings list takes from the channel and export windows: its channel box and its
// export entries.

class QComboBox;

namespace mintor {
class Core;
}

namespace mintor::forms {

class TFPstgs;

// The account's channels and "<default channel>" in the box (fill_channel_box of the channel
// windows); the number of items.
int fill_channels(Core& core, int acc_id, QComboBox* box);

// Adds "to Clipboard", "to File ( CSV )", "to File ( tab delimited )" and "to Printer" to the
// list's Export menu (base file name "pstgs", the title line of export_title).
void add_postings_exports(TFPstgs* form);

}  // namespace mintor::forms
