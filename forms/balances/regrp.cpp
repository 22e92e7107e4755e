/*
 * Runs the regroup dialog: load lists the objects by path and name and fills GrpCombo with the
 * candidate parent groups of one group kind, each carrying its id, and OK passes the ids and the
 * chosen parent to the core. moved_ records whether anything moved and is what regroup returns
 * after the modal run.
 */
#include "forms/balances/regrp.h"

#include <QDialogButtonBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/accounts/regroup.h"
#include "core/db/sql.h"
#include "core/db/transactions.h"
#include "core/store/accounts.h"
#include "forms/common/dialog_buttons.h"
#include "forms/common/mydbgridb.h"
#include "forms/common/named_widget.h"
#include "forms/common/placement.h"
#include "forms/common/window_life.h"
#include "forms/main/fcore.h"
#include "qwellib/dialogs.h"

namespace mintor::forms {

using namespace qwel;

TFRegrp::TFRegrp(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FRegrp"));
    setWindowTitle(QStringLiteral("Regroup"));

    auto* list_lbl = new QLabel(QStringLiteral("Accounts / Groups for regrouping "), this);
    ListBox1 = named_widget<QListWidget>(this, "ListBox1");
    list_lbl->setBuddy(ListBox1);
    auto* grp_lbl = new QLabel(QStringLiteral("New parent Group"), this);
    GrpCombo = named_widget<QComboBox>(this, "GrpCombo");
    GrpCombo->setMinimumWidth(260);
    grp_lbl->setBuddy(GrpCombo);

    const DialogButtons buttons = ok_cancel_buttons(this, QStringLiteral("OK"), QStringLiteral("Cancel"), "Button1");
    Button1 = buttons.ok;
    CancelBtn = buttons.cancel;

    auto* top = new QVBoxLayout(this);
    top->addWidget(list_lbl);
    top->addWidget(ListBox1, 1);
    top->addWidget(grp_lbl);
    top->addWidget(GrpCombo);
    top->addWidget(buttons.box);
    resize(420, 380);

    tab_chain({GrpCombo, Button1, CancelBtn, ListBox1});

    connect(Button1, &QPushButton::clicked, this, &TFRegrp::Button1Click);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    life_ = std::make_unique<WindowLife>(this, false);
}

TFRegrp::~TFRegrp() = default;

Core* TFRegrp::core() const { return core_ ? core_ : app_core(); }

bool TFRegrp::load(const std::vector<int>& ids, int group_type2) {
    Core* c = core();
    if (!c || ids.empty()) return false;
    ids_ = ids;
    moved_ = false;
    ListBox1->clear();
    for (int id : ids) {
        Tacc a;
        // An account that cannot be read is listed by its id; trimmed drops the leading space when
        // the path is empty.
        const QString name = read_acc(*c, id, a) ? (a.path + QStringLiteral(" ") + a.name).trimmed() : QString::number(id);
        ListBox1->addItem(name);
    }
    try {
        groups_ = acc_picker_items(*c, group_type2, false);
    } catch (const DbError& e) {
        show_msg(e.report());
        return false;
    }
    GrpCombo->clear();
    // The group id rides as item data; Button1Click and choose_group read it back from there.
    for (const AccPickerItem& g : groups_) GrpCombo->addItem(g.text, g.id);
    GrpCombo->setCurrentIndex(0);
    GrpCombo->setFocus();
    return true;
}

bool TFRegrp::regroup(const std::vector<int>& ids, int group_type2) {
    if (!load(ids, group_type2)) return false;
    show_modal_near_pointer(this);
    return moved_;
}

bool TFRegrp::choose_group(int grpid) {
    // Looks the id up in the item data, so only groups that load offered can be chosen.
    const int i = GrpCombo->findData(grpid);
    if (i < 0) return false;
    GrpCombo->setCurrentIndex(i);
    return true;
}

void TFRegrp::Button1Click() {
    Core* c = core();
    if (!c) return;
    const int parent = GrpCombo->currentData().toInt();
    const RegroupOutcome out = regroup_objects(*c, ids_, parent);
    // When the question is answered no, nothing is committed and the dialog stays open.
    if (!out.asked_yes) return;
    commit_work(*c);
    // True only when at least one object moved; the work is committed even when every object was
    // refused.
    moved_ = out.moved > 0;
    accept();
}

}  // namespace mintor::forms
