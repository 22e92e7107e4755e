/*
 * Paints, sizes, places and times the small always-on-top notice window; when the single-shot
 * timer runs out, it hands over to flash_timer_tick in qwellib.
 */
#include "forms/tools/flash.h"

#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <algorithm>

#include "forms/common/placement.h"
#include "forms/common/uitext.h"
#include "qwellib/dialogs.h"

namespace mintor::forms {

TFFlash* FFlash = nullptr;

namespace {
constexpr int kLabelLeft = 10;
constexpr int kLabelTop = 3;
}  // namespace

TFFlash::TFFlash(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus) {
    setObjectName(QStringLiteral("FFlash"));
    // Showing the window does not take the focus from the window being typed in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(120, 20);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Box);
    Panel1->setAutoFillBackground(true);
    Label1 = new QLabel(Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(kLabelLeft, kLabelTop);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, [] { qwel::flash_timer_tick(); });
    if (!FFlash) FFlash = this;
}

TFFlash::~TFFlash() {
    if (FFlash == this) FFlash = nullptr;
}

void TFFlash::show_text(const QString& text, bool place) {
    Label1->setText(display_text(text));
    Label1->adjustSize();
    if (!place) return;
    paint_background(Panel1, qwel::flash_colour());
    // A window shown afresh starts 120 pixels wide and grows only as far as its text needs.
    if (!isVisible()) resize(120, height());
    // a notice at the pointer, whatever the windows do
    place_near_pointer(this);
    show();
    raise();
    int w = width();
    // The window leaves 20 pixels of room right of the text. Its height fits the label with equal
    // margins above and below, with a minimum of 20: a 14-pixel label gives 2*3+14 = 20.
    if (w < Label1->x() + Label1->width() + 20) w = Label1->x() + Label1->width() + 20;
    int h = std::max(20, 2 * Label1->y() + Label1->height());
    resize(w, h);
    Panel1->setGeometry(0, 0, w, h);
    // grown to the right or down: keep it on the screen
    move(keep_on_screen(pos(), size(), screen_area()));
}

void TFFlash::hide_window() {
    // The timer is stopped so that a pending tick does not fire for a hidden window.
    Timer1->stop();
    hide();
}

void TFFlash::start_timer(int ms) { Timer1->start(ms); }
void TFFlash::stop_timer() { Timer1->stop(); }
bool TFFlash::timer_running() const { return Timer1->isActive(); }

}  // namespace mintor::forms
