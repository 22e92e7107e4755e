#include "forms/common/grid_popup.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTableView>

#include "forms/common/rows_model.h"

namespace mintor::forms {

bool view_context_menu(QAbstractItemView* view, QObject* o, QEvent* e, QPoint& pos, bool& from_keyboard) {
    if (e->type() != QEvent::ContextMenu || (o != view && o != view->viewport())) return false;
    auto* ce = static_cast<QContextMenuEvent*>(e);
    pos = ce->pos();
    if (o == view) pos = view->viewport()->mapFrom(view, pos);
    from_keyboard = ce->reason() == QContextMenuEvent::Keyboard;
    return true;
}

void stand_on_clicked_row(QTableView* grid, const QPoint& pos, bool from_keyboard) {
    if (from_keyboard) return;
    const QModelIndex i = grid->indexAt(pos);
    if (i.isValid()) go_to_grid_row(grid, i.row());
}

void popup_on_view(QAbstractItemView* view, QMenu* menu, const QPoint& pos, bool from_keyboard) {
    QPoint at = pos;
    if (from_keyboard) at = view->visualRect(view->currentIndex()).bottomLeft();
    menu->popup(view->viewport()->mapToGlobal(at));
}

bool grid_key(QAbstractItemView* view, QObject* o, QEvent* e, const std::function<void()>& on_enter,
              const std::function<void()>& on_delete) {
    if (e->type() != QEvent::KeyPress || o != view) return false;
    const int key = static_cast<QKeyEvent*>(e)->key();
    const std::function<void()>* run = nullptr;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) run = &on_enter;
    else if (key == Qt::Key_Delete) run = &on_delete;
    if (!run || !*run) return false;
    (*run)();
    return true;
}

}  // namespace mintor::forms
