/*
 * Copies the texts that acc_status_texts and pstg_dates_texts compute into the given labels; the
 * labels hold no logic of their own.
 */
#include "forms/common/acc_labels.h"

#include <QLabel>

#include "core/store/acc_status.h"

namespace mintor::forms {

// The close hint goes to the close label's tooltip, so it shows on hover.
void show_acc_status(const Core& core, const Tacc& acc, QLabel* close_label, QLabel* status_label) {
    const AccStatusTexts t = acc_status_texts(core, acc);
    close_label->setText(t.close_label);
    close_label->setToolTip(t.close_hint);
    status_label->setText(t.status);
}

void show_pstg_dates(const Core& core, const Tacc& acc, QLabel* first_label, QLabel* last_label) {
    const PstgDatesTexts t = pstg_dates_texts(core, acc);
    first_label->setText(t.first);
    last_label->setText(t.last);
}

}  // namespace mintor::forms
