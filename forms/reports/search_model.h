#pragma once
// The results window's grid model: the rows of the last search, shown with their column
// texts (search_rows.h); the date only once per day in journal mode.

#include <QAbstractTableModel>
#include <QFont>
#include <vector>

#include "core/reports/search_rows.h"

namespace mintor::forms {

class SearchModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SearchModel(QObject* parent = nullptr);

    // Takes the rows of a search (journal: each date once).
    void set_rows(std::vector<SearchRow> rows, bool journal);
    void clear();
    const SearchRow* row_at(int row) const;
    const std::vector<SearchRow>& rows() const { return rows_; }
    bool journal() const { return journal_; }
    // The font of the amount and id columns (fixed-width digits).
    void set_number_font(const QFont& f) { number_font_ = f; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<SearchRow> rows_;
    bool journal_ = false;
    QFont number_font_;
};

}  // namespace mintor::forms
