#include "forms/import/imprules.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/db/abandon.h"
#include "core/db/sql.h"
#include "core/db/transactions.h"
#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "forms/accounts/acc_pick.h"
#include "forms/common/mydbgridb.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor::forms {

using namespace qwel;

namespace {
QPushButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}
}  // namespace

TFImpRules::TFImpRules(Core& core, QWidget* parent) : QDialog(parent), core_(core) {
    setObjectName(QStringLiteral("FImpRules"));
    setWindowTitle(QStringLiteral("Payee rules"));
    RulesGrid = new QTableWidget(0, 4, this);
    RulesGrid->setObjectName(QStringLiteral("RulesGrid"));
    RulesGrid->setHorizontalHeaderLabels({QStringLiteral("Text contains"), QStringLiteral("Counterparty"),
                                          QStringLiteral("Category"), QStringLiteral("Learned")});
    RulesGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    RulesGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    RulesGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    RulesGrid->verticalHeader()->hide();
    RulesGrid->setColumnWidth(0, 200);
    RulesGrid->setColumnWidth(1, 180);
    RulesGrid->setColumnWidth(2, 160);
    RulesGrid->horizontalHeader()->setStretchLastSection(true);
    AddBtn = button(this, "AddBtn", QStringLiteral("&Add..."));
    ChangeBtn = button(this, "ChangeBtn", QStringLiteral("&Change..."));
    DeleteBtn = button(this, "DeleteBtn", QStringLiteral("&Delete"));
    CloseBtn = button(this, "CloseBtn", QStringLiteral("Close"));
    CloseBtn->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(AddBtn);
    buttons->addWidget(ChangeBtn);
    buttons->addWidget(DeleteBtn);
    buttons->addStretch();
    buttons->addWidget(CloseBtn);
    auto* top = new QVBoxLayout(this);
    top->addWidget(RulesGrid, 1);
    top->addLayout(buttons);
    connect(AddBtn, &QPushButton::clicked, this, &TFImpRules::AddBtnClick);
    connect(ChangeBtn, &QPushButton::clicked, this, &TFImpRules::ChangeBtnClick);
    connect(DeleteBtn, &QPushButton::clicked, this, &TFImpRules::DeleteBtnClick);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(RulesGrid, &QTableWidget::cellDoubleClicked, this, [this] { ChangeBtnClick(); });
    resize(640, 380);
    restore_form_geometry(this);
    refill(0);
}

TFImpRules::~TFImpRules() { save_form_geometry(this); }

void TFImpRules::refill(int select_id) {
    rules_ = read_payee_rules(core_);
    std::sort(rules_.begin(), rules_.end(), [](const PayeeRule& a, const PayeeRule& b) { return a.pattern < b.pattern; });
    RulesGrid->setRowCount(int(rules_.size()));
    for (int r = 0; r < int(rules_.size()); ++r) {
        const PayeeRule& rule = rules_[size_t(r)];
        RulesGrid->setItem(r, 0, new QTableWidgetItem(rule.pattern));
        Tacc c;
        QString who = acc_name(core_, rule.cptyid);
        if (read_acc(core_, rule.cptyid, c) && c.type2 == kTypeExternal) who = QStringLiteral("transfer: ") + who;
        RulesGrid->setItem(r, 1, new QTableWidgetItem(who));
        RulesGrid->setItem(r, 2, new QTableWidgetItem(rule.ctgyid > 0 ? acc_name(core_, rule.ctgyid) : QString()));
        RulesGrid->setItem(r, 3, new QTableWidgetItem(rule.learned ? QStringLiteral("yes") : QString()));
        if (rule.id == select_id) RulesGrid->selectRow(r);
    }
    if (RulesGrid->currentRow() < 0 && RulesGrid->rowCount() > 0) RulesGrid->selectRow(0);
}

bool TFImpRules::pick_accounts(PayeeRule& rule) {
    const int kind = ask_choice(QStringLiteral("Lines with this text are paid to / received from"),
                                QStringLiteral("Counterparty"), QStringLiteral("Transfer account"));
    if (kind == 0) return false;
    const int type2 = kind == 1 ? kTypeCounterparty : kTypeExternal;
    int id = 0;
    if (!pick_acc(core_, type2, rule.cptyid, kind == 1 ? QStringLiteral("Counterparty") : QStringLiteral("Transfer with"),
                  id))
        return false;
    rule.cptyid = id;
    rule.ctgyid = 0;
    if (type2 == kTypeCounterparty) {
        int ctgy = 0;
        if (pick_acc(core_, kTypeCategory, rule.ctgyid, QStringLiteral("Category"), ctgy)) rule.ctgyid = ctgy;
    }
    return true;
}

bool TFImpRules::save(PayeeRule& rule) {
    bool saved = false;
    const UnitResult r = run_abandonable(core_, [&] { saved = save_payee_rule(core_, rule); });
    if (r != UnitResult::Done || !saved) return false;
    commit_work(core_);
    return true;
}

void TFImpRules::AddBtnClick() {
    QString text;
    if (!ask_text_max(QStringLiteral("Text the statement line contains"), text, 80) || text.trimmed().isEmpty()) return;
    PayeeRule rule;
    rule.pattern = text;
    if (!pick_accounts(rule)) return;
    if (save(rule)) refill(rule.id);
}

void TFImpRules::ChangeBtnClick() {
    const int row = RulesGrid->currentRow();
    if (row < 0 || row >= int(rules_.size())) return;
    PayeeRule rule = rules_[size_t(row)];
    QString text = rule.pattern;
    if (!ask_text_max(QStringLiteral("Text the statement line contains"), text, 80) || text.trimmed().isEmpty()) return;
    rule.pattern = text;
    if (!pick_accounts(rule)) return;
    rule.learned = false;  // the user's own now
    if (save(rule)) refill(rule.id);
}

void TFImpRules::DeleteBtnClick() {
    const int row = RulesGrid->currentRow();
    if (row < 0 || row >= int(rules_.size())) return;
    const PayeeRule rule = rules_[size_t(row)];
    if (!ask_ok(QStringLiteral("Delete the rule for ") + dquote(rule.pattern))) return;
    if (run_abandonable(core_, [&] { delete_payee_rule(core_, rule.id); }) != UnitResult::Done) return;
    commit_work(core_);
    refill(0);
}

}  // namespace mintor::forms
