#pragma once
// Where windows and dialogs open.
//
// A window opens where it was last (its FORMS.INI position, or where it was when it was last
// shown in this run); otherwise centred over the window it comes from (the active window
// when it opens, else the main form), kept on the screen. The main form's top strip (its
// period, status and "Rebalance now") is kept clear when the new window fits below it, so the
// main form is never buried. A window placed by nobody (shown without these functions) gets
// the same placement from an application-wide filter (install_window_placement), never the
// top-left corner.
//
// The setting "Open dialogs at the mouse pointer" (Placement::NearPointer) keeps the older
// way: dialogs and the windows shown through show_near_pointer open one pixel below and
// right of the mouse pointer, kept on the screen.

#include <QPoint>
#include <QRect>
#include <QSize>

class QApplication;
class QWidget;
class QDialog;

namespace mintor::forms {

enum class Placement {
    OverOrigin,   // centred over the window they come from (the default)
    NearPointer,  // at the mouse pointer
};
void set_placement(Placement p);
Placement placement();

// The main form and the part of it that other windows keep clear of (both may be null).
void set_main_window(QWidget* main, QWidget* keep_clear);

// The screen area windows are kept in (the screen under the pointer).
QRect screen_area();
// A top-left for a window of size frame wanted at want: moved left and up by what would stick
// out at the right or bottom, and never above or left of the screen's origin.
QPoint keep_on_screen(QPoint want, QSize frame, const QRect& screen);
// The size a window will have when shown (its current size once it has been laid out).
QSize frame_size(QWidget* w);

// The window a new window comes from: the active window (not w itself, nor a menu or a
// tooltip), else the main form when it is shown; null when there is none.
QWidget* origin_window(QWidget* w);
// The top-left for a window of size frame centred over the origin (the screen's centre when
// there is none), kept on the screen and, when it fits, below keep_clear (global coordinates;
// an empty rectangle keeps nothing clear).
QPoint centred_over(QSize frame, const QRect& origin, const QRect& screen, const QRect& keep_clear);

// The window's own placement as it is about to open: where it was last, else centred over
// the window it comes from. With NearPointer: at the pointer.
void place_window(QWidget* w);
// Top-left one pixel below and right of the pointer, kept on the screen.
void place_near_pointer(QWidget* w);
// Places (place_window) and shows, restoring from minimised.
void show_near_pointer(QWidget* w);
// Places (place_window) and runs modally; returns the dialog's result.
int show_modal_near_pointer(QDialog* d);
// Where a message box of this size opens: the position the message boxes' own memory wants
// (the pointer, or where the last one stood) with NearPointer; otherwise centred over the
// window it comes from.
QPoint dialog_position(QSize frame, QPoint pointer_want);

// Moves a dialog that places itself (dialog_position) and notes it as placed.
void move_placed(QWidget* w, QPoint p);
// Remembers that the window's position came from FORMS.INI (restore_form_geometry).
void mark_position_remembered(QWidget* w);

// Places every top-level window that opens without a position of its own (see above).
void install_window_placement(QApplication* app);

}  // namespace mintor::forms
