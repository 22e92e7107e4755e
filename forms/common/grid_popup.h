#pragma once
// A window's pop-up menu over one of its lists, opened by the right mouse button or from the
// keyboard (the Menu key, Shift+F10): where the event happened, the row it stands on, and the
// menu shown at the click or under the current row.

#include <QPoint>
#include <functional>

class QAbstractItemView;
class QEvent;
class QMenu;
class QObject;
class QTableView;

namespace mintor::forms {

// True when e is a context-menu event of the view or of its viewport: pos is then in the
// viewport's coordinates, from_keyboard says whether it came from the keyboard.
bool view_context_menu(QAbstractItemView* view, QObject* o, QEvent* e, QPoint& pos, bool& from_keyboard);

// A click of the mouse on a row makes that row the current one (go_to_grid_row); a pop-up from
// the keyboard keeps the current row.
void stand_on_clicked_row(QTableView* grid, const QPoint& pos, bool from_keyboard);

// Shows the menu at the click, or under the current cell when the pop-up came from the keyboard.
void popup_on_view(QAbstractItemView* view, QMenu* menu, const QPoint& pos, bool from_keyboard);

// The keys a list window's grid answers itself: Enter (or Return) and Delete pressed on the view
// run on_enter and on_delete; true when one of them ran. An empty call leaves its key to the grid.
bool grid_key(QAbstractItemView* view, QObject* o, QEvent* e, const std::function<void()>& on_enter,
              const std::function<void()>& on_delete);

}  // namespace mintor::forms
