/*
 * Runs the dialog that edits one reconciled balance, a type Z transaction: load reads the
 * transaction and its account into the labels and boxes, and Save hands the edited date and amount
 * to the core and commits. The constructor also installs the main reconciliation hooks, which
 * reach the core through the registered form or the program's core.
 */
#include "forms/balances/recbal.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/balances/reconcile.h"
#include "core/db/transactions.h"
#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "core/store/txnrows.h"
#include "forms/common/dialog_buttons.h"
#include "forms/common/mydbgridb.h"
#include "forms/common/named_widget.h"
#include "forms/common/placement.h"
#include "forms/common/window_life.h"
#include "forms/main/fcore.h"
#include "forms/main/mainhooks.h"
#include "qwellib/amounts.h"
#include "qwellib/dialogs.h"

namespace mintor::forms {

using namespace qwel;

// Holds the first form built; later instances leave it alone, and only that first form clears the
// hooks when destroyed.
Tfrecbal* Frecbal = nullptr;

namespace {

// Hooks prefer the registered form's core, which may be an attached one, and fall back to the
// program's core when no form is registered.
Core* hook_core() { return Frecbal ? Frecbal->core() : app_core(); }

}  // namespace

Tfrecbal::Tfrecbal(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Frecbal"));
    setWindowTitle(QStringLiteral("Reconcile account balance"));

    NameLbl = named_widget<QLabel>(this, "NameLbl");
    QFont bold = NameLbl->font();
    bold.setBold(true);
    NameLbl->setFont(bold);
    TypeLbl = named_widget<QLabel>(this, "TypeLbl");
    auto* name_row = new QHBoxLayout;
    name_row->addWidget(NameLbl);
    name_row->addWidget(TypeLbl);
    name_row->addStretch();

    CcyLbl = named_widget<QLabel>(this, "CcyLbl");
    TxnIdLbl = named_widget<QLabel>(this, "TxnIdLbl");
    auto* info_row = new QHBoxLayout;
    info_row->addWidget(CcyLbl);
    info_row->addStretch();
    info_row->addWidget(TxnIdLbl);

    Edit1 = named_widget<QLineEdit>(this, "Edit1");
    // Ten characters fit the yyyy-mm-dd form exactly.
    Edit1->setMaxLength(10);
    Edit1->setPlaceholderText(QStringLiteral("yyyy-mm-dd"));
    Edit1->setToolTip(QStringLiteral("Date of the reconciled balance (yyyy-mm-dd)"));
    PickDateBtn = named_widget<QToolButton>(this, "PickDateBtn");
    PickDateBtn->setText(QStringLiteral("..."));
    PickDateBtn->setToolTip(QStringLiteral("Calendar"));
    auto* date_row = new QHBoxLayout;
    date_row->addWidget(Edit1, 1);
    date_row->addWidget(PickDateBtn);

    Edit2 = named_widget<QLineEdit>(this, "Edit2");
    Edit2->setAlignment(Qt::AlignRight);
    Edit2->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Edit2->setToolTip(QStringLiteral("The balance the statement shows at the end of the day"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Date"), date_row);
    form->addRow(QStringLiteral("Balance"), Edit2);

    const DialogButtons buttons = ok_cancel_buttons(this, QStringLiteral("Save"), QStringLiteral("Cancel"), "SaveBtn");
    SaveBtn = buttons.ok;
    CancelBtn = buttons.cancel;

    auto* top = new QVBoxLayout(this);
    top->addLayout(name_row);
    top->addLayout(info_row);
    top->addLayout(form);
    top->addStretch();
    top->addWidget(buttons.box);
    setMinimumWidth(380);

    tab_chain({Edit1, PickDateBtn, Edit2, SaveBtn, CancelBtn});

    Timer1 = new QTimer(this);

    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(500);
    // Half a second after edit_reconciled_balance starts the timer, the date box takes focus with
    // its text selected, ready to be typed over.
    connect(Timer1, &QTimer::timeout, this, [this] {
        Edit1->setFocus();
        Edit1->selectAll();
    });

    connect(SaveBtn, &QPushButton::clicked, this, &Tfrecbal::SaveBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(PickDateBtn, &QToolButton::clicked, this, &Tfrecbal::PickDateBtnClick);

    life_ = std::make_unique<WindowLife>(this, false);
    if (!Frecbal) Frecbal = this;

    MainHooks& h = main_hooks();
    // Each instance reinstalls these hooks; they answer false, 0 or nothing when no core is found.
    h.reconcile_pstg = [](int txnid, int objid, bool flag) {
        Core* c = hook_core();
        return c && mintor::reconcile_pstg(*c, txnid, objid, flag);
    };
    h.reconcile_balance = [](int accid, Date date, qint64 balance) {
        Core* c = hook_core();
        return c ? mintor::reconcile_balance(*c, accid, date, balance) : 0;
    };
    h.set_last_reconciled = [](int accid, const QString& date) {
        if (Core* c = hook_core()) mintor::set_last_reconciled(*c, accid, date);
    };
    // False when no form is registered.
    h.edit_reconciled_balance = [](int txnid) { return Frecbal && Frecbal->edit_reconciled_balance(txnid); };
}

Tfrecbal::~Tfrecbal() {
    if (Frecbal == this) {
        Frecbal = nullptr;
        MainHooks& h = main_hooks();
        h.reconcile_pstg = nullptr;
        h.reconcile_balance = nullptr;
        h.set_last_reconciled = nullptr;
        h.edit_reconciled_balance = nullptr;
    }
}

Core* Tfrecbal::core() const { return core_ ? core_ : app_core(); }

bool Tfrecbal::load(int txnid) {
    Core* c = core();
    if (!c) return false;
    TTxn t;
    if (!read_txn_or_report(*c, txnid, t)) return false;
    // Only a type Z transaction is a reconciled balance; anything else is reported as a program
    // error.
    if (t.type != QLatin1Char('Z')) {
        program_error(QStringLiteral("Txn ") + QString::number(txnid) + QStringLiteral(" is not a reconciled balance"));
        return false;
    }
    Tacc a;
    if (!read_acc_or_report(*c, t.accid1, a)) return false;
    // txnid_ is set only after both reads succeed, so a failed load keeps the previously loaded
    // transaction for Save.
    txnid_ = txnid;
    NameLbl->setText(a.name);
    TypeLbl->setText(QStringLiteral("  ( ") + acc_type_name(a.type2) + QStringLiteral(" )"));
    CcyLbl->setText(a.ccy);
    TxnIdLbl->setText(QStringLiteral("Txn id ") + QString::number(txnid));
    Edit1->setText(format_date(t.txndate));
    Edit2->setText(format_amount(t.amt));
    return true;
}

bool Tfrecbal::edit_reconciled_balance(int txnid) {
    if (!load(txnid)) return false;
    // The width stays at the 380 minimum while the height follows the layout.
    resize(minimumWidth(), sizeHint().height());  // compact: two boxes and two buttons
    Timer1->start();
    // True only when Save accepted the dialog; Cancel or closing gives false.
    return show_modal_near_pointer(this) == QDialog::Accepted;
}

void Tfrecbal::SaveBtnClick() {
    Core* c = core();
    // A txnid_ of 0 means nothing was loaded, so Save does nothing.
    if (!c || txnid_ <= 0) return;
    Date d;
    qint64 amt = 0;
    // A date or amount that does not parse returns silently, leaving the form open with nothing
    // written.
    if (!parse_user_date(Edit1->text().trimmed(), d) || !parse_amount(Edit2->text().trimmed(), amt)) return;
    if (!mintor::edit_reconciled_balance(*c, txnid_, d, amt)) return;
    // Commits only after the core accepts the edit; a refusal leaves the dialog open and nothing
    // committed.
    commit_work(*c);
    accept();
}

void Tfrecbal::PickDateBtnClick() {
    Date d;
    // The calendar starts at the typed date, or at today when the box holds no readable date; a
    // cancelled pick leaves the text.
    if (!parse_user_date(Edit1->text().trimmed(), d)) d = today();
    if (ask_date(QStringLiteral("Reconciled balance date"), d)) Edit1->setText(format_date(d));
}

}  // namespace mintor::forms
