/*
 * Implements the form-test helpers. on_next_modal polls every 10 ms for the application's active
 * modal widget, runs the callback once it is visible, and fails the test after 15 seconds. It must
 * be armed before the call that opens the dialog, because that call blocks in the dialog's own
 * event loop, where the timer keeps firing. The list helpers read a view's model by row and
 * column, and FormsTest gives each test its own temporary folder with FORMS.INI opened in it.
 */
#include "tests/forms/forms_support.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QEventLoop>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "forms/common/mydbgridb.h"

namespace forms_testing {

// The timer has no parent and frees itself through deleteLater from inside its own timeout. The
// elapsed clock is shared so that the lambda's copy keeps it alive. Stopping the timer before act
// runs means act runs only once, even when act spins the event loop itself.
void on_next_modal(std::function<void(QWidget*)> act) {
    auto* timer = new QTimer;
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, started, act = std::move(act)] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w->isVisible()) {
            timer->stop();
            timer->deleteLater();
            act(w);
        } else if (started->elapsed() > 15000) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no modal dialog showed";
        }
    });
    timer->start();
}

void click(QWidget* w, const char* name) {
    auto* b = w->findChild<QAbstractButton*>(QString::fromLatin1(name));
    ASSERT_NE(b, nullptr) << name;
    b->click();
}

QStringList column_texts(const QAbstractItemView* view, int column) {
    QStringList out;
    const QAbstractItemModel* m = view->model();
    // A view without a model gives an empty list rather than a null dereference.
    for (int r = 0; m && r < m->rowCount(); ++r) out << m->index(r, column).data().toString();
    return out;
}

int row_with_text(const QAbstractItemView* view, const QString& text, int column) {
    // indexOf gives the first matching row, or -1 when there is none. The cast narrows qsizetype
    // to int.
    return int(column_texts(view, column).indexOf(text));
}

void stand_on_text(QAbstractItemView* view, const QString& text, int column) {
    const int row = row_with_text(view, text, column);
    ASSERT_GE(row, 0) << text.toStdString();
    // The current index is put on column 0 of the found row, whichever column was matched.
    view->setCurrentIndex(view->model()->index(row, 0));
}

QString current_text(const QAbstractItemView* view, int column) {
    const QModelIndex i = view->currentIndex();
    // Reads the current row's cell in the asked column, so the column of the current index itself
    // does not matter. With no current row the result is an empty QString.
    return i.isValid() ? view->model()->index(i.row(), column).data().toString() : QString();
}

void let_windows_follow() {
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    // Runs a local event loop for 20 ms so that queued signals and timers get delivered before the
    // test reads the windows.
    loop.exec();
}

void FormsTest::SetUp() {
    ASSERT_TRUE(dir_.isValid());
    // The trailing slash lets callers append file names directly, as with "FORMS.INI".
    folder = dir_.path() + QStringLiteral("/");
    mintor::forms::open_forms_ini(folder + QStringLiteral("FORMS.INI"));
}

void FormsTest::TearDown() { mintor::forms::close_forms_ini(); }

}  // namespace forms_testing
