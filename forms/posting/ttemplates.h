#pragma once
// TFttemplates: "Transaction templates", the named transactions that serve as patterns for
// new ones. Opened from the main menu or the postings list it only lists; opened from the
// transaction details window (show_templates_for) its "New" makes a template of that
// transaction. The popup uses a template (a new transaction patterned on it), shows its
// transaction, renames or deletes it.

#include "forms/common/list_window.h"

namespace mintor::forms {

class TFttemplates : public ListWindow {
    Q_OBJECT
public:
    explicit TFttemplates(QWidget* parent = nullptr);
    ~TFttemplates() override;

    // Shows the list; a candidate id > 0 enables "New" for that transaction.
    void show_for(int candidate);
    int candidate() const { return candidate_; }
    // The txnid of the current row, 0 when none.
    int current_txnid() const { return current_id(); }

    void New1Click();
    void UseTemplate1Click();
    void ViewDetails1Click();
    void Rename1Click();
    void Delete1Click();
    void updateActions() override;

    QAction* New1;
    QAction* UseTemplate1;
    QAction* ViewDetails1;
    QAction* Rename1;
    QAction* Delete1;

protected:
    bool load_rows(Core& core, RowsData& rows) override;
    void done(int r) override;

private:
    int candidate_ = 0;
};

extern TFttemplates* Fttemplates;

TFttemplates* templates_window(Core& core);
// The templates window with "New" enabled for the transaction.
void show_templates_for(Core& core, int txnid);
// Enters a new transaction patterned on the template's transaction (through the input form):
// an instance of an active repeater lists that repeater's instances instead. The new id, 0
// when nothing was entered.
int use_template(Core& core, int txnid);

}  // namespace mintor::forms
