#pragma once
// The payee rules dialog (TFImpRules): the rules the statement import proposes counterparties
// and categories by (a line whose payee or memo contains the text gets the rule's counterparty,
// or transfer account, and category), the user's and those imports learned. Add asks the text
// and picks the accounts through the account lists; Change picks them again; Delete removes
// the rule. Every change is written and committed at once.

#include <QDialog>

#include "core/import/payee_rules.h"

class QPushButton;
class QTableWidget;

namespace mintor {
class Core;
}

namespace mintor::forms {

class TFImpRules : public QDialog {
    Q_OBJECT
public:
    explicit TFImpRules(Core& core, QWidget* parent = nullptr);
    ~TFImpRules() override;

    void AddBtnClick();
    void ChangeBtnClick();
    void DeleteBtnClick();

    QTableWidget* RulesGrid;
    QPushButton* AddBtn;
    QPushButton* ChangeBtn;
    QPushButton* DeleteBtn;
    QPushButton* CloseBtn;

private:
    void refill(int select_id);
    // The accounts of a rule from the pickers; false when cancelled.
    bool pick_accounts(PayeeRule& rule);
    bool save(PayeeRule& rule);
    Core& core_;
    std::vector<PayeeRule> rules_;
};

}  // namespace mintor::forms
