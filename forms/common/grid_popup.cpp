/*
 * Filters events of a view and its viewport. Context-menu events, from mouse or keyboard, open the
 * menu through open(); Enter, Return or Delete on the view run the matching callback when one is
 * set. open() first adjusts the current row, then calls prepare so the items fit that row.
 */
#include "forms/common/grid_popup.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

namespace mintor::forms {

GridPopup::GridPopup(QAbstractItemView* view, QMenu* menu, QObject* parent)
    : QObject(parent ? parent : view), view_(view), menu_(menu) {
    view->installEventFilter(this);
    // Both objects are filtered. Positions of events sent to the view are mapped to viewport
    // coordinates in eventFilter.
    view->viewport()->installEventFilter(this);
    connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.isValid() && on_enter) on_enter();
    });
}

void go_to_grid_row(QAbstractItemView* view, int row) {
    if (!view->model() || row < 0 || row >= view->model()->rowCount()) return;
    const QModelIndex i = view->model()->index(row, 0);
    view->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->scrollTo(i);
}

void GridPopup::open(const QPoint& pos, bool from_keyboard) {
    QPoint at = pos;
    if (from_keyboard) {
        // From the keyboard the menu opens at the current cell's bottom-left corner, and pos is
        // ignored.
        at = view_->visualRect(view_->currentIndex()).bottomLeft();
    } else {
        const QModelIndex i = view_->indexAt(pos);
        const bool selected = i.isValid() && view_->selectionModel() &&
                              view_->selectionModel()->isRowSelected(i.row(), QModelIndex());
        // A right-click on an unselected row makes it the sole selection. On a selected row the
        // selection stays, and only the current index moves.
        if (i.isValid() && !selected) go_to_grid_row(view_, i.row());
        if (selected) view_->selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    }
    if (prepare) prepare();
    if (menu_) menu_->popup(view_->viewport()->mapToGlobal(at));
}

bool GridPopup::eventFilter(QObject* o, QEvent* e) {
    if (o != view_ && o != view_->viewport()) return QObject::eventFilter(o, e);
    if (e->type() == QEvent::ContextMenu && menu_) {
        auto* ce = static_cast<QContextMenuEvent*>(e);
        QPoint pos = ce->pos();
        if (o == view_) pos = view_->viewport()->mapFrom(view_, pos);
        open(pos, ce->reason() == QContextMenuEvent::Keyboard);
        return true;
    }
    if (e->type() == QEvent::KeyPress && o == view_) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        const std::function<void()>* run = nullptr;
        if (key == Qt::Key_Return || key == Qt::Key_Enter) run = &on_enter;
        else if (key == Qt::Key_Delete) run = &on_delete;
        if (run && *run) {
            (*run)();
            return true;
        }
    }
    return QObject::eventFilter(o, e);
}

}  // namespace mintor::forms
