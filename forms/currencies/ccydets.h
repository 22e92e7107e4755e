#pragma once
// TFccydets: the currency details dialog ("Currency details"), modal. Mode 'N' enters a new
// currency (the first one, while the ledger has no base currency, becomes the Base Currency
// and brings the default pot); mode 'E' changes a currency's name (its code is its key and
// stays). The core checks and writes; on OK the currency becomes the selected one and the
// work is committed.

#include <memory>
#include <QDialog>
#include <QString>

#include "core/db/core.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace mintor::forms {

class WindowLife;

class TFccydets : public QDialog {
    Q_OBJECT
public:
    explicit TFccydets(QWidget* parent = nullptr);
    ~TFccydets() override;

    void attach_core(Core* core) { core_ = core; }
    Core* core() const;

    // Runs the dialog in mode 'N' (code ignored) or 'E' (the currency's code); true when saved.
    bool edit_ccy(QChar mode, const QString& code);
    QChar mode() const { return mode_; }

    void OKBtnClick();

    QLineEdit* CodeBx;  // "Currency code "
    QLineEdit* NameBx;  // "Name "
    QLabel* BaseLbl;    // whether this is (or will be) the Base Currency
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    std::unique_ptr<WindowLife> life_;
    Core* core_ = nullptr;
    QChar mode_ = QLatin1Char('N');
};

extern TFccydets* Fccydets;

// The dialog of the running program (made when it does not exist yet) on the given core.
TFccydets* ccy_details_dialog(Core& core);
// edit_ccy of that dialog.
bool ccy_details(Core& core, QChar mode, const QString& code);

}  // namespace mintor::forms
