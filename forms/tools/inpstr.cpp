/*
 * Builds and runs a modal, frameless text-entry dialog. Two fixed-width sky-blue edge panels sit
 * around a middle panel holding a title, an optional prompt, an edit box with a calendar-button
 * panel at its left, and OK/Cancel. ask calls prepare to fill the labels, size the dialog to the
 * value and the labels, and place it near the mouse cursor. It then runs exec and copies the edit
 * text back only on OK. showEvent widens the dialog once more after it appears if a label still
 * does not fit. The first instance constructed is kept in the global FInpstr until it is
 * destroyed.
 */
#include "forms/tools/inpstr.h"

#include <QDialogButtonBox>
#include <QCursor>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "forms/common/dialog_buttons.h"
#include "forms/common/named_widget.h"
#include "forms/tools/cal.h"
#include "forms/common/placement.h"
#include "forms/common/uitext.h"
#include "qwellib/text.h"

namespace mintor::forms {

// Set by the constructor only while empty, so later instances never replace the first; the
// destructor clears it only when it points at the object being destroyed.
TFinpstr* FInpstr = nullptr;

namespace {
constexpr int kEdgeWidth = 8;
constexpr int kMargin = 8;
constexpr int kDesignWidth = 360;
constexpr int kMaxTextWidth = 572;
// Stands for "no limit": it is QLineEdit's default maximum length, and ask restores it after every
// call so a caller's limit never carries over to the next call.
constexpr int kNoLimit = 32767;

QFrame* panel(QWidget* parent, const char* name) {
    auto* p = new QFrame(parent);
    p->setObjectName(QString::fromLatin1(name));
    paint_background(p, kSkyBlue);
    return p;
}
}  // namespace

TFinpstr::TFinpstr(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("FInpstr"));
    setModal(true);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    LeftPnl = panel(this, "LeftPnl");
    LeftPnl->setFixedWidth(kEdgeWidth);
    RightPnl = panel(this, "RightPnl");
    RightPnl->setFixedWidth(kEdgeWidth);
    MidPnl = panel(this, "MidPnl");
    MidPnl->setFrameShape(QFrame::StyledPanel);
    outer->addWidget(LeftPnl);
    outer->addWidget(MidPnl, 1);
    outer->addWidget(RightPnl);

    auto* v = new QVBoxLayout(MidPnl);
    v->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    TitleLbl = named_widget<QLabel>(MidPnl, "TitleLbl");
    QFont f = TitleLbl->font();
    f.setPointSize(10);
    TitleLbl->setFont(f);
    PromptLbl = named_widget<QLabel>(MidPnl, "PromptLbl");
    f.setPointSize(12);
    PromptLbl->setFont(f);
    v->addWidget(TitleLbl);
    v->addWidget(PromptLbl);

    auto* row = new QHBoxLayout;
    CalPnl = panel(MidPnl, "CalPnl");
    auto* cl = new QHBoxLayout(CalPnl);
    cl->setContentsMargins(0, 0, 0, 0);
    CalBtn = named_widget<QPushButton>(CalPnl, "CalBtn", QStringLiteral("..."));
    CalBtn->setToolTip(QStringLiteral("Calendar"));
    CalBtn->setAutoDefault(false);
    CalBtn->setFixedWidth(28);
    cl->addWidget(CalBtn);
    Edit1 = named_widget<QLineEdit>(MidPnl, "Edit1");
    row->addWidget(CalPnl);
    row->addWidget(Edit1, 1);
    v->addLayout(row);

    const DialogButtons buttons = ok_cancel_buttons(MidPnl);
    OKBtn = buttons.ok;
    CancelBtn = buttons.cancel;
    v->addWidget(buttons.box);

    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(CalBtn, &QPushButton::clicked, this, &TFinpstr::CalBtnClick);

    // The width starts at the design width and the height at what the layout needs; that width is
    // stored as the narrowest prepare will ever make the dialog.
    resize(kDesignWidth, sizeHint().height());
    design_width_ = width();
    if (!FInpstr) FInpstr = this;
}

TFinpstr::~TFinpstr() {
    if (FInpstr == this) FInpstr = nullptr;
}

void TFinpstr::prepare(const QString& title, const QString& prompt, const QString& value, int max_length) {
    TitleLbl->setText(qwel::double_ampersands(title));
    PromptLbl->setText(qwel::double_ampersands(prompt));
    PromptLbl->setVisible(!prompt.isEmpty());
    // A zero or negative max_length means no limit.
    Edit1->setMaxLength(max_length > 0 ? max_length : kNoLimit);

    // as wide as the value (up to a limit), never narrower than designed
    const int text_w = QFontMetrics(Edit1->font()).horizontalAdvance(value);
    // Text width is capped at 572, then both 8 px edge panels and 20 px of slack are added: a 600
    // px value gives 572+8+8+20 = 608. The design width is the lower bound.
    int w = std::min(text_w, kMaxTextWidth) + LeftPnl->width() + RightPnl->width() + 20;
    w = std::max(w, design_width_);
    const int label_left = kEdgeWidth + kMargin;
    for (QLabel* l : {TitleLbl, PromptLbl}) {
        // The title always counts; the prompt counts only when it was made visible above, i.e.
        // when it is non-empty.
        if (!l->isVisibleTo(this) && l == PromptLbl) continue;
        // A label needs its hint width plus the 16 px edge-and-margin on both sides plus 4: a 300
        // px title needs 300+32+4 = 336.
        const int need = l->sizeHint().width() + 2 * label_left + 4;
        if (need > w) w = need;
    }
    Edit1->setText(value);
    // Selecting everything means the first keystroke replaces the offered value.
    Edit1->selectAll();
    Edit1->setFocus();

    // the calendar button only for a text that starts with a date
    QString head = value.left(10);
    qwel::Date d;
    // The size check comes first, so a value shorter than 10 characters never shows the button.
    CalPnl->setVisible(value.size() >= 10 && qwel::parse_date(head, d));

    // Activating the layout now makes minimumSizeHint reflect the new label texts and the calendar
    // panel just shown or hidden before the height is taken.
    layout()->activate();
    resize(w, minimumSizeHint().height());

    const QPoint p = QCursor::pos();
    const QRect scr = screen_area();
    // Top-left starts at the cursor and is pulled up or left so the dialog ends on screen. For
    // example, cursor y 1000, screen bottom 1079 and height 150 give min(1000, 930) = 930. The max
    // with the screen's left and top below wins when the dialog is larger than the screen.
    int top = std::min(p.y(), scr.bottom() + 1 - height());
    int left = std::min(p.x(), scr.right() + 1 - width());
    move_placed(this, dialog_position(size(), QPoint(std::max(left, scr.left()), std::max(top, scr.top()))));
}

void TFinpstr::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    const int label_left = kEdgeWidth + kMargin;
    int wider = TitleLbl->sizeHint().width();
    if (PromptLbl->isVisible()) wider = std::max(wider, PromptLbl->sizeHint().width());
    // Once shown, label sizes are final; if the width is below the widest visible label plus 16,
    // the dialog grows to that plus 20.
    if (width() < wider + label_left) resize(wider + label_left + 20, height());
}

bool TFinpstr::ask(const QString& title, const QString& prompt, QString& value, int max_length, bool hidden) {
    // A hidden entry starts empty, so the caller's current secret is never displayed or
    // preselected.
    prepare(title, prompt, hidden ? QString() : value, max_length);
    Edit1->setEchoMode(hidden ? QLineEdit::Password : QLineEdit::Normal);
    const bool ok = exec() == QDialog::Accepted;
    // Echo mode and length limit go back to their defaults so the next ask starts plain and
    // unlimited.
    Edit1->setEchoMode(QLineEdit::Normal);
    Edit1->setMaxLength(kNoLimit);
    // On Cancel the caller's value is left untouched.
    if (ok) value = Edit1->text();
    return ok;
}

void TFinpstr::CalBtnClick() {
    // Nothing happens when FCal is null.
    if (FCal) FCal->pick_date_into_edit(Edit1);
}

}  // namespace mintor::forms
