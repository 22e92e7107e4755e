// Where windows and dialogs open (see placement.h).
#include "forms/common/placement.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace mintor::forms {

namespace {

// Set on a window once it has a position: placed by these functions or taken from FORMS.INI.
const char* const kPlaced = "mintorPlaced";

// The setting read by place_window and dialog_position; OverOrigin until set_placement changes it.
Placement mode = Placement::OverOrigin;
QPointer<QWidget> main_window;
QPointer<QWidget> main_strip;

// Only real top-level windows count: popups, tooltips, splash screens, the desktop, tool windows
// and menus are neither placed nor used as an origin.
bool is_placeable(const QWidget* w) {
    if (!w || !w->isWindow()) return false;
    const Qt::WindowType t = w->windowType();
    if (t == Qt::Popup || t == Qt::ToolTip || t == Qt::SplashScreen || t == Qt::Desktop || t == Qt::Tool) return false;
    return !qobject_cast<const QMenu*>(w);
}

// The main form's strip in global coordinates, when it is on the screen.
QRect keep_clear_rect(const QWidget* w) {
    // An empty rectangle, which centred_over takes as nothing to keep clear, when there is no main
    // form or strip, when the window being placed is the main form, or when the main form is
    // hidden or minimised.
    if (!main_window || !main_strip || w == main_window || !main_window->isVisible() || main_window->isMinimized())
        return {};
    return QRect(main_strip->mapToGlobal(QPoint(0, 0)), main_strip->size());
}

void mark_placed(QWidget* w) { w->setProperty(kPlaced, true); }

void place_over_origin(QWidget* w) {
    const QSize frame = frame_size(w);
    const QRect screen = screen_area();
    QWidget* origin = origin_window(w);
    const QRect over = origin ? origin->frameGeometry() : screen;
    w->move(centred_over(frame, over, screen, keep_clear_rect(w)));
    mark_placed(w);
}

// Places the windows that open without a position of their own.
class PlacementFilter : public QObject {
public:
    using QObject::QObject;

protected:
    // Runs on every Show event in the application; windows already carrying kPlaced are left where
    // they are, so only windows shown without a position get centred. The event is passed on
    // unchanged.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            if (w != main_window && is_placeable(w) && !w->property(kPlaced).toBool()) place_over_origin(w);
        }
        return QObject::eventFilter(o, e);
    }
};

}  // namespace

void set_placement(Placement p) { mode = p; }
Placement placement() { return mode; }

void set_main_window(QWidget* main, QWidget* keep_clear) {
    main_window = main;
    main_strip = keep_clear;
}

QRect screen_area() {
    // The screen under the mouse pointer, else the primary screen, else a fixed 1024 by 768 area
    // when Qt reports no screen.
    QScreen* s = QGuiApplication::screenAt(QCursor::pos());
    if (!s) s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

QPoint keep_on_screen(QPoint want, QSize frame, const QRect& screen) {
    int x = want.x(), y = want.y();
    // QRect::right() is left + width - 1, hence the + 1: on a screen 1920 wide, an 800-wide frame
    // wanted at x 1500 moves to x 1120. Left and top are checked last, so a frame bigger than the
    // screen sits at its left or top edge.
    if (x + frame.width() > screen.right() + 1) x = screen.right() + 1 - frame.width();
    if (y + frame.height() > screen.bottom() + 1) y = screen.bottom() + 1 - frame.height();
    if (x < screen.left()) x = screen.left();
    if (y < screen.top()) y = screen.top();
    return {x, y};
}

QSize frame_size(QWidget* w) {
    if (w->isVisible()) return w->frameGeometry().size();
    w->ensurePolished();
    if (w->layout()) w->layout()->activate();
    return w->size();
}

QWidget* origin_window(QWidget* w) {
    // Candidates in order: the active window, the active modal widget, the focused widget's
    // window, the main form; each must be visible, not minimised, placeable and not w.
    auto usable = [w](QWidget* x) { return x && x != w && x->isVisible() && !x->isMinimized() && is_placeable(x); };
    if (QWidget* a = QApplication::activeWindow(); usable(a)) return a;
    if (QWidget* m = QApplication::activeModalWidget(); usable(m)) return m;
    if (QWidget* f = QApplication::focusWidget(); f && usable(f->window())) return f->window();
    if (usable(main_window)) return main_window;
    return nullptr;
}

QPoint centred_over(QSize frame, const QRect& origin, const QRect& screen, const QRect& keep_clear) {
    const QPoint c = origin.center();
    QPoint p(c.x() - frame.width() / 2, c.y() - frame.height() / 2);
    p = keep_on_screen(p, frame, screen);
    // Example: an origin at (0,0) sized 1000 by 800 has centre (499,399), so a 400 by 300 frame
    // starts at (299,249). If that overlaps the strip, the frame moves 4 pixels below the strip's
    // bottom, or as low as the screen allows.
    if (!keep_clear.isEmpty() && QRect(p, frame).intersects(keep_clear)) {
        // below the strip, or as low as the screen lets it
        const int below = keep_clear.bottom() + 1 + 4;
        p.setY(std::min(below, screen.bottom() + 1 - frame.height()));
        p = keep_on_screen(p, frame, screen);
    }
    return p;
}

void place_near_pointer(QWidget* w) {
    QPoint p = QCursor::pos() + QPoint(1, 1);
    w->move(keep_on_screen(p, frame_size(w), screen_area()));
    mark_placed(w);
}

void place_window(QWidget* w) {
    // NearPointer wins even over a remembered position; a remembered one is reused only after
    // clamping it onto the screen now under the pointer.
    if (mode == Placement::NearPointer) {
        place_near_pointer(w);
        return;
    }
    if (w->property(kPlaced).toBool()) {
        // where it was last, still on the screen
        w->move(keep_on_screen(w->pos(), frame_size(w), screen_area()));
        return;
    }
    place_over_origin(w);
}

void show_near_pointer(QWidget* w) {
    // Placing before show marks the window, so the application filter leaves it alone.
    place_window(w);
    if (w->isMinimized()) w->showNormal();
    w->show();
    w->raise();
}

int show_modal_near_pointer(QDialog* d) {
    place_window(d);
    return d->exec();
}

QPoint dialog_position(QSize frame, QPoint pointer_want) {
    const QRect screen = screen_area();
    if (mode == Placement::NearPointer) return keep_on_screen(pointer_want, frame, screen);
    // A null argument excludes no window from being the origin, and nothing is kept clear for
    // message boxes.
    QWidget* origin = origin_window(nullptr);
    return centred_over(frame, origin ? origin->frameGeometry() : screen, screen, QRect());
}

void move_placed(QWidget* w, QPoint p) {
    w->move(p);
    mark_placed(w);
}

void mark_position_remembered(QWidget* w) { mark_placed(w); }

void install_window_placement(QApplication* app) {
    // One filter for the whole application, parented to app; later calls and a null app do
    // nothing.
    static PlacementFilter* filter = nullptr;
    if (filter || !app) return;
    filter = new PlacementFilter(app);
    app->installEventFilter(filter);
}

}  // namespace mintor::forms
