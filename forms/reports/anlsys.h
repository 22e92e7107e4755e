#pragma once
// TFanlsys: the small date dialog in front of the monthly analysis ("Internal accounts -
// Movement analysis"). It shows the ledger's earliest date and takes the analysis end date
// (the period's To at first); OK opens the analysis window on it in the base currency.

#include <memory>
#include <QDialog>

#include "core/db/core.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace mintor::forms {

class WindowLife;

class TFanlsys : public QDialog {
    Q_OBJECT
public:
    explicit TFanlsys(QWidget* parent = nullptr);
    ~TFanlsys() override;

    void attach_core(Core* core) { core_ = core; }
    Core* core() const;

    QLabel* Label1;
    QLineEdit* Edit1;
    QLabel* Label2;
    QLineEdit* Edit2;
    QPushButton* PickDateBtn;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    void OKBtnClick();
    void PickDateBtnClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    std::unique_ptr<WindowLife> life_;
    Core* core_ = nullptr;
};

extern TFanlsys* Fanlsys;

}  // namespace mintor::forms
