/*
 * Runs a modal, borderless question with two named choices and Cancel, answered by a click, by Esc
 * or by the first letter of a caption. ask calls prepare to set the texts, size the dialog and
 * place it at the pointer, then runs the dialog; choose stores the answer and ends it. Between
 * calls the dialog keeps the pointer position at the last close and the point where it last
 * opened. A repeated question asked without moving the mouse therefore opens where the previous
 * one did.
 */
#include "forms/tools/choice.h"

#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "forms/common/placement.h"
#include "forms/common/uitext.h"
#include "qwellib/text.h"

namespace mintor::forms {

TFchoice* FChoice = nullptr;

TFchoice::TFchoice(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("FChoice"));
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    paint_background(Panel1, kSilver);
    outer->addWidget(Panel1);

    auto* v = new QVBoxLayout(Panel1);
    v->setContentsMargins(12, 12, 12, 12);
    auto* top = new QHBoxLayout;
    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    Label1 = new QLabel(Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(false);
    top->addWidget(Image1, 0, Qt::AlignTop);
    top->addWidget(Label1, 1);
    v->addLayout(top);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    Button1 = new QPushButton(Panel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(Panel1);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button3 = new QPushButton(QStringLiteral("Cancel"), Panel1);
    Button3->setObjectName(QStringLiteral("Button3"));
    for (QPushButton* b : {Button1, Button2, Button3}) {
        // With auto-default off, no button becomes the default, so Enter presses none of them.
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    v->addLayout(row);

    connect(Button1, &QPushButton::clicked, this, [this] { choose(1); });
    connect(Button2, &QPushButton::clicked, this, [this] { choose(2); });
    connect(Button3, &QPushButton::clicked, this, [this] { choose(0); });
    // Only the first instance becomes the shared FChoice, and the destructor clears it only for
    // that same instance.
    if (!FChoice) FChoice = this;
}

TFchoice::~TFchoice() {
    if (FChoice == this) FChoice = nullptr;
}

void TFchoice::choose(int r) {
    result_ = r;
    // Cancel (0) ends as Rejected and either choice as Accepted; callers read which choice from
    // result_.
    done(r == 0 ? QDialog::Rejected : QDialog::Accepted);
}

int TFchoice::result_for_key(QChar key) const {
    const QChar k = key.toUpper();
    int r = -1;
    // Cancel first, then the first choice, then the second: the last match wins
    const QPushButton* order[] = {Button3, Button1, Button2};
    const int results[] = {0, 1, 2};
    for (int i = 0; i < 3; ++i) {
        // The '&' marks are removed, so "&Keep" is matched by K and not by the marker.
        const QString cap = order[i]->text().remove(QLatin1Char('&'));
        // Example: captions "Save" and "Send" with key s: Cancel fails, 1 matches, then 2 matches
        // and overwrites it, giving 2.
        if (!cap.isEmpty() && cap.at(0).toUpper() == k) r = results[i];
    }
    return r;
}

void TFchoice::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        choose(0);
        return;
    }
    const QString t = e->text();
    if (t.size() == 1 && t.at(0).isPrint() && !t.at(0).isSpace()) {
        const int r = result_for_key(t.at(0));
        // A printable key is consumed even when no caption starts with it, so a stray letter never
        // reaches QDialog's handling.
        if (r >= 0) choose(r);
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TFchoice::prepare(const QString& prompt, const QString& first, const QString& second) {
    Label1->setText(display_text(qwel::double_ampersands(prompt)));
    Button1->setText(first);
    Button2->setText(second);
    Button3->setText(QStringLiteral("Cancel"));
    // A window closed without a button keeps this 0.
    result_ = 0;
    layout()->activate();
    // The size must be final before frame_size measures it for placing.
    adjustSize();

    const QPoint pointer = QCursor::pos();
    QPoint at = pointer;
    // If the pointer has not moved since the last close, the previous opening point is used
    // instead of the pointer.
    if (have_memory_ && pointer == closed_pointer_) at = opened_at_;
    at = dialog_position(frame_size(this), at);
    opened_at_ = at;
    move_placed(this, at);
}

int TFchoice::ask(const QString& prompt, const QString& first, const QString& second) {
    prepare(prompt, first, second);
    exec();
    closed_pointer_ = QCursor::pos();
    have_memory_ = true;
    return result_;
}

}  // namespace mintor::forms
