/*
 * Runs the internal account details dialog on the shared account-details base: a Category/Pot
 * choice, the base class's balance group and a Debug tab on which the stored type is shown. fill
 * shows the working record work_; add sets up a new record in mode 'N' and hands it to run_new;
 * save gathers the widgets into an InternalAccInput for save_internal_acc. The Category and Pot
 * radios and the three balance boxes are all tracked for changes, alongside the base class's own
 * fields.
 */
#include "forms/accounts/ctgy.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/accounts/detail_fields.h"
#include "core/accounts/internal_acc_save.h"
#include "core/db/dbstatus.h"
#include "core/store/acctypes.h"
#include "forms/accounts/acc_details.h"
#include "forms/common/mydbgridb.h"
#include "forms/common/named_widget.h"
#include "forms/main/fcore.h"
#include "qwellib/amounts.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor::forms {

using namespace qwel;

// The first dialog constructed registers itself here; the destructor clears it only when it still
// points at this one.
TFCtgy* FCtgy = nullptr;

TFCtgy::TFCtgy(QWidget* parent) : TFAccDets(QStringLiteral("FCtgy"), parent) {
    setWindowTitle(QStringLiteral("Internal Account details"));

    CtgyRdio = named_widget<QRadioButton>(DetailsTab, "CtgyRdio", QStringLiteral("Category"));
    CtgyRdio->setToolTip(QStringLiteral("Category balances are auto washed to the default Pot prior to the current period"));
    PotRdio = named_widget<QRadioButton>(DetailsTab, "PotRdio", QStringLiteral("Pot"));
    PotRdio->setToolTip(QStringLiteral("Pots retain their balance unless/until cleared manually"));
    // The group makes Category and Pot mutually exclusive, with Category checked at the start.
    auto* kinds = new QButtonGroup(this);
    kinds->addButton(CtgyRdio);
    kinds->addButton(PotRdio);
    CtgyRdio->setChecked(true);

    add_balance_group(DetailsTab);

    auto* form = new QFormLayout(DetailsTab);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    auto* name_row = new QHBoxLayout;
    name_row->addWidget(NameBox, 1);
    name_row->addWidget(FavBox);
    form->addRow(QStringLiteral("Name"), name_row);
    auto* kind_row = new QHBoxLayout;
    kind_row->addWidget(CtgyRdio);
    kind_row->addWidget(PotRdio);
    kind_row->addStretch();
    form->addRow(QStringLiteral("Type"), kind_row);
    add_common_rows(form, QStringLiteral("Group"));
    form->addRow(BalanceGrp);

    DebugTab = new QWidget;
    DebugTab->setObjectName(QStringLiteral("DebugTab"));
    DebugLbl = named_widget<QLabel>(DebugTab, "DebugLbl");
    DebugLbl->setWordWrap(true);
    auto* debug = new QVBoxLayout(DebugTab);
    debug->addWidget(DebugLbl);
    debug->addStretch();
    PageControl1->addTab(DebugTab, QStringLiteral("Debug"));

    // The casts give the initializer list a single element type, QWidget*, so one loop can track
    // radios and check boxes alike.
    for (QWidget* w : {static_cast<QWidget*>(CtgyRdio), static_cast<QWidget*>(PotRdio), static_cast<QWidget*>(NegBox),
                       static_cast<QWidget*>(ZeroBox), static_cast<QWidget*>(PosBox)})
        track(w);
    tab_chain({NameBox, FavBox, CtgyRdio, PotRdio, OpenDateBox});

    resize(500, 440);
    keep_place();
    if (!FCtgy) FCtgy = this;
    install_account_hooks();
}

TFCtgy::~TFCtgy() {
    if (FCtgy == this) FCtgy = nullptr;
}

// Does nothing without a core. Pot is checked only when type2 equals kTypePot; any other stored
// type shows as Category.
void TFCtgy::fill() {
    Core* c = core();
    if (!c) return;
    setWindowTitle(QStringLiteral("Internal Account details"));
    IdLbl->setText(QStringLiteral("Id ") + QString::number(work_.id));
    CcyLbl->setText(QStringLiteral("Currency = ") + work_.ccy);
    PotRdio->setChecked(work_.type2 == kTypePot);
    CtgyRdio->setChecked(work_.type2 != kTypePot);
    NameBox->setText(work_.name);
    FavBox->setChecked(work_.fav);
    show_balance(work_.bfdbal);
    // The Debug tab names the stored type in quotes when it is Category or Pot and shows the raw
    // number otherwise.
    const QString was = work_.type2 == kTypeCategory ? dquote(QStringLiteral("Category"))
                        : work_.type2 == kTypePot    ? dquote(QStringLiteral("Pot"))
                                                     : QString::number(work_.type2);
    DebugLbl->setText(QStringLiteral("pre version 2.11.00 (May 2015) account type was ") + was);
    fill_common(kTypeInternalGroup);
}

// Returns -1 without a core or when refuse_without_base_ccy refuses; otherwise the result of
// run_new. A new account starts as a favourite Category in the base currency with a zero balance.
int TFCtgy::add(const QString& name) {
    Core* c = core();
    if (!c || refuse_without_base_ccy(*c)) return -1;
    work_ = new_internal_acc_record(*c, name);
    set_mode(QLatin1Char('N'));
    setWindowTitle(QStringLiteral("Internal Account details - New"));
    CtgyRdio->setChecked(true);
    NameBox->setText(name);
    NameBox->setCursorPosition(name.size());
    HeaderLbl->setText(QStringLiteral(" "));
    IdLbl->setText(QStringLiteral("Id 0"));
    CcyLbl->setText(QStringLiteral("Currency = ") + c->run.base_ccy);
    OpenDateBox->clear();
    FavBox->setChecked(true);
    show_balance(0);
    DebugLbl->clear();
    return run_new(kTypeInternalGroup);
}

SaveOutcome TFCtgy::save() {
    InternalAccInput in;
    in.name = NameBox->text();
    in.opendate = OpenDateBox->text();
    in.closed = ClosedBox->text();
    in.fav = FavBox->isChecked();
    // pot follows the Pot radio; the three allow flags come from the balance group's check boxes.
    in.pot = PotRdio->isChecked();
    in.allownegbal = NegBox->isChecked();
    in.allowzero = ZeroBox->isChecked();
    in.allowposbal = PosBox->isChecked();
    in.grpid = chosen_group();
    in.note = note_edit();
    return save_internal_acc(*core(), mode_, work_, in);
}

}  // namespace mintor::forms
