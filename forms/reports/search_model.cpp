/*
 * Serves a flat table of SearchRow values to a view. set_rows replaces the whole list inside a
 * model reset, and each cell's text, tip, alignment, font and colour are worked out on demand from
 * the row, its SearchCol and the journal flag.
 */
#include "forms/reports/search_model.h"

#include <QColor>

namespace mintor::forms {

SearchModel::SearchModel(QObject* parent) : QAbstractTableModel(parent) {}

void SearchModel::set_rows(std::vector<SearchRow> rows, bool journal) {
    beginResetModel();
    rows_ = std::move(rows);
    journal_ = journal;
    endResetModel();
}

void SearchModel::clear() { set_rows({}, false); }

const SearchRow* SearchModel::row_at(int row) const {
    // Out-of-range rows, including -1 from an invalid index, give null instead of failing.
    return row >= 0 && row < int(rows_.size()) ? &rows_[size_t(row)] : nullptr;
}

// A valid parent would mean a child level, and a flat table has none.
int SearchModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int SearchModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kSearchColCount; }

QVariant SearchModel::data(const QModelIndex& index, int role) const {
    const SearchRow* r = row_at(index.row());
    // Rejects both a missing row and a column outside kSearchColCount before the cast to
    // SearchCol.
    if (!r || index.column() < 0 || index.column() >= kSearchColCount) return QVariant();
    const auto col = SearchCol(index.column());
    switch (role) {
    case Qt::DisplayRole: return search_cell_text(*r, col, journal_);
    case Qt::ToolTipRole:
        // names and descriptions may be cut short by their column
        if (col == SearchCol::Account1 || col == SearchCol::Account2 || col == SearchCol::Account4 ||
            col == SearchCol::Description)
            return search_cell_text(*r, col, journal_);
        return QVariant();
    case Qt::TextAlignmentRole:
        return search_col_is_number(col) ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                                         : QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
    case Qt::FontRole:
        // Amount and id columns take the font from set_number_font; the others keep the view's
        // font.
        if (search_col_is_number(col)) return number_font_;
        return QVariant();
    case Qt::ForegroundRole:
        // a cancelled transaction moves no money: greyed
        if (r->cancelled) return QColor(Qt::darkGray);
        return QVariant();
    default: return QVariant();
    }
}

QVariant SearchModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only column headers are given; row headers stay blank.
    if (orientation != Qt::Horizontal || section < 0 || section >= kSearchColCount) return QVariant();
    if (role == Qt::DisplayRole) return search_col_title(SearchCol(section));
    if (role == Qt::TextAlignmentRole && search_col_is_number(SearchCol(section)))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return QVariant();
}

}  // namespace mintor::forms
