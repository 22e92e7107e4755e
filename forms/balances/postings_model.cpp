/*
 * Presents a postings list's query as a Qt table, reading rows from a PostingsCursor in blocks
 * instead of all at once. reopen takes the list's view and its visible columns, then opens a fresh
 * cursor. fetch_block appends rows until the cursor reports its end. Once it ends, the cursor is
 * dropped, and that stops both canFetchMore and the explicit fetch_to and fetch_all loops. A
 * cursor that reports it was lost sets a flag that stays set until the next reopen, and it emits
 * query_lost.
 */
#include "forms/balances/postings_model.h"


#include "core/db/sql.h"
#include "qwellib/dialogs.h"

namespace mintor::forms {

PostingsModel::PostingsModel(QObject* parent) : QAbstractTableModel(parent) { setObjectName(QStringLiteral("Query1")); }

PostingsModel::~PostingsModel() = default;

// The whole rebuild sits inside one model reset, so views never see the old rows with the new
// columns. When opening the cursor throws, the error is shown and cursor_ stays null, so the model
// ends up empty and closed.
void PostingsModel::reopen(const PostingsList& list) {
    beginResetModel();
    cursor_.reset();
    rows_.clear();
    lost_ = false;
    view_ = list.view();
    const PostingsColumns switches = list.columns();
    cols_.clear();
    // cols_ maps each grid column to its PstgCol, in enum order, keeping only the columns that
    // pstg_col_visible allows for this view and these switches.
    for (int i = 0; i < kPstgColCount; ++i)
        if (pstg_col_visible(PstgCol(i), view_, switches)) cols_.push_back(PstgCol(i));
    try {
        cursor_ = std::make_unique<PostingsCursor>(list);
    } catch (const DbError& e) {
        qwel::show_msg(e.report());
    }
    endResetModel();
}

void PostingsModel::close() {
    beginResetModel();
    cursor_.reset();
    rows_.clear();
    endResetModel();
}

// The cursor is dropped as soon as it reports the end, even when this read brought rows. That
// makes all_fetched and canFetchMore true and false at once, and it ends the fetch loops.
void PostingsModel::fetch_block(int n) {
    if (!cursor_) return;
    std::vector<PostingRow> more = cursor_->fetch(n);
    const bool ended = cursor_->at_end();
    const bool lost = cursor_->lost();
    if (ended) cursor_.reset();
    if (!more.empty()) {
        beginInsertRows(QModelIndex(), int(rows_.size()), int(rows_.size() + more.size()) - 1);
        for (PostingRow& r : more) rows_.push_back(std::move(r));
        endInsertRows();
    }
    // lost_ is only ever set here and cleared by reopen, so it survives later reads and close.
    if (lost) {
        lost_ = true;
        emit query_lost();
    }
}

bool PostingsModel::fetch_to(int row) {
    while (row >= int(rows_.size()) && cursor_) fetch_block(std::max(kBlock, row + 1 - int(rows_.size())));
    return row >= 0 && row < int(rows_.size());
}

void PostingsModel::fetch_all() {
    while (cursor_) fetch_block(5000);
}

const PostingRow* PostingsModel::posting(int row) const {
    return row >= 0 && row < int(rows_.size()) ? &rows_[size_t(row)] : nullptr;
}

int PostingsModel::row_of_txn(int txnid) const {
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].txnid == txnid) return int(i);
    return -1;
}

int PostingsModel::column_of(PstgCol c) const {
    for (size_t i = 0; i < cols_.size(); ++i)
        if (cols_[i] == c) return int(i);
    return -1;
}

int PostingsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int PostingsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(cols_.size()); }

QVariant PostingsModel::data(const QModelIndex& index, int role) const {
    // Rows and columns past the held ones give an empty value rather than reading out of range.
    if (!index.isValid() || index.row() >= int(rows_.size()) || index.column() >= int(cols_.size())) return {};
    const PstgCol c = cols_[size_t(index.column())];
    switch (role) {
    case Qt::DisplayRole: return pstg_cell_text(rows_[size_t(index.row())], c, view_);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter | (pstg_col_is_number(c) ? Qt::AlignRight : Qt::AlignLeft));
    case Qt::FontRole:
        if (pstg_col_is_number(c)) return number_font_;
        return {};
    default: return {};
    }
}

QVariant PostingsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= int(cols_.size())) return {};
    const PstgCol c = cols_[size_t(section)];
    if (role == Qt::DisplayRole) return pstg_col_title(c, view_);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter | (pstg_col_is_number(c) ? Qt::AlignRight : Qt::AlignLeft));
    return {};
}

bool PostingsModel::canFetchMore(const QModelIndex& parent) const { return !parent.isValid() && cursor_ != nullptr; }

void PostingsModel::fetchMore(const QModelIndex& parent) {
    if (!parent.isValid()) fetch_block(kBlock);
}

}  // namespace mintor::forms
