#pragma once
// The one pop-up mechanism of the program's lists, and the keys a list answers itself. A
// GridPopup watches a view: the right mouse button stands on the row under it (a row already
// among the selected ones keeps the selection), the keyboard's menu key (or Shift+F10) keeps the
// current row; prepare() fits the items to that row and the menu opens at the click, or under
// the current row. Enter (or Return) and a double click run on_enter, Delete runs on_delete.

#include <QObject>
#include <QPoint>
#include <functional>

class QAbstractItemView;
class QMenu;

namespace mintor::forms {

class GridPopup : public QObject {
    Q_OBJECT
public:
    // menu may be null: the view then has keys and no pop-up.
    GridPopup(QAbstractItemView* view, QMenu* menu, QObject* parent = nullptr);

    std::function<void()> prepare;    // before the menu opens
    std::function<void()> on_enter;   // empty: Enter is left to the view
    std::function<void()> on_delete;  // empty: Delete is left to the view

    QAbstractItemView* view() const { return view_; }
    QMenu* menu() const { return menu_; }
    // Opens the menu for pos (viewport coordinates), or under the current row from the keyboard.
    void open(const QPoint& pos, bool from_keyboard);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QAbstractItemView* view_;
    QMenu* menu_;
};

// Makes the row current and the one selected (nothing when it is out of range).
void go_to_grid_row(QAbstractItemView* view, int row);

}  // namespace mintor::forms
