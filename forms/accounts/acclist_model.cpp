/*
 * Shows an AccList's rows as a read-only table with four columns. take copies the rows and the
 * currency, and works out each row's status once with the given dormant date, inside a model reset
 * so views redraw everything. data and headerData read only these copies, so the model does not
 * follow later changes to the list until take is called again.
 */
#include "forms/accounts/acclist_model.h"

#include "qwellib/amounts.h"

namespace mintor::forms {

AccListModel::AccListModel(QObject* parent) : QAbstractTableModel(parent) {}

void AccListModel::take(const AccList* list, int dormant_date) {
    beginResetModel();
    // A null list empties the model, which is how clear works.
    rows_ = list ? list->rows() : std::vector<AccListRow>();
    ccy_ = list ? list->ccy().trimmed() : QString();
    status_.clear();
    status_.reserve(rows_.size());
    // status_ stays index-aligned with rows_; data relies on this.
    for (const AccListRow& r : rows_) status_.push_back(acc_row_status(r, dormant_date));
    endResetModel();
}

void AccListModel::clear() { take(nullptr, 0); }

const AccListRow* AccListModel::row(int r) const {
    // Rows out of range give null, so id_at returns 0 for them.
    return r >= 0 && r < int(rows_.size()) ? &rows_[size_t(r)] : nullptr;
}

int AccListModel::id_at(int r) const {
    const AccListRow* a = row(r);
    return a ? a->id : 0;
}

int AccListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int AccListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant AccListModel::data(const QModelIndex& index, int role) const {
    const AccListRow* r = row(index.row());
    if (!r) return QVariant();
    // Period and Balance are the figure columns: right-aligned and in number_font_.
    const bool figure = index.column() == Period || index.column() == Balance;
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case Name: return r->name;
        case Status: return status_[size_t(index.row())];
        // A row without figures shows blank cells instead of a zero amount.
        case Period: return r->has_figures ? qwel::format_amount(r->period_net) : QString();
        case Balance: return r->has_figures ? qwel::format_amount(r->balance) : QString();
        default: return QVariant();
        }
    case Qt::TextAlignmentRole:
        return figure ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::FontRole:
        if (figure) return number_font_;
        return QVariant();
    // UserRole carries the account id in every column.
    case Qt::UserRole: return r->id;
    default: return QVariant();
    }
}

QVariant AccListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return QVariant();
    // section >= Period right-aligns both figure headers, to match their cells.
    if (role == Qt::TextAlignmentRole)
        return section >= Period ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    if (role == Qt::ToolTipRole) {
        if (section == Period) return QStringLiteral("Payments, receipts and transfers of the period, net");
        if (section == Balance) return QStringLiteral("Balance carried forward at the end of the period");
        return QVariant();
    }
    if (role != Qt::DisplayRole) return QVariant();
    // The trimmed currency is appended to the figure headers, e.g. "Balance GBP"; an empty
    // currency adds nothing.
    const QString in = ccy_.isEmpty() ? QString() : QStringLiteral(" ") + ccy_;
    switch (section) {
    case Name: return QStringLiteral("Account name");
    case Status: return QStringLiteral("Status");
    case Period: return QStringLiteral("Period") + in;
    case Balance: return QStringLiteral("Balance") + in;
    default: return QVariant();
    }
}

}  // namespace mintor::forms
