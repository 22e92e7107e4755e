#pragma once
// The postings list's grid model (Query1): the rows of the list's query, read from the
// database a block at a time as the grid scrolls to them, shown with the list's calculated
// columns (only the visible ones).

#include <QAbstractTableModel>
#include <QFont>
#include <memory>
#include <vector>

#include "core/balances/postings_list.h"

namespace mintor::forms {

class PostingsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit PostingsModel(QObject* parent = nullptr);
    ~PostingsModel() override;

    // Re-opens the list's query and takes its view and columns (nothing is read yet).
    void reopen(const PostingsList& list);
    // Closes the query and empties the model.
    void close();
    bool is_open() const { return cursor_ != nullptr || !rows_.empty(); }

    // Reads rows until row exists or the query ends; false when it does not exist.
    bool fetch_to(int row);
    void fetch_all();
    bool all_fetched() const { return !cursor_; }
    // A commit closed the query before every row was read.
    bool lost() const { return lost_; }

    const PostingRow* posting(int row) const;
    int row_of_txn(int txnid) const;  // among the rows read so far; -1 when not there
    int fetched_rows() const { return int(rows_.size()); }
    PstgCol column_kind(int column) const { return cols_.at(size_t(column)); }
    int column_of(PstgCol c) const;  // -1 when hidden
    const PostingsView& view() const { return view_; }
    // The font of the amount and number columns (fixed-width digits).
    void set_number_font(const QFont& f) { number_font_ = f; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    static constexpr int kBlock = 200;

signals:
    // The query was closed under the model (a commit elsewhere): the list needs a refresh.
    void query_lost();

private:
    void fetch_block(int n);
    std::unique_ptr<PostingsCursor> cursor_;
    std::vector<PostingRow> rows_;
    std::vector<PstgCol> cols_;
    PostingsView view_;
    QFont number_font_;
    bool lost_ = false;
};

}  // namespace mintor::forms
