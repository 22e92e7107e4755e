/*
 * Lists the payee rules in a grid sorted by their text and lets the user add, change or delete
 * them. load_rows reads every rule into rules_, and current_rule maps the grid's current row back
 * into that vector, so the row order and the vector order must stay the same. Add and Change ask
 * for the text, then go through pick_accounts and save. save runs the write as an abandonable unit
 * and commits only when it succeeded, then the list reloads on the rule's id. Delete asks for
 * confirmation, deletes in the same kind of unit, commits and refreshes.
 */
#include "forms/import/imprules.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "core/db/abandon.h"
#include "core/db/sql.h"
#include "core/db/transactions.h"
#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "forms/accounts/acc_pick.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor::forms {

using namespace qwel;

TFImpRules::TFImpRules(Core& core, QWidget* parent)
    : ListWindow("FImpRules", QStringLiteral("Payee rules"),
                 {{QStringLiteral("Text contains")},
                  {QStringLiteral("Counterparty")},
                  {QStringLiteral("Category")},
                  {QStringLiteral("Learned")}},
                 QSize(640, 380), parent, "RulesGrid") {
    // The core must be attached before the reload at the end of the constructor, which fills the
    // grid from it.
    attach_core(&core);
    // The fourth column, Learned, keeps its default width.
    RulesGrid = DBGrid1;
    RulesGrid->setColumnWidth(0, 200);
    RulesGrid->setColumnWidth(1, 180);
    RulesGrid->setColumnWidth(2, 160);

    auto* buttons = new QDialogButtonBox(this);
    // Buttons are made without auto-default, so Enter goes to CloseBtn, the one default button,
    // and not to whichever button has focus.
    auto button = [buttons](const char* name, const QString& text, QDialogButtonBox::ButtonRole role) {
        QPushButton* b = buttons->addButton(text, role);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    AddBtn = button("AddBtn", QStringLiteral("&Add..."), QDialogButtonBox::ActionRole);
    ChangeBtn = button("ChangeBtn", QStringLiteral("&Change..."), QDialogButtonBox::ActionRole);
    DeleteBtn = button("DeleteBtn", QStringLiteral("&Delete"), QDialogButtonBox::ActionRole);
    CloseBtn = button("CloseBtn", QStringLiteral("Close"), QDialogButtonBox::AcceptRole);
    CloseBtn->setDefault(true);
    top_layout()->addWidget(buttons);

    Add1 = popup_item("Add1", QStringLiteral("Add..."));
    Change1 = popup_item("Change1", QStringLiteral("Change..."));
    Delete1 = popup_item("Delete1", QStringLiteral("Delete"));
    // The popup's Change and Delete items become the list's choose and delete actions, and they
    // run the same handlers as the buttons.
    set_choose_action(Change1);
    set_delete_action(Delete1);

    connect(AddBtn, &QPushButton::clicked, this, &TFImpRules::AddBtnClick);
    connect(ChangeBtn, &QPushButton::clicked, this, &TFImpRules::ChangeBtnClick);
    connect(DeleteBtn, &QPushButton::clicked, this, &TFImpRules::DeleteBtnClick);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(Add1, &QAction::triggered, this, &TFImpRules::AddBtnClick);
    connect(Change1, &QAction::triggered, this, &TFImpRules::ChangeBtnClick);
    connect(Delete1, &QAction::triggered, this, &TFImpRules::DeleteBtnClick);
    reload();
}

TFImpRules::~TFImpRules() = default;

// Builds one grid row per rule, keyed by the rule's id, in sorted order. A counterparty whose
// account is external gets the "transfer: " prefix. The category cell stays blank when ctgyid is 0
// or less, and Learned shows "yes" only for learned rules.
bool TFImpRules::load_rows(Core& c, RowsData& rows) {
    rules_ = read_payee_rules(c);
    // QString's operator< compares code units, so "Rent" sorts before "bakery" because 'R' is
    // below 'b'. current_rule takes grid row i as rules_[i], so the rows must be added in this
    // order.
    std::sort(rules_.begin(), rules_.end(), [](const PayeeRule& a, const PayeeRule& b) { return a.pattern < b.pattern; });
    for (const PayeeRule& rule : rules_) {
        Tacc cpty;
        QString who = acc_name(c, rule.cptyid);
        // When read_acc fails the name is shown without the transfer prefix.
        if (read_acc(c, rule.cptyid, cpty) && cpty.type2 == kTypeExternal) who = QStringLiteral("transfer: ") + who;
        rows.add(rule.id, {rule.pattern, who, rule.ctgyid > 0 ? acc_name(c, rule.ctgyid) : QString(),
                           rule.learned ? QStringLiteral("yes") : QString()});
    }
    return true;
}

const PayeeRule* TFImpRules::current_rule() const {
    const int row = current_row();
    // Gives null for no current row (-1) or a row beyond rules_. The pointer goes stale at the
    // next load_rows, which replaces rules_, so the handlers copy the rule before opening any
    // dialog.
    return row >= 0 && row < int(rules_.size()) ? &rules_[size_t(row)] : nullptr;
}

// Only the popup items are toggled. The buttons stay enabled, and their handlers return early when
// there is no current rule.
void TFImpRules::updateActions() {
    const bool row = current_rule() != nullptr;
    Change1->setEnabled(row);
    Delete1->setEnabled(row);
}

// ask_choice gives 0 on cancel, 1 for a counterparty and otherwise a transfer account. The rule's
// current cptyid seeds the picker. The category is reset to 0 and asked for only with a
// counterparty, so transfer rules never carry one. Cancelling the category picker still returns
// true, with no category.
bool TFImpRules::pick_accounts(PayeeRule& rule) {
    const int kind = ask_choice(QStringLiteral("Lines with this text are paid to / received from"),
                                QStringLiteral("Counterparty"), QStringLiteral("Transfer account"));
    if (kind == 0) return false;
    const int type2 = kind == 1 ? kTypeCounterparty : kTypeExternal;
    int id = 0;
    if (!pick_acc(*core(), type2, rule.cptyid, kind == 1 ? QStringLiteral("Counterparty") : QStringLiteral("Transfer with"),
                  id))
        return false;
    rule.cptyid = id;
    rule.ctgyid = 0;
    if (type2 == kTypeCounterparty) {
        int ctgy = 0;
        if (pick_acc(*core(), kTypeCategory, rule.ctgyid, QStringLiteral("Category"), ctgy)) rule.ctgyid = ctgy;
    }
    return true;
}

// Commits only when the abandonable unit finished as Done and save_payee_rule reported success.
// Otherwise nothing is committed and the caller does not reload.
bool TFImpRules::save(PayeeRule& rule) {
    bool saved = false;
    const UnitResult r = run_abandonable(*core(), [&] { saved = save_payee_rule(*core(), rule); });
    if (r != UnitResult::Done || !saved) return false;
    commit_work(*core());
    return true;
}

void TFImpRules::AddBtnClick() {
    QString text;
    // The text is limited to 80 characters. Cancelling, or text that is blank after trimming, ends
    // Add; the pattern is stored untrimmed.
    if (!ask_text_max(QStringLiteral("Text the statement line contains"), text, 80) || text.trimmed().isEmpty()) return;
    PayeeRule rule;
    rule.pattern = text;
    if (!pick_accounts(rule)) return;
    if (save(rule)) reload(rule.id);
}

void TFImpRules::ChangeBtnClick() {
    const PayeeRule* current = current_rule();
    if (!current) return;
    // Works on a copy, so the row's rule is left untouched if any prompt is cancelled.
    PayeeRule rule = *current;
    QString text = rule.pattern;
    if (!ask_text_max(QStringLiteral("Text the statement line contains"), text, 80) || text.trimmed().isEmpty()) return;
    rule.pattern = text;
    if (!pick_accounts(rule)) return;
    rule.learned = false;  // the user's own now
    if (save(rule)) reload(rule.id);
}

void TFImpRules::DeleteBtnClick() {
    const PayeeRule* current = current_rule();
    if (!current) return;
    const PayeeRule rule = *current;
    if (!ask_ok(QStringLiteral("Delete the rule for ") + dquote(rule.pattern))) return;
    // The delete is committed only when the unit ran to Done. refresh is used instead of reload
    // because there is no row left to select.
    if (run_abandonable(*core(), [&] { delete_payee_rule(*core(), rule.id); }) != UnitResult::Done) return;
    commit_work(*core());
    refresh();
}

}  // namespace mintor::forms
