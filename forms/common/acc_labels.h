#pragma once
// The status labels of the account forms: closed, dormant or unused, and the first and last
// posting dates.

class QLabel;

namespace mintor {
class Core;
struct Tacc;
}  // namespace mintor

namespace mintor::forms {

// The close date (with the hint "to reopen the account, delete this date" while it shows) and
// the status text of acc_status_texts.
void show_acc_status(const Core& core, const Tacc& acc, QLabel* close_label, QLabel* status_label);
// The first and last posting dates of pstg_dates_texts.
void show_pstg_dates(const Core& core, const Tacc& acc, QLabel* first_label, QLabel* last_label);

}  // namespace mintor::forms
