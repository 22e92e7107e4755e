#pragma once
// TFfxgainloss: "Post FX Gain/Loss" (modal), opened by the account valuation's "Post": the
// valuation date, the difference to post (positive a gain, negative a loss) and the internal
// account that takes it (the one used last; a click on it, or "...", picks another). OK
// posts it through the core (fx_gainloss.h) and commits.

#include <memory>
#include <QDialog>

#include "core/db/core.h"
#include "qwellib/dates.h"

class QLineEdit;
class QPushButton;
class QToolButton;

namespace mintor::forms {

class WindowLife;

class TFfxgainloss : public QDialog {
    Q_OBJECT
public:
    explicit TFfxgainloss(QWidget* parent = nullptr);
    ~TFfxgainloss() override;

    void attach_core(Core* core) { core_ = core; }
    Core* core() const;

    // Runs the dialog; the id of the transaction posted, 0 when none was.
    int post(qwel::Date date, qint64 amount);
    int account_id() const { return account_id_; }
    // Sets the internal account the dialog shows (0 = none).
    void set_account(int id);

    void OKBtnClick();
    void CtgyBtnClick();

    QLineEdit* DateBx;
    QLineEdit* AmtBx;
    QLineEdit* CtgyBx;
    QToolButton* CtgyBtn;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::unique_ptr<WindowLife> life_;
    Core* core_ = nullptr;
    qwel::Date date_;
    qint64 amount_ = 0;
    int account_id_ = 0;
    int posted_ = 0;
};

extern TFfxgainloss* Ffxgainloss;

TFfxgainloss* fx_gain_loss_dialog(Core& core);
// post of that dialog.
int post_fx_gain_loss(Core& core, qwel::Date date, qint64 amount);

}  // namespace mintor::forms
