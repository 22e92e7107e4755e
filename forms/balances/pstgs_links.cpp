#include "forms/balances/pstgs_links.h"

#include <QComboBox>

#include "forms/balances/pstgs.h"

namespace mintor::forms {

// The channel windows and the export entries are not part of this program yet: no channel
// box, no export entries.
int fill_channels(Core&, int, QComboBox* box) {
    box->clear();
    return 0;
}

void add_postings_exports(TFPstgs*) {}

}  // namespace mintor::forms
