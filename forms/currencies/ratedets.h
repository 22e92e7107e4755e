#pragma once
// TFratedets: entering a currency's exchange rate (modal): the mid-market rate and its date
// (the date last typed is offered again while the program runs), with a calendar button.
// The core checks and stores it (enter_rate: one rate per currency and date, a second one
// for a date replaces the first after asking); a stored rate is committed.

#include <memory>
#include <QDialog>
#include <QString>

#include "core/db/core.h"
#include "qwellib/dates.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace mintor::forms {

class WindowLife;

class TFratedets : public QDialog {
    Q_OBJECT
public:
    explicit TFratedets(QWidget* parent = nullptr);
    ~TFratedets() override;

    void attach_core(Core* core) { core_ = core; }
    Core* core() const;

    // Runs the dialog for the currency (never the base currency); the date of the rate
    // stored, the null date when nothing was.
    qwel::Date enter_rate(const QString& ccy);

    void OKBtnClick();
    void CalBtnClick();

    QLineEdit* RateBx;  // "Mid-market rate"
    QLineEdit* DateBx;  // "Rate date "
    QToolButton* CalBtn;
    QLabel* Label3;     // ccy + " per 1 " + base currency
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    // The date text typed last, offered next time.
    static QString last_date_text;

private:
    std::unique_ptr<WindowLife> life_;
    Core* core_ = nullptr;
    QString ccy_;
    qwel::Date stored_;
};

extern TFratedets* Fratedets;

TFratedets* rate_details_dialog(Core& core);
// enter_rate of that dialog.
qwel::Date rate_entry(Core& core, const QString& ccy);

}  // namespace mintor::forms
