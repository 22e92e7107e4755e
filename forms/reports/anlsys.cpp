/*
 * Builds the small date dialog that opens the monthly analysis and links it to the rest of the
 * program. The constructor lays out the read-only earliest date, the end-date edit with its
 * calendar button and OK/Cancel. It also makes this dialog the global Fanlsys and sets the
 * main_hooks().analysis hook that shows it near the pointer; the destructor undoes both. Each time
 * the dialog is shown it refills both dates from the core. OK closes it, reads the end date, sets
 * the balance currency to the base currency and passes the date to FMonthly.
 */
#include "forms/reports/anlsys.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "forms/common/dialog_buttons.h"
#include "forms/common/mydbgridb.h"
#include "forms/common/named_widget.h"
#include "forms/common/window_life.h"
#include "forms/main/fcore.h"
#include "forms/main/mainhooks.h"
#include "forms/common/placement.h"
#include "forms/reports/monthly.h"
#include "forms/tools/cal.h"
#include "qwellib/dialogs.h"

namespace mintor::forms {

using namespace qwel;

TFanlsys* Fanlsys = nullptr;

TFanlsys::TFanlsys(QWidget* parent) : QDialog(parent) {
    // The hook set below captures nothing and reaches the dialog only through this global.
    Fanlsys = this;
    setObjectName(QStringLiteral("Fanlsys"));
    setWindowTitle(QStringLiteral("Internal accounts - Movement analysis"));

    Label1 = named_widget<QLabel>(this, "Label1", QStringLiteral("Earliest on database "));
    Edit1 = named_widget<QLineEdit>(this, "Edit1");
    Edit1->setReadOnly(true);
    Edit1->setFocusPolicy(Qt::NoFocus);
    Label2 = named_widget<QLabel>(this, "Label2", QStringLiteral("Analysis end-date "));
    Edit2 = named_widget<QLineEdit>(this, "Edit2");
    Label2->setBuddy(Edit2);
    // Both edits are made wide enough for a "0000-00-00" date plus 24 pixels for the frame and
    // margins.
    for (QLineEdit* e : {Edit1, Edit2}) e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + 24);
    PickDateBtn = named_widget<QPushButton>(this, "PickDateBtn", QStringLiteral("..."));
    PickDateBtn->setToolTip(QStringLiteral("Calendar"));
    PickDateBtn->setAutoDefault(false);
    PickDateBtn->setMaximumWidth(PickDateBtn->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);
    const DialogButtons buttons = ok_cancel_buttons(this);
    OKBtn = buttons.ok;
    CancelBtn = buttons.cancel;

    auto* grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(Edit2, 1, 1);
    grid->addWidget(PickDateBtn, 1, 2);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addSpacing(6);
    top->addWidget(buttons.box);
    tab_chain({Edit2, PickDateBtn, OKBtn, CancelBtn});

    connect(OKBtn, &QPushButton::clicked, this, &TFanlsys::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(PickDateBtn, &QPushButton::clicked, this, &TFanlsys::PickDateBtnClick);

    // The hook shows nothing while Fanlsys is null, so it does no harm if it runs after this
    // dialog has gone.
    main_hooks().analysis = [] {
        if (Fanlsys) show_near_pointer(Fanlsys);
    };
    life_ = std::make_unique<WindowLife>(this);
}

TFanlsys::~TFanlsys() {
    main_hooks().analysis = nullptr;
    // The global is cleared only while it still names this dialog.
    if (Fanlsys == this) Fanlsys = nullptr;
}

// Uses the core given to attach_core if there is one, and the application's core otherwise.
Core* TFanlsys::core() const { return core_ ? core_ : app_core(); }

void TFanlsys::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Both dates are refilled on every show, so Edit2 starts at the run's To date each time.
    // Without a core, the edits keep whatever text they had.
    if (Core* c = core()) {
        Edit1->setText(format_date(c->params.start_date));
        Edit2->setText(format_date(c->run.to));
    }
    Edit2->setFocus();
    Edit2->selectAll();
}

void TFanlsys::PickDateBtnClick() {
    if (FCal) FCal->pick_plain_date_into_edit(Edit2);
}

void TFanlsys::OKBtnClick() {
    // The dialog is closed before the date is read, so an unparsable date ends the action without
    // bringing the dialog back.
    accept();
    Date end;
    if (!parse_user_date_msg(Edit2->text().trimmed(), end)) return;
    Core* c = core();
    if (!c) return;
    // The analysis always opens with balances in the base currency, whatever currency was in use
    // before.
    c->run.bals_ccy = c->run.base_ccy;
    // If the analysis window does not exist, OK only closes the dialog.
    if (FMonthly) FMonthly->show_analysis(end);
}

}  // namespace mintor::forms
