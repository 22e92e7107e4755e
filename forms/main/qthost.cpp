/*
 * Runs the program's dialogs in Qt. Message boxes go through run_box, which places each box near
 * the pointer and remembers where it was left. Choices, text, dates, folders and the flash window
 * use the program's own forms, each made on first use. The host installs itself when built and
 * keeps the host it replaced; when destroyed, it puts that host back only if it is still the
 * installed one. A stop either ends the process at once or queues a close of the main form and an
 * end of the event loop.
 */
#include "forms/main/qthost.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QMessageBox>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

#include "forms/tools/cal.h"
#include "forms/tools/choice.h"
#include "forms/tools/flash.h"
#include "forms/tools/inpstr.h"
#include "forms/common/placement.h"
#include "forms/tools/selfldr2.h"
#include "forms/common/uitext.h"

namespace mintor::forms {

namespace {

// A message box that places itself once Qt has sized it.
class PlacedBox : public QMessageBox {
public:
    // The screen point the box is placed around; run_box sets it before exec.
    QPoint want;
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* e) override {
        QMessageBox::showEvent(e);
        // Placement follows the base showEvent so that frameGeometry already has the box's final
        // size.
        move_placed(this, dialog_position(frameGeometry().size(), want));
    }
};

template <class T>
T* form(T*& global) {
    // The result of new is not kept: the form is expected to set the global itself, and the global
    // is what gets returned.
    if (!global) new T;  // the form registers itself
    return global;
}

}  // namespace

QtDialogHost::QtDialogHost() { previous_ = qwel::install_dialog_host(this); }

QtDialogHost::~QtDialogHost() {
    if (qwel::dialog_host() == this) qwel::install_dialog_host(previous_);
}

int QtDialogHost::run_box(int icon, const QString& caption, const QString& text, int buttons, int escape) {
    PlacedBox box(static_cast<QMessageBox::Icon>(icon), caption, display_text(text),
                  static_cast<QMessageBox::StandardButtons>(buttons));
    box.setObjectName(QStringLiteral("MsgBox"));
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    if (escape) box.setEscapeButton(static_cast<QMessageBox::StandardButton>(escape));
    const QPoint pointer = QCursor::pos();
    // The box returns to where the last one was left only when the pointer has not moved since
    // that box closed; otherwise it opens at the pointer.
    box.want = have_memory_ && pointer == box_pointer_ ? box_pos_ : pointer;
    // While the busy cursor shows, an arrow cursor is pushed for the box and popped after it, so
    // the wait cursor comes back.
    if (busy_shown_) QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int r = box.exec();
    if (busy_shown_) QApplication::restoreOverrideCursor();
    box_pos_ = box.pos();
    box_pointer_ = QCursor::pos();
    have_memory_ = true;
    return r;
}

void QtDialogHost::message(const QString& caption, const QString& text) {
    run_box(QMessageBox::Information, caption, text, QMessageBox::Ok, QMessageBox::Ok);
}

char QtDialogHost::ask_ync(const QString& caption, const QString& text) {
    const int r = run_box(QMessageBox::Question, caption, text,
                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel);
    switch (r) {
        case QMessageBox::Yes: return 'Y';
        case QMessageBox::No: return 'N';
        case QMessageBox::Cancel: return 'C';
        // Any button value other than the three gives ' '.
        default: return ' ';
    }
}

bool QtDialogHost::ask_yes(const QString& caption, const QString& text) {
    return run_box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

int QtDialogHost::ask_choice(const QString& prompt, const QString& first, const QString& second) {
    return form(FChoice)->ask(prompt, first, second);
}

bool QtDialogHost::ask_text(const QString& title, const QString& prompt, QString& value, int max_length,
                            qwel::InputKind kind) {
    return form(FInpstr)->ask(title, prompt, value, max_length, kind == qwel::InputKind::Password);
}

bool QtDialogHost::ask_date(const QString& caption, qwel::Date& date) { return form(FCal)->ask_date(caption, date); }

bool QtDialogHost::pick_folder(const QString& title, QString& folder) {
    return form(FSelfldr2)->pick(title, folder);
}

void QtDialogHost::flash_show(const QString& text, bool place) { form(FFlash)->show_text(text, place); }

void QtDialogHost::flash_hide() {
    if (FFlash) FFlash->hide_window();
}

void QtDialogHost::flash_start_timer(int ms) { form(FFlash)->start_timer(ms); }

void QtDialogHost::flash_stop_timer() {
    if (FFlash) FFlash->stop_timer();
}

void QtDialogHost::flash_reset() {
    // A new flash form is made only if FFlash is null again after the delete.
    delete FFlash;
    form(FFlash);
}

void QtDialogHost::set_busy_cursor(bool busy) {
    // Asking for the state already shown does nothing, so the wait cursor is pushed once; going
    // idle pops every override cursor, including any pushed elsewhere.
    if (busy == busy_shown_) return;
    busy_shown_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

void QtDialogHost::process_events() { QApplication::processEvents(); }

void QtDialogHost::stop_application(qwel::StopKind kind, int exit_code) {
    exit_code_ = exit_code;
    if (kind == qwel::StopKind::Immediate) {
        // Flushes C stdio, then _exit skips destructors, Qt cleanup and the settings save.
        std::fflush(nullptr);
        ::_exit(exit_code);
    }
    // Only the first deferred stop queues the close; later calls only overwrite exit_code_, while
    // the queued exit keeps the code it captured.
    if (stop_requested_) return;
    stop_requested_ = true;
    // The main form closes (closing the ledger and saving the settings) once the handler
    // that asked has returned; the event loop then ends with the exit code.
    QTimer::singleShot(0, qApp, [code = exit_code] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("FCtrl") && w->isVisible()) w->close();
        QCoreApplication::exit(code);
    });
}

}  // namespace mintor::forms
