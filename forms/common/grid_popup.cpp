#include "forms/common/grid_popup.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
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

}  // namespace mintor::forms
