#pragma once
// What the postings list takes from the channel and export windows: its channel box and its
// export entries.

class QComboBox;

namespace mintor {
class Core;
}

namespace mintor::forms {

class TFPstgs;

// The account's channels and "<default channel>" in the box (the channel windows' items);
// the number of items. An empty box means the list offers no channel choice.
int fill_channels(Core& core, int acc_id, QComboBox* box);

// Adds "to Clipboard", "to File ( CSV )", "to File ( tab delimited )" and "to Printer" to the
// list's Export menu (base file name "pstgs", the title line of export_title).
void add_postings_exports(TFPstgs* form);

}  // namespace mintor::forms
