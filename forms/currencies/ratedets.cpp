/*
 * Runs the modal dialog for entering one currency's exchange rate. enter_rate, reached through
 * rate_entry, titles and labels the dialog for that currency, clears the rate, offers the date
 * text last stored and waits. OKBtnClick passes both texts to the core's enter_rate. When the core
 * returns a date, it commits, remembers the date text and accepts, so enter_rate returns that
 * date, or the null date on cancel. CalBtnClick only fills the date box.
 */
#include "forms/currencies/ratedets.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/db/transactions.h"
#include "core/store/rates.h"
#include "forms/common/dialog_buttons.h"
#include "forms/common/mydbgridb.h"
#include "forms/common/named_widget.h"
#include "forms/common/placement.h"
#include "forms/common/window_life.h"
#include "forms/main/fcore.h"
#include "qwellib/dialogs.h"

namespace mintor::forms {

using namespace qwel;

TFratedets* Fratedets = nullptr;
// This is shared by every instance and lasts for the run. It is written only after a rate is
// stored, so a refused date is not offered again.
QString TFratedets::last_date_text;

TFratedets::TFratedets(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Fratedets"));
    setWindowTitle(QStringLiteral("Exchange Rate details"));

    RateBx = named_widget<QLineEdit>(this, "RateBx");
    RateBx->setMaxLength(30);
    RateBx->setToolTip(QStringLiteral("eg 1.1725 - with a point as the decimal separator"));
    Label3 = named_widget<QLabel>(this, "Label3");
    auto* rate_row = new QHBoxLayout;
    rate_row->addWidget(RateBx, 1);
    rate_row->addWidget(Label3);

    DateBx = named_widget<QLineEdit>(this, "DateBx");
    // Ten characters is the length of the yyyy-mm-dd form.
    DateBx->setMaxLength(10);
    DateBx->setToolTip(QStringLiteral("Exchange Rate date in format yyyy-mm-dd"));
    DateBx->setPlaceholderText(QStringLiteral("yyyy-mm-dd"));
    CalBtn = named_widget<QToolButton>(this, "CalBtn");
    CalBtn->setText(QStringLiteral("..."));
    CalBtn->setToolTip(QStringLiteral("Calendar"));
    auto* date_row = new QHBoxLayout;
    date_row->addWidget(DateBx, 1);
    date_row->addWidget(CalBtn);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Mid-market rate"), rate_row);
    form->addRow(QStringLiteral("Rate date "), date_row);

    const DialogButtons buttons = ok_cancel_buttons(this);
    OKBtn = buttons.ok;
    CancelBtn = buttons.cancel;

    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addStretch();
    top->addWidget(buttons.box);

    tab_chain({RateBx, DateBx, CalBtn, OKBtn, CancelBtn});

    connect(OKBtn, &QPushButton::clicked, this, &TFratedets::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(CalBtn, &QToolButton::clicked, this, &TFratedets::CalBtnClick);

    life_ = std::make_unique<WindowLife>(this, false);
    if (!Fratedets) Fratedets = this;
}

TFratedets::~TFratedets() {
    if (Fratedets == this) Fratedets = nullptr;
}

Core* TFratedets::core() const { return core_ ? core_ : app_core(); }

Date TFratedets::enter_rate(const QString& ccy) {
    Core* c = core();
    // With no core, an empty currency or the base currency, the call returns the null date and
    // nothing is shown.
    if (!c || ccy.isEmpty() || ccy == c->run.base_ccy) return Date{};
    ccy_ = ccy;
    // stored_ is cleared so that a cancel returns the null date rather than an earlier one.
    stored_ = Date{};
    setWindowTitle(ccy + QStringLiteral(" Exchange Rate details"));
    // The label reads, for example, "USD per 1 GBP".
    Label3->setText(ccy + QStringLiteral(" per 1 ") + c->run.base_ccy);
    RateBx->clear();
    DateBx->setText(last_date_text);
    RateBx->setFocus();
    adjustSize();
    show_modal_near_pointer(this);
    return stored_;
}

void TFratedets::OKBtnClick() {
    Core* c = core();
    if (!c) return;
    // The qualified name calls the core function, not this class's own enter_rate member.
    const Date d = mintor::enter_rate(*c, ccy_, DateBx->text(), RateBx->text());
    if (is_null_date(d)) return;  // refused (and said why): the dialog stays open
    commit_work(*c);
    stored_ = d;
    // Stored trimmed, and only after the core accepted the date.
    last_date_text = DateBx->text().trimmed();
    accept();
}

void TFratedets::CalBtnClick() {
    Date d;
    // An empty or unparsable date opens the calendar on today.
    if (!parse_user_date(DateBx->text().trimmed(), d)) d = today();
    // A cancelled calendar leaves the box as typed.
    if (ask_date(QStringLiteral("Rate date"), d)) DateBx->setText(format_date(d));
}

TFratedets* rate_details_dialog(Core& core) {
    // The constructor stores itself in Fratedets, so the pointer returned by new need not be kept.
    if (!Fratedets) new TFratedets;  // made at start-up in the program; here for callers without it
    Fratedets->attach_core(&core);
    return Fratedets;
}

Date rate_entry(Core& core, const QString& ccy) { return rate_details_dialog(core)->enter_rate(ccy); }

}  // namespace mintor::forms
