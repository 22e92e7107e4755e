#pragma once
// The one rows model of the list windows (list_window.h): a read-only table of text rows,
// each carrying a key (an id, a code, a date) and, when asked, shown greyed (a closed
// channel); number columns are right-aligned in a font whose digits all have one width, and
// the headers follow the same alignment. The export (export_menu.h) walks it as it walks any
// model: the texts the grid shows.

#include <QAbstractTableModel>
#include <QFont>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace mintor::forms {

struct RowsColumn {
    RowsColumn(QString column_title, bool is_number = false, QString header_tip = QString())
        : title(std::move(column_title)), number(is_number), tip(std::move(header_tip)) {}
    QString title;
    bool number = false;    // right-aligned, fixed-width digits
    QString tip;            // the header's tool tip
    bool text_tip = false;  // a cell's text is its tool tip too (a column that may cut it short)
};

// The rows a window reads, in order, before they go into the model in one piece.
struct RowsData {
    std::vector<QStringList> texts;
    std::vector<QVariant> keys;
    std::vector<bool> greyed;
    void add(const QVariant& key, QStringList row, bool grey = false) {
        keys.push_back(key);
        texts.push_back(std::move(row));
        greyed.push_back(grey);
    }
    int size() const { return int(texts.size()); }
};

class RowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RowsModel(std::vector<RowsColumn> columns, QObject* parent = nullptr);

    // Replaces every row; key[i] is what row i carries (an id, a code, a date).
    void set_rows(std::vector<QStringList> rows, std::vector<QVariant> keys);
    void set_rows(RowsData rows);
    QVariant key(int row) const;
    // The first row whose key equals key, -1 when none.
    int row_of(const QVariant& key) const;
    QString text(int row, int column) const;
    // Changes a column's title (the balances view's name column in path display).
    void set_column_title(int column, const QString& title);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<RowsColumn> columns_;
    std::vector<QStringList> rows_;
    std::vector<QVariant> keys_;
    std::vector<bool> greyed_;
    QFont number_font_;
};

}  // namespace mintor::forms

#include "forms/common/grid_popup.h"  // go_to_grid_row

class QTableView;

namespace mintor::forms {

// Sets a list grid up over the model: whole rows selected one at a time, nothing edited, no
// row numbers, rows as high as the font, one column (the last unless another is named)
// taking the room left.
void set_up_rows_grid(QTableView* grid, RowsModel* model, int stretch_column = -1);
// Sizes the columns to their texts (headers included); the stretching one takes the rest.
void fit_grid_columns(QTableView* grid);

}  // namespace mintor::forms
