#pragma once
// A string grid whose first column can stay in place while the others scroll sideways (the
// "fixed column" of a grid): a second view over the same model shows column 0 on top of the
// grid's left edge, scrolling up and down with it. Unfixed, column 0 scrolls like the others.

#include <QTableWidget>

class QTableView;

namespace mintor::forms {

class FrozenColumnGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit FrozenColumnGrid(QWidget* parent = nullptr);
    ~FrozenColumnGrid() override;

    void set_first_column_fixed(bool fixed);
    bool first_column_fixed() const { return fixed_; }
    // The view that shows column 0 while it is fixed.
    QTableView* fixed_view() const { return frozen_; }
    // Sets column 0's width in both views.
    void set_first_column_width(int width);

protected:
    void resizeEvent(QResizeEvent* e) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

private:
    void update_frozen_geometry();
    void sync_columns();
    QTableView* frozen_;
    bool fixed_ = true;
};

}  // namespace mintor::forms
