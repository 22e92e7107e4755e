/*
 * Keeps a list window's rows as text, with a key and a grey flag for each row, and serves them
 * read-only to Qt views through the standard model roles. set_rows replaces everything inside one
 * model reset and pads the keys and grey flags to the row count, so the three vectors share an
 * index. data and headerData then read only those vectors and the column definitions.
 * set_up_rows_grid attaches the model to a QTableView once, and fit_grid_columns sizes the columns
 * once rows are loaded.
 */
#include "forms/common/rows_model.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>

namespace mintor::forms {

RowsModel::RowsModel(std::vector<RowsColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)),
      number_font_(QFontDatabase::systemFont(QFontDatabase::FixedFont)) {}

// Missing keys become invalid QVariants and surplus ones are dropped: 3 rows with 2 keys give an
// invalid key(2). Every row starts ungreyed.
void RowsModel::set_rows(std::vector<QStringList> rows, std::vector<QVariant> keys) {
    beginResetModel();
    rows_ = std::move(rows);
    keys_ = std::move(keys);
    keys_.resize(rows_.size());
    greyed_.assign(rows_.size(), false);
    endResetModel();
}

void RowsModel::set_rows(RowsData rows) {
    beginResetModel();
    rows_ = std::move(rows.texts);
    keys_ = std::move(rows.keys);
    greyed_ = std::move(rows.greyed);
    keys_.resize(rows_.size());
    greyed_.resize(rows_.size());
    endResetModel();
}

QVariant RowsModel::key(int row) const { return row >= 0 && row < int(keys_.size()) ? keys_[size_t(row)] : QVariant(); }

// A linear scan using QVariant equality; with duplicate keys the earliest row wins.
int RowsModel::row_of(const QVariant& key) const {
    for (size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] == key) return int(i);
    return -1;
}

QString RowsModel::text(int row, int column) const {
    if (row < 0 || row >= int(rows_.size())) return QString();
    // QStringList::value gives an empty string past the row's end, so a row shorter than the
    // column list shows blank cells.
    return rows_[size_t(row)].value(column);
}

// A flat table: no index has children.
int RowsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int RowsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

QVariant RowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size()) || index.column() >= int(columns_.size())) return {};
    const bool number = columns_[size_t(index.column())].number;
    switch (role) {
    case Qt::DisplayRole: return rows_[size_t(index.row())].value(index.column());
    case Qt::ToolTipRole:
        return columns_[size_t(index.column())].text_tip ? rows_[size_t(index.row())].value(index.column()) : QVariant();
    case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    case Qt::FontRole: return number ? QVariant(number_font_) : QVariant();
    case Qt::ForegroundRole:
        // Greyed rows use the application palette's disabled text colour.
        if (size_t(index.row()) < greyed_.size() && greyed_[size_t(index.row())])
            return QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
        return {};
    default: return {};
    }
}

void RowsModel::set_column_title(int column, const QString& title) {
    // Out-of-range columns and unchanged titles are ignored, so headerDataChanged fires only on a
    // real change.
    if (column < 0 || column >= int(columns_.size()) || columns_[size_t(column)].title == title) return;
    columns_[size_t(column)].title = title;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

QVariant RowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers answer nothing; set_up_rows_grid hides them anyway.
    if (orientation != Qt::Horizontal || section < 0 || section >= int(columns_.size())) return {};
    const RowsColumn& c = columns_[size_t(section)];
    if (role == Qt::DisplayRole) return c.title;
    if (role == Qt::ToolTipRole && !c.tip.isEmpty()) return c.tip;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter | (c.number ? Qt::AlignRight : Qt::AlignLeft));
    return {};
}

}  // namespace mintor::forms

#include <QHeaderView>
#include <QTableView>

namespace mintor::forms {

void set_up_rows_grid(QTableView* grid, RowsModel* model, int stretch_column) {
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setAlternatingRowColors(true);
    // Tab leaves the grid instead of moving between cells.
    grid->setTabKeyNavigation(false);
    grid->setWordWrap(false);
    grid->verticalHeader()->hide();
    // Each row is 6 pixels taller than a line of the grid's font.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->horizontalHeader()->setHighlightSections(false);
    // A negative stretch_column lets the last column stretch; otherwise only the named one does.
    if (stretch_column < 0) {
        grid->horizontalHeader()->setStretchLastSection(true);
    } else {
        grid->horizontalHeader()->setStretchLastSection(false);
        grid->horizontalHeader()->setSectionResizeMode(stretch_column, QHeaderView::Stretch);
    }
}

void fit_grid_columns(QTableView* grid) {
    if (!grid->model()) return;
    QHeaderView* h = grid->horizontalHeader();
    const int columns = grid->model()->columnCount();
    for (int c = 0; c < columns; ++c) {
        // Stretching columns (the named one, or the last when the last stretches) are skipped so
        // they keep taking the leftover width; every other column gets its content width plus 12
        // pixels.
        const bool stretching = h->sectionResizeMode(c) == QHeaderView::Stretch ||
                                (c == columns - 1 && h->stretchLastSection());
        if (stretching) continue;
        grid->resizeColumnToContents(c);
        grid->setColumnWidth(c, grid->columnWidth(c) + 12);  // a little air after the widest text
    }
}

}  // namespace mintor::forms
