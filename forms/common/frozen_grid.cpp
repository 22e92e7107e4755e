/*
 * Lays a second QTableView over the grid's left edge. It shares the grid's model and selection
 * model and shows only column 0. Signal connections keep its column width, row heights and
 * vertical scroll equal to the grid's, and sync_columns re-applies hiding, sizes and fonts when
 * columns, rows or the model change. update_frozen_geometry places it after resizes. While fixed,
 * cursor moves and scrollTo are adjusted so cells do not end up beneath it.
 */
#include "forms/common/frozen_grid.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

namespace mintor::forms {

FrozenColumnGrid::FrozenColumnGrid(QWidget* parent) : QTableWidget(parent) {
    frozen_ = new QTableView(this);
    frozen_->setObjectName(QStringLiteral("FixedColumn"));
    frozen_->setModel(model());
    frozen_->setSelectionModel(selectionModel());
    frozen_->setFocusPolicy(Qt::NoFocus);
    frozen_->verticalHeader()->hide();
    frozen_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollMode(ScrollPerPixel);
    frozen_->setStyleSheet(QStringLiteral("QTableView { border: none; border-right: 1px solid palette(mid); }"));
    // The viewport goes beneath the overlay, so the overlay's column 0 covers the grid's own
    // column 0.
    viewport()->stackUnder(frozen_);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);

    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (section == 0) {
            frozen_->setColumnWidth(0, size);
            update_frozen_geometry();
        }
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int size) { frozen_->setRowHeight(section, size); });
    // Both directions are connected. setValue with an unchanged value emits nothing, so the pair
    // does not loop.
    connect(frozen_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(), &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, frozen_->verticalScrollBar(), &QAbstractSlider::setValue);
    connect(model(), &QAbstractItemModel::columnsInserted, this, &FrozenColumnGrid::sync_columns);
    connect(model(), &QAbstractItemModel::columnsRemoved, this, &FrozenColumnGrid::sync_columns);
    connect(model(), &QAbstractItemModel::modelReset, this, &FrozenColumnGrid::sync_columns);
    connect(model(), &QAbstractItemModel::rowsInserted, this, &FrozenColumnGrid::sync_columns);
    sync_columns();
}

FrozenColumnGrid::~FrozenColumnGrid() {
    // the model goes after this part of the grid: its last signals must not reach it
    disconnect(model(), nullptr, this, nullptr);
    delete frozen_;
}

void FrozenColumnGrid::sync_columns() {
    for (int c = 1; c < model()->columnCount(); ++c) frozen_->setColumnHidden(c, true);
    frozen_->setColumnHidden(0, false);
    frozen_->setColumnWidth(0, columnWidth(0));
    frozen_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    // Row heights are copied one by one because each row may have its own height.
    for (int r = 0; r < model()->rowCount(); ++r) frozen_->setRowHeight(r, rowHeight(r));
    frozen_->setFont(font());
    frozen_->horizontalHeader()->setFont(horizontalHeader()->font());
    // An empty model hides the overlay even when fixed.
    frozen_->setVisible(fixed_ && model()->columnCount() > 0);
    update_frozen_geometry();
}

void FrozenColumnGrid::set_first_column_fixed(bool fixed) {
    fixed_ = fixed;
    sync_columns();
}

void FrozenColumnGrid::set_first_column_width(int width) {
    setColumnWidth(0, width);
    frozen_->setColumnWidth(0, width);
    update_frozen_geometry();
}

void FrozenColumnGrid::resizeEvent(QResizeEvent* e) {
    QTableWidget::resizeEvent(e);
    update_frozen_geometry();
}

QModelIndex FrozenColumnGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = QTableWidget::moveCursor(action, modifiers);
    // keep the cell the cursor moves to clear of the fixed column
    if (fixed_ && action == MoveLeft && current.column() > 0 &&
        visualRect(current).topLeft().x() < frozen_->columnWidth(0)) {
        // E.g. scroll value 300, cell left edge at x 40, fixed width 100: the bar moves to
        // 300+40-100 = 240, and the cell starts right at the overlay's edge.
        const int value = horizontalScrollBar()->value() + visualRect(current).topLeft().x() - frozen_->columnWidth(0);
        horizontalScrollBar()->setValue(value);
    }
    return current;
}

void FrozenColumnGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
    // While fixed, requests for a column-0 index are ignored, since the overlay already shows that
    // column.
    if (!fixed_ || index.column() > 0) QTableWidget::scrollTo(index, hint);
}

void FrozenColumnGrid::update_frozen_geometry() {
    const int left = verticalHeader()->isVisible() ? verticalHeader()->width() : 0;
    // The left offset skips the row header when it is shown. The height covers header plus
    // viewport, so the overlay's header lines up with the grid's.
    frozen_->setGeometry(left + frameWidth(), frameWidth(), columnWidth(0),
                         viewport()->height() + horizontalHeader()->height());
}

}  // namespace mintor::forms
