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
#include "forms/main/fcore.h"
#include "qwellib/amounts.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor::forms {

using namespace qwel;

TFCtgy* FCtgy = nullptr;

TFCtgy::TFCtgy(QWidget* parent) : TFAccDets(QStringLiteral("FCtgy"), parent) {
    setWindowTitle(QStringLiteral("Internal Account details"));

    CtgyRdio = new QRadioButton(QStringLiteral("Category"), DetailsTab);
    CtgyRdio->setObjectName(QStringLiteral("CtgyRdio"));
    CtgyRdio->setToolTip(QStringLiteral("Category balances are auto washed to the default Pot prior to the current period"));
    PotRdio = new QRadioButton(QStringLiteral("Pot"), DetailsTab);
    PotRdio->setObjectName(QStringLiteral("PotRdio"));
    PotRdio->setToolTip(QStringLiteral("Pots retain their balance unless/until cleared manually"));
    auto* kinds = new QButtonGroup(this);
    kinds->addButton(CtgyRdio);
    kinds->addButton(PotRdio);
    CtgyRdio->setChecked(true);

    BalanceGrp = new QGroupBox(QStringLiteral("Balance"), DetailsTab);
    BalanceGrp->setObjectName(QStringLiteral("BalanceGrp"));
    BfdLbl = new QLabel(BalanceGrp);
    BfdLbl->setObjectName(QStringLiteral("BfdLbl"));
    BfdLbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont digits(QStringLiteral("monospace"));
    digits.setStyleHint(QFont::TypeWriter);
    BfdLbl->setFont(digits);
    BfdFromLbl = new QLabel(BalanceGrp);
    BfdFromLbl->setObjectName(QStringLiteral("BfdFromLbl"));
    NegBox = new QCheckBox(QStringLiteral("< 0"), BalanceGrp);
    NegBox->setObjectName(QStringLiteral("NegBox"));
    ZeroBox = new QCheckBox(QStringLiteral("= 0"), BalanceGrp);
    ZeroBox->setObjectName(QStringLiteral("ZeroBox"));
    PosBox = new QCheckBox(QStringLiteral("> 0"), BalanceGrp);
    PosBox->setObjectName(QStringLiteral("PosBox"));
    auto* bal = new QGridLayout(BalanceGrp);
    bal->addWidget(BfdFromLbl, 0, 0);
    bal->addWidget(BfdLbl, 0, 1, 1, 3);
    bal->addWidget(new QLabel(QStringLiteral("Expected"), BalanceGrp), 1, 0);
    bal->addWidget(NegBox, 1, 1);
    bal->addWidget(ZeroBox, 1, 2);
    bal->addWidget(PosBox, 1, 3);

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
    DebugLbl = new QLabel(DebugTab);
    DebugLbl->setObjectName(QStringLiteral("DebugLbl"));
    DebugLbl->setWordWrap(true);
    auto* debug = new QVBoxLayout(DebugTab);
    debug->addWidget(DebugLbl);
    debug->addStretch();
    PageControl1->addTab(DebugTab, QStringLiteral("Debug"));

    for (QWidget* w : {static_cast<QWidget*>(CtgyRdio), static_cast<QWidget*>(PotRdio), static_cast<QWidget*>(NegBox),
                       static_cast<QWidget*>(ZeroBox), static_cast<QWidget*>(PosBox)})
        track(w);
    setTabOrder(NameBox, FavBox);
    setTabOrder(FavBox, CtgyRdio);
    setTabOrder(CtgyRdio, PotRdio);
    setTabOrder(PotRdio, OpenDateBox);

    resize(500, 440);
    if (forms_ini_open()) restore_form_geometry(this);
    if (!FCtgy) FCtgy = this;
    install_account_hooks();
}

TFCtgy::~TFCtgy() {
    if (forms_ini_open()) save_form_geometry(this);
    if (FCtgy == this) FCtgy = nullptr;
}

bool TFCtgy::edit(const Tacc& acc) {
    work_ = acc;
    set_mode(QLatin1Char('D'));
    fill();
    PageControl1->setCurrentWidget(NotesMemo->toPlainText().isEmpty() ? DetailsTab : NotesTab);
    return run_modal() == QDialog::Accepted;
}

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
    BfdLbl->setText(format_amount(work_.bfdbal));
    BfdFromLbl->setText(bfd_caption(c->params.start_date));
    NegBox->setChecked(work_.allownegbal);
    ZeroBox->setChecked(work_.allowzero);
    PosBox->setChecked(work_.allowposbal);
    const QString was = work_.type2 == kTypeCategory ? dquote(QStringLiteral("Category"))
                        : work_.type2 == kTypePot    ? dquote(QStringLiteral("Pot"))
                                                     : QString::number(work_.type2);
    DebugLbl->setText(QStringLiteral("pre version 2.11.00 (May 2015) account type was ") + was);
    fill_common(kTypeInternalGroup);
}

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
    BfdLbl->setText(format_amount(0));
    BfdFromLbl->setText(bfd_caption(c->params.start_date));
    NegBox->setChecked(work_.allownegbal);
    ZeroBox->setChecked(work_.allowzero);
    PosBox->setChecked(work_.allowposbal);
    DebugLbl->clear();
    NotesMemo->clear();
    notes_changed_ = false;
    set_notes_caption();
    fill_group_combo(kTypeInternalGroup, 0);
    show_new_status();
    PageControl1->setCurrentWidget(DetailsTab);
    NameBox->setFocus();
    if (run_modal() != QDialog::Accepted) return 0;
    return work_.id;
}

SaveOutcome TFCtgy::save() {
    InternalAccInput in;
    in.name = NameBox->text();
    in.opendate = OpenDateBox->text();
    in.closed = ClosedBox->text();
    in.fav = FavBox->isChecked();
    in.pot = PotRdio->isChecked();
    in.allownegbal = NegBox->isChecked();
    in.allowzero = ZeroBox->isChecked();
    in.allowposbal = PosBox->isChecked();
    in.grpid = chosen_group();
    in.note = note_edit();
    return save_internal_acc(*core(), mode_, work_, in);
}

}  // namespace mintor::forms
