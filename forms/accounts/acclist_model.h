#pragma once
// The account list's grid model: the rows of an AccList with their status and period figures
// (the name, the status, the period's net and the balance carried forward, the figures in the
// list's currency with fixed-width digits).

#include <QAbstractTableModel>
#include <QFont>

#include "core/accounts/acclist.h"

namespace mintor::forms {

class AccListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Name = 0, Status, Period, Balance, ColumnCount };

    explicit AccListModel(QObject* parent = nullptr);

    // Shows the list's rows as they are now (after a load); dormant_date decides the status.
    void take(const AccList* list, int dormant_date);
    void clear();
    const AccListRow* row(int r) const;
    int id_at(int r) const;
    void set_number_font(const QFont& f) { number_font_ = f; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<AccListRow> rows_;
    std::vector<QString> status_;
    QString ccy_;
    QFont number_font_;
};

}  // namespace mintor::forms
