#pragma once
// TFCpty: the counterparty dialog ("Counterparty details"): name, favourite, the payer and
// payee boxes, the common fields of every details dialog (accdets_base.h), and the "Ext
// accounts" tab listing the external accounts held with the counterparty, one of which is
// its default ("Use as default"). The core saves it (cpty_save.h): a new counterparty named
// like an existing one gives that one.

#include "forms/accounts/accdets_base.h"

class QMenu;
class QTableWidget;

namespace mintor::forms {

class TFCpty : public TFAccDets {
    Q_OBJECT
public:
    explicit TFCpty(QWidget* parent = nullptr);
    ~TFCpty() override;

    // Mode 'N' with the name, modal: the new id (or that of the counterparty of that name),
    // 0 when cancelled, -1 (nothing shown) without a base currency.
    int add(const QString& name);

    QCheckBox* PayerBox;
    QCheckBox* PayeeBox;
    QWidget* ExtAccsTab;
    QLabel* ExtAccsNote;
    QTableWidget* ExtAccsGrid;
    QMenu* ExtAccsPopup;
    QAction* ExtDetails1;
    QAction* ExtPostings1;
    QAction* UseAsDefault1;

    // The popup's items on the grid's current row.
    void ExtDetails1Click();
    void ExtPostings1Click();
    void UseAsDefault1Click();
    // Fills the "Ext accounts" tab (again).
    void fill_ext_accs();

protected:
    SaveOutcome save() override;
    void fill() override;
    bool propose_close_date(qwel::Date& date) override;

private:
    int current_ext_acc() const;
};

extern TFCpty* FCpty;

}  // namespace mintor::forms
