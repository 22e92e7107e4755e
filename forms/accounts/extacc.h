#pragma once
// TFExtAcc: the external account dialog ("External Account details"): name, designation,
// favourite, the account provider (the counterparty it is held with) with its pick, clear
// and details buttons, "Generate" for a default name, the brought-forward balance and the
// expected-balance boxes, the reconciled date, the channels button, and the common fields of
// every details dialog (accdets_base.h). The core saves it (ext_acc_save.h).

#include "forms/accounts/accdets_base.h"

class QGroupBox;

namespace mintor::forms {

class TFExtAcc : public TFAccDets {
    Q_OBJECT
public:
    explicit TFExtAcc(QWidget* parent = nullptr);
    ~TFExtAcc() override;

    // Mode 'N' with the name, modal: the new id, 0 when cancelled.
    int add(const QString& name);

    QLineEdit* DesigBox;
    QLineEdit* ProviderBox;
    QToolButton* ProviderPickBtn;  // "..." select the provider
    QToolButton* NoProviderBtn;    // "X"
    QToolButton* ProviderDetsBtn;  // "..." the provider's details
    QPushButton* GenerateBtn;
    QPushButton* ChannelsBtn;
    QLabel* ReconciledLbl;

    void ProviderPickBtnClick();
    void NoProviderBtnClick();
    void ProviderDetsBtnClick();
    void GenerateBtnClick();
    void ChannelsBtnClick();

    int provider() const { return provider_; }

protected:
    SaveOutcome save() override;
    void fill() override;
    bool propose_close_date(qwel::Date& date) override;

private:
    void set_provider(int id);
    int provider_ = 0;
};

extern TFExtAcc* FExtAcc;

}  // namespace mintor::forms
