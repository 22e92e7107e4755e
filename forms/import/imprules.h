#pragma once
// The payee rules dialog (TFImpRules): the rules the statement import proposes counterparties
// and categories by (a line whose payee or memo contains the text gets the rule's counterparty,
// or transfer account, and category), the user's and those imports learned. Add asks the text
// and picks the accounts through the account lists; Change picks them again; Delete removes
// the rule. Every change is written and committed at once.

#include "core/import/payee_rules.h"
#include "forms/common/list_window.h"

class QPushButton;

namespace mintor::forms {

class TFImpRules : public ListWindow {
    Q_OBJECT
public:
    explicit TFImpRules(Core& core, QWidget* parent = nullptr);
    ~TFImpRules() override;

    void AddBtnClick();
    void ChangeBtnClick();
    void DeleteBtnClick();
    void updateActions() override;

    QTableView* RulesGrid;  // the list's grid
    QPushButton* AddBtn;
    QPushButton* ChangeBtn;
    QPushButton* DeleteBtn;
    QPushButton* CloseBtn;
    QAction* Add1;
    QAction* Change1;
    QAction* Delete1;

protected:
    bool load_rows(Core& core, RowsData& rows) override;

private:
    const PayeeRule* current_rule() const;
    // The accounts of a rule from the pickers; false when cancelled.
    bool pick_accounts(PayeeRule& rule);
    bool save(PayeeRule& rule);
    std::vector<PayeeRule> rules_;
};

}  // namespace mintor::forms
