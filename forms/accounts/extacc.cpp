#include "forms/accounts/extacc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include "core/accounts/detail_fields.h"
#include "core/accounts/ext_acc_save.h"
#include "core/maintenance/account_close.h"
#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "forms/accounts/acc_details.h"
#include "forms/accounts/acc_pick.h"
#include "forms/accounts/channels.h"
#include "forms/common/byte_limit.h"
#include "forms/common/mydbgridb.h"
#include "qwellib/amounts.h"
#include "qwellib/dialogs.h"

namespace mintor::forms {

using namespace qwel;

TFExtAcc* FExtAcc = nullptr;

TFExtAcc::TFExtAcc(QWidget* parent) : TFAccDets(QStringLiteral("FExtAcc"), parent) {
    setWindowTitle(QStringLiteral("External Account details"));

    DesigBox = new QLineEdit(DetailsTab);
    DesigBox->setObjectName(QStringLiteral("DesigBox"));
    DesigBox->setToolTip(QStringLiteral("e.g. the card or account number"));
    limit_bytes(DesigBox, kAccDesigBytes);
    ProviderBox = new QLineEdit(DetailsTab);
    ProviderBox->setObjectName(QStringLiteral("ProviderBox"));
    ProviderBox->setReadOnly(true);
    ProviderBox->setFocusPolicy(Qt::ClickFocus);
    auto tool = [this](const char* name, const QString& text, const QString& hint) {
        auto* b = new QToolButton(DetailsTab);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setToolTip(hint);
        return b;
    };
    ProviderPickBtn = tool("ProviderPickBtn", QStringLiteral("..."),
                           QStringLiteral("Select account provider from list of Counterparties, or enter a new one"));
    NoProviderBtn = tool("NoProviderBtn", QStringLiteral("X"), QStringLiteral("Account with no-one (for hard cash accounts)"));
    ProviderDetsBtn = tool("ProviderDetsBtn", QStringLiteral("Details"), QStringLiteral("Details of the account provider"));
    GenerateBtn = new QPushButton(QStringLiteral("Generate"), DetailsTab);
    GenerateBtn->setObjectName(QStringLiteral("GenerateBtn"));
    GenerateBtn->setToolTip(QStringLiteral("Generate default account name from Counterparty & Designation"));
    GenerateBtn->setAutoDefault(false);
    ChannelsBtn = new QPushButton(QStringLiteral("Channels"), DetailsTab);
    ChannelsBtn->setObjectName(QStringLiteral("ChannelsBtn"));
    ChannelsBtn->setAutoDefault(false);
    ReconciledLbl = new QLabel(DetailsTab);
    ReconciledLbl->setObjectName(QStringLiteral("ReconciledLbl"));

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
    name_row->addWidget(GenerateBtn);
    form->addRow(QStringLiteral("Account name"), name_row);
    auto* desig_row = new QHBoxLayout;
    desig_row->addWidget(DesigBox, 1);
    desig_row->addWidget(FavBox);
    form->addRow(QStringLiteral("Designation"), desig_row);
    auto* prov_row = new QHBoxLayout;
    prov_row->addWidget(ProviderBox, 1);
    prov_row->addWidget(ProviderPickBtn);
    prov_row->addWidget(NoProviderBtn);
    prov_row->addWidget(ProviderDetsBtn);
    form->addRow(QStringLiteral("Account provider"), prov_row);
    add_common_rows(form, QStringLiteral("Group"));
    form->addRow(BalanceGrp);
    auto* rec_row = new QHBoxLayout;
    rec_row->addWidget(ReconciledLbl, 1);
    rec_row->addWidget(ChannelsBtn);
    form->addRow(QStringLiteral("Reconciled"), rec_row);

    for (QWidget* w : {static_cast<QWidget*>(DesigBox), static_cast<QWidget*>(ProviderBox),
                       static_cast<QWidget*>(NegBox), static_cast<QWidget*>(ZeroBox), static_cast<QWidget*>(PosBox)})
        track(w);
    connect(ProviderPickBtn, &QToolButton::clicked, this, &TFExtAcc::ProviderPickBtnClick);
    connect(NoProviderBtn, &QToolButton::clicked, this, &TFExtAcc::NoProviderBtnClick);
    connect(ProviderDetsBtn, &QToolButton::clicked, this, &TFExtAcc::ProviderDetsBtnClick);
    connect(GenerateBtn, &QPushButton::clicked, this, &TFExtAcc::GenerateBtnClick);
    connect(ChannelsBtn, &QPushButton::clicked, this, &TFExtAcc::ChannelsBtnClick);

    setTabOrder(NameBox, GenerateBtn);
    setTabOrder(GenerateBtn, DesigBox);
    setTabOrder(DesigBox, FavBox);
    setTabOrder(FavBox, ProviderPickBtn);
    setTabOrder(ProviderPickBtn, NoProviderBtn);
    setTabOrder(NoProviderBtn, ProviderDetsBtn);
    setTabOrder(ProviderDetsBtn, OpenDateBox);

    resize(520, 500);
    if (forms_ini_open()) restore_form_geometry(this);
    if (!FExtAcc) FExtAcc = this;
    install_account_hooks();
}

TFExtAcc::~TFExtAcc() {
    if (forms_ini_open()) save_form_geometry(this);
    if (FExtAcc == this) FExtAcc = nullptr;
}

void TFExtAcc::set_provider(int id) {
    provider_ = id;
    Core* c = core();
    ProviderBox->setText(id > 0 && c ? acc_name(*c, id) : QString());
    ProviderDetsBtn->setEnabled(id > 0);
}

bool TFExtAcc::edit(const Tacc& acc) {
    work_ = acc;
    set_mode(QLatin1Char('D'));
    fill();
    PageControl1->setCurrentWidget(DetailsTab);
    return run_modal() == QDialog::Accepted;
}

void TFExtAcc::fill() {
    Core* c = core();
    if (!c) return;
    IdLbl->setText(QStringLiteral("Id = ") + QString::number(work_.id));
    DesigBox->setText(work_.desig);
    FavBox->setChecked(work_.fav);
    NameBox->setText(work_.name);
    CcyLbl->setText(QStringLiteral("Currency = ") + work_.ccy);
    set_provider(work_.accwith);
    BfdLbl->setText(format_amount(work_.bfdbal));
    BfdFromLbl->setText(bfd_caption(c->params.start_date));
    ReconciledLbl->setText(is_null_date(work_.reconciled_date) ? QString() : format_date(work_.reconciled_date));
    NegBox->setChecked(work_.allownegbal);
    ZeroBox->setChecked(work_.allowzero);
    PosBox->setChecked(work_.allowposbal);
    ChannelsBtn->setEnabled(true);
    // the groups in the account's own currency: those it may sit in
    const QString selected = c->run.bals_ccy;
    c->run.bals_ccy = work_.ccy;
    fill_common(kTypeExternalGroup);
    c->run.bals_ccy = selected;
}

int TFExtAcc::add(const QString& name) {
    Core* c = core();
    if (!c) return 0;
    work_ = new_ext_acc_record(*c, name);
    set_mode(QLatin1Char('N'));
    IdLbl->setText(QStringLiteral("Id = 0"));
    HeaderLbl->setText(QStringLiteral("New Account"));
    CcyLbl->setText(QStringLiteral("Currency = ") + work_.ccy);
    NameBox->setText(name);
    NameBox->setCursorPosition(name.size());
    DesigBox->clear();
    FavBox->setChecked(true);
    set_provider(0);
    OpenDateBox->setText(open_date_text(work_.opendate));
    BfdLbl->setText(format_amount(0));
    BfdFromLbl->setText(bfd_caption(c->params.start_date));
    ReconciledLbl->clear();
    NegBox->setChecked(work_.allownegbal);
    ZeroBox->setChecked(work_.allowzero);
    PosBox->setChecked(work_.allowposbal);
    NotesMemo->clear();
    notes_changed_ = false;
    set_notes_caption();
    fill_group_combo(kTypeExternalGroup, 0);
    show_new_status();
    ChannelsBtn->setEnabled(false);  // the account has no channels before it exists
    PageControl1->setCurrentWidget(DetailsTab);
    NameBox->setFocus();
    if (run_modal() != QDialog::Accepted) return 0;
    return work_.id;
}

SaveOutcome TFExtAcc::save() {
    ExtAccInput in;
    in.name = NameBox->text();
    in.desig = DesigBox->text();
    in.opendate = OpenDateBox->text();
    in.closed = ClosedBox->text();
    in.fav = FavBox->isChecked();
    in.allownegbal = NegBox->isChecked();
    in.allowzero = ZeroBox->isChecked();
    in.allowposbal = PosBox->isChecked();
    in.accwith = provider_;
    in.grpid = chosen_group();
    in.note = note_edit();
    return save_ext_acc(*core(), mode_, work_, in);
}

bool TFExtAcc::propose_close_date(Date& date) {
    Core* c = core();
    return c && close_account_date(*c, work_, work_.ccy, date);
}

void TFExtAcc::ProviderPickBtnClick() {
    Core* c = core();
    int id = 0;
    if (!c || !pick_acc(*c, kTypeCounterparty, provider_, QStringLiteral("Account provider"), id)) return;
    set_provider(id);
}

void TFExtAcc::NoProviderBtnClick() { set_provider(0); }

void TFExtAcc::ProviderDetsBtnClick() {
    Core* c = core();
    if (!c || provider_ <= 0) return;
    acc_details(*c, provider_);
    set_provider(provider_);  // its name may have changed
}

void TFExtAcc::GenerateBtnClick() {
    if (!NameBox->text().trimmed().isEmpty() && !ask_yes(QStringLiteral("Overwrite account name with defaults - OK?")))
        return;
    const QString name = generated_acc_name(ProviderBox->text(), provider_ > 0, DesigBox->text());
    NameBox->setText(name);
    if (name.toUtf8().size() > kAccNameBytes) show_msg(QStringLiteral("Account name too long - edit to <= 40 characters"));
}

void TFExtAcc::ChannelsBtnClick() {
    Core* c = core();
    if (!c || work_.id < 1) return;
    show_channels(*c, work_);
    // this dialog is modal: the list runs modally over it, so that it can be used
    if (FChannels && FChannels->isVisible()) {
        FChannels->hide();
        FChannels->exec();
    }
}

}  // namespace mintor::forms
