#pragma once
// TFSearch ("Transaction Search"): the search dialog. The radio buttons choose what to search
// for, the text box takes the amount, id, text or date; OK runs the search into the results
// window (searchr.h), which closes this dialog once it lists something.

#include <memory>
#include <QDialog>

#include "core/reports/txn_search.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace mintor::forms {

class WindowLife;

class TFSearch : public QDialog {
    Q_OBJECT
public:
    explicit TFSearch(QWidget* parent = nullptr);
    ~TFSearch() override;

    void attach_core(Core* core) { core_ = core; }
    Core* core() const;

    // show_txn_search: the dialog with an empty text box, focused unless "All (Journal)",
    // "Cancelled" or "Transaction id range " is chosen.
    void show_search();
    // The kind the radio buttons give, in the order OK reads them.
    SearchKind chosen_kind() const;
    // Puts the focus in the text box with its text selected.
    void focus_text();
    // "Regenerate missing instances" is ticked.
    bool regen_missing() const;

    QLabel* TextLbl;
    QLineEdit* Edit1;
    QRadioButton* AmountRB;
    QRadioButton* TxnIdRB;
    QRadioButton* TextRB;
    QRadioButton* JournalRB;
    QRadioButton* CancelledRB;
    QRadioButton* InstancesRB;
    QRadioButton* BatchRB;
    QRadioButton* IdRangeRB;
    QRadioButton* StraddlesRB;
    QRadioButton* InputDateRB;
    QCheckBox* RegenCB;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    void OKBtnClick();
    // What choosing a radio button does to the text box (and the calendar for the dates).
    void radio_chosen(QRadioButton* rb);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::unique_ptr<WindowLife> life_;
    void pick_date_into_box(const QString& caption);
    void fit_box_state();
    Core* core_ = nullptr;
};

extern TFSearch* FSearch;

}  // namespace mintor::forms
