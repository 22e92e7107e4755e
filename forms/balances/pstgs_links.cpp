/*
 * Links the postings list to the channel windows' box filler and the shared Export menu, storing
 * the four export actions it creates on the form's own fields.
 */
#include "forms/balances/pstgs_links.h"

#include <QComboBox>
#include <QMenu>

#include "forms/accounts/channels.h"
#include "forms/balances/pstgs.h"
#include "forms/tools/export_menu.h"

namespace mintor::forms {

int fill_channels(Core& core, int acc_id, QComboBox* box) { return fill_channel_box(core, acc_id, box); }

void add_postings_exports(TFPstgs* form) {
    // Both lambdas capture the form pointer and read its core, grid and title when they run, not
    // now.
    const ExportActions a = add_export_actions(
        form->Export1, {[form]() -> const Core* { return form->core(); },
                        [form] { export_to_clipboard(form->DBGrid1, form->export_title()); }, QStringLiteral("pstgs")});
    form->ToClipboard1 = a.to_clipboard;
    form->ToFileCSV1 = a.to_csv;
    form->ToFileTab1 = a.to_tab;
    form->ToPrinter1 = a.to_printer;
}

}  // namespace mintor::forms
