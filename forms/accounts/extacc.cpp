/*
 * Builds the external account details dialog on top of the shared TFAccDets base, and supplies the
 * fill, add and save steps that the base calls. fill copies the work_ record into the widgets. add
 * builds a fresh record and runs the dialog modally through run_new. save gathers the widgets into
 * an ExtAccInput and hands it, with mode_ and work_, to save_ext_acc. The provider's id is kept in
 * provider_, apart from the provider box's text, and set_provider is the only code shown that
 * changes either, so the two stay in step.
 */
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
#include "forms/common/named_widget.h"
#include "qwellib/amounts.h"
#include "qwellib/dialogs.h"

namespace mintor::forms {

using namespace qwel;

// The first TFExtAcc constructed registers itself here, and only that instance's destructor clears
// it.
TFExtAcc* FExtAcc = nullptr;

TFExtAcc::TFExtAcc(QWidget* parent) : TFAccDets(QStringLiteral("FExtAcc"), parent) {
    setWindowTitle(QStringLiteral("External Account details"));

    DesigBox = named_widget<QLineEdit>(DetailsTab, "DesigBox");
    DesigBox->setToolTip(QStringLiteral("e.g. the card or account number"));
    // Caps the designation at kAccDesigBytes bytes of input.
    limit_bytes(DesigBox, kAccDesigBytes);
    ProviderBox = named_widget<QLineEdit>(DetailsTab, "ProviderBox");
    // The provider is chosen only through the pick, clear and details buttons, so typing can never
    // make the box disagree with provider_. ClickFocus also keeps the box out of the Tab order.
    ProviderBox->setReadOnly(true);
    ProviderBox->setFocusPolicy(Qt::ClickFocus);
    // Makes a tool button on the details tab with an object name, so it can be found by name like
    // the other widgets.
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
    GenerateBtn = named_widget<QPushButton>(DetailsTab, "GenerateBtn", QStringLiteral("Generate"));
    GenerateBtn->setToolTip(QStringLiteral("Generate default account name from Counterparty & Designation"));
    // With auto-default off, focusing this button does not make it the button that Enter presses.
    GenerateBtn->setAutoDefault(false);
    ChannelsBtn = named_widget<QPushButton>(DetailsTab, "ChannelsBtn", QStringLiteral("Channels"));
    ChannelsBtn->setAutoDefault(false);
    ReconciledLbl = named_widget<QLabel>(DetailsTab, "ReconciledLbl");

    // Has to run before form->addRow(BalanceGrp) below, which places the group this call builds.
    add_balance_group(DetailsTab);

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

    // Sets the Tab order through the details fields, from the name to the open date.
    tab_chain({NameBox, GenerateBtn, DesigBox, FavBox, ProviderPickBtn, NoProviderBtn, ProviderDetsBtn, OpenDateBox});

    resize(520, 500);
    opens_on_notes_ = false;  // an external account opens on its details
    keep_place();
    if (!FExtAcc) FExtAcc = this;
    install_account_hooks();
}

TFExtAcc::~TFExtAcc() {
    if (FExtAcc == this) FExtAcc = nullptr;
}

// Shows the provider's name only when the id is positive and a core is attached, and otherwise
// blanks the box. The Details button is enabled only for a real provider: set_provider(0) blanks
// the box and disables Details.
void TFExtAcc::set_provider(int id) {
    provider_ = id;
    Core* c = core();
    ProviderBox->setText(id > 0 && c ? acc_name(*c, id) : QString());
    ProviderDetsBtn->setEnabled(id > 0);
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
    ReconciledLbl->setText(is_null_date(work_.reconciled_date) ? QString() : format_date(work_.reconciled_date));
    show_balance(work_.bfdbal);
    ChannelsBtn->setEnabled(true);
    // the groups in the account's own currency: those it may sit in
    const QString selected = c->run.bals_ccy;
    // Sets the core's shared bals_ccy to the account's currency, so that fill_common offers only
    // groups in that currency. The next lines restore it, leaving the core's selection as it was.
    c->run.bals_ccy = work_.ccy;
    fill_common(kTypeExternalGroup);
    c->run.bals_ccy = selected;
}

// Returns 0 without a core. Otherwise it starts from new_ext_acc_record, marks the new account as
// a favourite, clears the provider and the reconciled date, and returns whatever run_new gives
// back.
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
    ReconciledLbl->clear();
    show_balance(0);
    ChannelsBtn->setEnabled(false);  // the account has no channels before it exists
    return run_new(kTypeExternalGroup);
}

// Passes provider_ to save, not the provider box's text. The box holds only the display name.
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

// Returns false when no core is attached; otherwise close_account_date works out the date in the
// account's own currency.
bool TFExtAcc::propose_close_date(Date& date) {
    Core* c = core();
    return c && close_account_date(*c, work_, work_.ccy, date);
}

// Opens the counterparty picker at the current provider. Only a confirmed pick changes the
// provider, so cancelling keeps the old one.
void TFExtAcc::ProviderPickBtnClick() {
    Core* c = core();
    int id = 0;
    if (!c || !pick_acc(*c, kTypeCounterparty, provider_, QStringLiteral("Account provider"), id)) return;
    set_provider(id);
}

void TFExtAcc::NoProviderBtnClick() { set_provider(0); }

// Does nothing without a provider. Afterwards it reloads the name through set_provider.
void TFExtAcc::ProviderDetsBtnClick() {
    Core* c = core();
    if (!c || provider_ <= 0) return;
    acc_details(*c, provider_);
    set_provider(provider_);  // its name may have changed
}

// Asks for confirmation only when the name box holds something other than blanks. The new name is
// built from the provider's display name, whether a provider is set, and the designation.
void TFExtAcc::GenerateBtnClick() {
    if (!NameBox->text().trimmed().isEmpty() && !ask_yes(QStringLiteral("Overwrite account name with defaults - OK?")))
        return;
    const QString name = generated_acc_name(ProviderBox->text(), provider_ > 0, DesigBox->text());
    NameBox->setText(name);
    // The overlong name is still put into the box, so the user must shorten it before saving.
    if (name.toUtf8().size() > kAccNameBytes) show_msg(QStringLiteral("Account name too long - edit to <= 40 characters"));
}

// Needs a saved account (id 1 or more). add also disables the button for new accounts.
void TFExtAcc::ChannelsBtnClick() {
    Core* c = core();
    if (!c || work_.id < 1) return;
    show_channels(*c, work_);
    // this dialog is modal: the list runs modally over it, so that it can be used
    if (FChannels && FChannels->isVisible()) {
        // Hidden first because a window's modality only takes effect when it is shown, so exec
        // re-shows the list as modal.
        FChannels->hide();
        FChannels->exec();
    }
}

}  // namespace mintor::forms
