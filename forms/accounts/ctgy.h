#pragma once
// TFCtgy: the internal account dialog ("Internal Account details") for categories and pots:
// name, favourite, the "Category" / "Pot" radios, the opening balance and expected-balance
// boxes, a Debug tab, and the common fields of every details dialog (accdets_base.h). The
// core saves it (internal_acc_save.h).

#include "forms/accounts/accdets_base.h"

class QGroupBox;
class QRadioButton;

namespace mintor::forms {

class TFCtgy : public TFAccDets {
    Q_OBJECT
public:
    explicit TFCtgy(QWidget* parent = nullptr);
    ~TFCtgy() override;

    // Mode 'N' with the name, modal: the new id, 0 when cancelled, -1 (nothing shown) without
    // a base currency.
    int add(const QString& name);

    QRadioButton* CtgyRdio;
    QRadioButton* PotRdio;
    QWidget* DebugTab;
    QLabel* DebugLbl;

protected:
    SaveOutcome save() override;
    void fill() override;

};

extern TFCtgy* FCtgy;

}  // namespace mintor::forms
