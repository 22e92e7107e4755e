/*
 * Runs the modal currency details dialog, and one instance is reused for each call. ccy_details
 * gets that instance through ccy_details_dialog, which creates it if needed and attaches the core.
 * Then edit_ccy resets the fields for mode 'N' or 'E', shows the dialog and waits. OKBtnClick
 * inserts or updates the currency through the core. Only when that succeeds does it select the
 * currency, commit and accept, so edit_ccy returns true only after a save.
 */
#include "forms/currencies/ccydets.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/db/dbstatus.h"
#include "core/db/transactions.h"
#include "core/store/currencies.h"
#include "forms/common/dialog_buttons.h"
#include "forms/common/byte_limit.h"
#include "forms/common/mydbgridb.h"
#include "forms/common/named_widget.h"
#include "forms/common/placement.h"
#include "forms/common/window_life.h"
#include "forms/main/fcore.h"

namespace mintor::forms {

// Only the first dialog constructed sets this, and only that dialog's destructor clears it, so a
// later instance never takes it over.
TFccydets* Fccydets = nullptr;

TFccydets::TFccydets(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Fccydets"));
    setWindowTitle(QStringLiteral("Currency details"));

    CodeBx = named_widget<QLineEdit>(this, "CodeBx");
    CodeBx->setToolTip(QStringLiteral("Three letters, eg GBP, EUR, USD"));
    limit_bytes(CodeBx, 3);
    // The box is as wide as four W's plus 16 pixels, enough for a three-letter code without
    // scrolling.
    CodeBx->setMaximumWidth(CodeBx->fontMetrics().horizontalAdvance(QStringLiteral("WWWW")) + 16);
    // codes are kept in capitals: shown so as they are typed
    connect(CodeBx, &QLineEdit::textEdited, this, [this](const QString& t) {
        // setText moves the cursor to the end, so restoring the old position stops a letter typed
        // inside the code from sending the cursor away.
        const int pos = CodeBx->cursorPosition();
        CodeBx->setText(t.toUpper());
        CodeBx->setCursorPosition(pos);
    });
    NameBx = named_widget<QLineEdit>(this, "NameBx");
    limit_bytes(NameBx, kCcyNameBytes);
    NameBx->setMinimumWidth(NameBx->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 16);
    BaseLbl = named_widget<QLabel>(this, "BaseLbl");
    QFont bold = BaseLbl->font();
    bold.setBold(true);
    BaseLbl->setFont(bold);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Currency code "), CodeBx);
    form->addRow(QStringLiteral("Name "), NameBx);

    const DialogButtons buttons = ok_cancel_buttons(this);
    OKBtn = buttons.ok;
    CancelBtn = buttons.cancel;

    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addWidget(BaseLbl);
    top->addStretch();
    top->addWidget(buttons.box);

    tab_chain({CodeBx, NameBx, OKBtn, CancelBtn});

    connect(OKBtn, &QPushButton::clicked, this, &TFccydets::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    life_ = std::make_unique<WindowLife>(this, false);
    if (!Fccydets) Fccydets = this;
}

TFccydets::~TFccydets() {
    if (Fccydets == this) Fccydets = nullptr;
}

Core* TFccydets::core() const { return core_ ? core_ : app_core(); }

bool TFccydets::edit_ccy(QChar mode, const QString& code) {
    Core* c = core();
    if (!c) return false;
    // Any mode other than 'E' counts as 'N', so a lowercase 'e' opens an empty new-currency form.
    mode_ = mode == QLatin1Char('E') ? QLatin1Char('E') : QLatin1Char('N');
    if (mode_ == QLatin1Char('E')) {
        QString name;
        // A code the core cannot read ends the call with false before anything is shown.
        if (!read_ccy(*c, code, name)) return false;
        CodeBx->setText(code);
        NameBx->setText(name);
        // The notice shows in 'E' only for the base currency, and in 'N' only while the ledger has
        // none. The text and visibility are set on each call because the dialog is reused.
        BaseLbl->setText(QStringLiteral("This currency is the Base Currency"));
        BaseLbl->setVisible(code == c->run.base_ccy);
        NameBx->setFocus();
    } else {
        CodeBx->clear();
        NameBx->clear();
        BaseLbl->setText(QStringLiteral("This currency will be the Base Currency"));
        BaseLbl->setVisible(c->run.base_ccy.isEmpty());
        CodeBx->setFocus();
    }
    // the code is the currency's key, which its accounts, transactions and rates hold
    CodeBx->setReadOnly(mode_ == QLatin1Char('E'));
    // Both policies are set on each call, since the reused dialog may have run in the other mode
    // last. NoFocus keeps Tab off the read-only code.
    CodeBx->setFocusPolicy(mode_ == QLatin1Char('E') ? Qt::NoFocus : Qt::StrongFocus);
    adjustSize();
    // Only OKBtnClick accepts, and only after a save, so Cancel or closing the window gives false.
    return show_modal_near_pointer(this) == QDialog::Accepted;
}

void TFccydets::OKBtnClick() {
    Core* c = core();
    if (!c) return;
    const QString code = ccy_code(CodeBx->text());
    const QString name = NameBx->text().trimmed();
    const bool saved = mode_ == QLatin1Char('N') ? insert_ccy(*c, code, name) : update_ccy(*c, code, name);
    // Focus goes back to the field the user can change: the code for a new currency, the name for
    // an edit.
    if (!saved) {
        (mode_ == QLatin1Char('N') ? CodeBx : NameBx)->setFocus();
        return;  // refused (and said why): the dialog stays open with its inputs
    }
    // commit_work comes last, so the commit covers the insert or update and anything
    // check_base_ccy writes.
    c->run.bals_ccy = code;
    check_base_ccy(*c);
    commit_work(*c);
    accept();
}

TFccydets* ccy_details_dialog(Core& core) {
    // The constructor stores itself in Fccydets, so the pointer returned by new need not be kept.
    if (!Fccydets) new TFccydets;  // made at start-up in the program; here for callers without it
    Fccydets->attach_core(&core);
    return Fccydets;
}

bool ccy_details(Core& core, QChar mode, const QString& code) { return ccy_details_dialog(core)->edit_ccy(mode, code); }

}  // namespace mintor::forms
