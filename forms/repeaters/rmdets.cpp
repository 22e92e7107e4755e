/*
 * Builds the new-reminder dialog: new_reminder resets the fields, runs the dialog modally and
 * returns id_, which OKBtnClick sets only after insert_reminder has succeeded and been committed.
 * The target-date box opens the calendar through the event filter on a mouse release or F4, and
 * mode_changed greys the days box when "on date" is chosen. The first dialog made registers in
 * FRmDets, and the free new_reminder(core) makes it once and reuses it, attaching the given core
 * each time.
 */
#include "forms/repeaters/rmdets.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/db/transactions.h"
#include "core/repeaters/reminders.h"
#include "forms/common/dialog_buttons.h"
#include "forms/common/byte_limit.h"
#include "forms/common/mydbgridb.h"
#include "forms/common/named_widget.h"
#include "forms/common/placement.h"
#include "forms/main/fcore.h"
#include "qwellib/amounts.h"
#include "qwellib/dates.h"
#include "qwellib/dialogs.h"

namespace mintor::forms {

// The registered dialog: set by the first one constructed, cleared only by that one's destructor.
TFRmDets* FRmDets = nullptr;

TFRmDets::TFRmDets(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FRmDets"));
    setWindowTitle(QStringLiteral("New Reminder"));

    auto* top = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    TgDateBx = named_widget<QLineEdit>(this, "TgDateBx");
    TgDateBx->setPlaceholderText(QStringLiteral("yyyy-mm-dd"));
    TgDateBx->setToolTip(QStringLiteral("Click (or F4) for the calendar"));
    // Wide enough for a formatted date plus 24 pixels of room.
    TgDateBx->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + 24);
    TgDateBx->installEventFilter(this);
    form->addRow(QStringLiteral("Target date"), TgDateBx);

    auto* when = new QHBoxLayout;
    OnDateRB = named_widget<QRadioButton>(this, "OnDateRB", QStringLiteral("on date"));
    // The days box starts at 31, and new_reminder puts that value back on each run.
    DaysBx = named_widget<QLineEdit>(this, "DaysBx", QStringLiteral("31"));
    DaysBx->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
    DaysBx->setAlignment(Qt::AlignRight);
    DaysRB = named_widget<QRadioButton>(this, "DaysRB", QStringLiteral("days before"));
    DaysRB->setChecked(true);
    when->addWidget(OnDateRB);
    when->addSpacing(16);
    when->addWidget(DaysBx);
    when->addWidget(DaysRB);
    when->addStretch();
    form->addRow(QStringLiteral("Remind"), when);

    TextBx = named_widget<QLineEdit>(this, "TextBx");
    TextBx->setMinimumWidth(320);
    limit_bytes(TextBx, kReminderTextBytes);
    form->addRow(QStringLiteral("Reminder text"), TextBx);
    top->addLayout(form);

    const DialogButtons buttons = ok_cancel_buttons(this);
    OKBtn = buttons.ok;
    CancelBtn = buttons.cancel;
    // OK is not the default button, so Enter in a field does not press it through QDialog's
    // default-button handling.
    OKBtn->setDefault(false);
    OKBtn->setAutoDefault(false);
    top->addWidget(buttons.box);

    tab_chain({TgDateBx, OnDateRB, DaysRB, DaysBx, TextBx, OKBtn, CancelBtn});

    connect(OKBtn, &QPushButton::clicked, this, &TFRmDets::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(OnDateRB, &QRadioButton::toggled, this, &TFRmDets::mode_changed);
    connect(DaysRB, &QRadioButton::toggled, this, &TFRmDets::mode_changed);

    if (!FRmDets) FRmDets = this;
}

TFRmDets::~TFRmDets() {
    if (FRmDets == this) FRmDets = nullptr;
}

// Falls back to the application core when none was attached.
Core* TFRmDets::core() const { return core_ ? core_ : app_core(); }

void TFRmDets::mode_changed() {
    const bool days = DaysRB->isChecked();
    DaysBx->setEnabled(days);  // a disabled box is drawn greyed by the style
}

void TFRmDets::TgDateBxClick() {
    qwel::Date d;
    // Text that does not parse, empty text included, starts the calendar on today; the box is
    // rewritten only when the calendar is confirmed with a valid date.
    if (!qwel::parse_user_date(TgDateBx->text().trimmed(), d)) d = qwel::today();
    if (qwel::ask_date(QStringLiteral("Target date"), d) && qwel::is_valid_date(d)) TgDateBx->setText(qwel::format_date(d));
}

int TFRmDets::new_reminder() {
    // id_ is cleared first so a cancelled run returns 0.
    id_ = 0;
    TgDateBx->clear();
    TextBx->clear();
    DaysBx->setText(QStringLiteral("31"));
    DaysRB->setChecked(true);
    mode_changed();
    // The zero-delay timer runs after the dialog is shown, so its focus setting wins over the
    // first widget in the tab chain.
    QTimer::singleShot(0, CancelBtn, [this] { CancelBtn->setFocus(); });
    show_modal_near_pointer(this);
    return id_;
}

void TFRmDets::OKBtnClick() {
    Core* c = core();
    if (!c) return;
    qwel::Date target;
    // the validating parse: an impossible or empty date is refused with its text
    if (!qwel::parse_user_date_msg(TgDateBx->text().trimmed(), target)) {
        TgDateBx->setFocus();
        return;
    }
    // With "on date" ticked, days stays 0 and the reminder is stored 0 days before the target.
    int days = 0;
    if (DaysRB->isChecked()) {
        if (!qwel::parse_int_msg(DaysBx->text().trimmed(), days)) {
            // An empty box gets its own message here before the focus goes back to it.
            if (DaysBx->text().trimmed().isEmpty()) qwel::show_msg(QStringLiteral("Invalid integer \"\""));
            DaysBx->setFocus();
            return;
        }
    }
    const int id = insert_reminder(*c, 0, TextBx->text(), target, days);
    // A failed insert leaves the dialog open and id_ at 0.
    if (id <= 0) return;
    commit_work(*c);
    id_ = id;
    accept();
}

bool TFRmDets::eventFilter(QObject* o, QEvent* e) {
    if (o == TgDateBx) {
        // Acting on the release and returning true consumes the event, so the line edit does not
        // handle it as well.
        if (e->type() == QEvent::MouseButtonRelease) {
            TgDateBxClick();
            return true;
        }
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F4) {
            TgDateBxClick();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

int new_reminder(Core& core) {
    // The constructor registers itself in FRmDets, so the new dialog needs no variable here.
    if (!FRmDets) new TFRmDets;
    FRmDets->attach_core(&core);
    return FRmDets->new_reminder();
}

}  // namespace mintor::forms
