/*
 * Keeps the program-wide TFCore pointer and builds the core form around its ledger core. The
 * constructor registers the first instance as FCore, installs auto-rebalance and reads the ini
 * only when asked. simclick_after_show remembers a form and starts a 300 ms single-shot timer,
 * whose tick clicks just below that form's bottom-right corner if the form still exists and is
 * visible.
 */
#include "forms/main/fcore.h"

#include <QTimer>
#include <QWidget>

#include "core/balances/auto_rebalance.h"
#include "core/db/config.h"
#include "forms/main/simclick.h"

namespace mintor::forms {

TFCore* FCore = nullptr;

Core* app_core() { return FCore ? &FCore->core : nullptr; }

TFCore::TFCore(const QString& program_folder, bool read_ini, QObject* parent)
    : QObject(parent), core(program_folder) {
    setObjectName(QStringLiteral("FCore"));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, &TFCore::Timer1Timer);
    // Only the first TFCore becomes FCore; later ones, as in tests, leave it as it is.
    if (!FCore) FCore = this;
    install_auto_rebalance(core);
    if (read_ini) read_program_ini(core);
}

TFCore::~TFCore() {
    if (FCore == this) FCore = nullptr;
}

void TFCore::simclick_after_show(QWidget* form) {
    if (!simclick_on || !form) return;
    simclick_form_ = form;
    Timer1->start();
}

void TFCore::Timer1Timer() {
    Timer1->stop();
    QWidget* f = simclick_form_.data();
    if (!f || !f->isVisible()) return;
    const QRect g = f->frameGeometry();
    // A frame at left 100, top 50, size 400 by 300 gives a click at (498, 372).
    simclick_at(QPoint(g.left() + g.width() - 2, g.top() + g.height() + 22));
}

}  // namespace mintor::forms
