#pragma once
// Tfrecbal: "Reconcile account balance", editing an existing reconciled balance (a type Z
// transaction): its date and the balance that agreed with the statement. Save re-posts it
// through the core (edit_reconciled_balance: the checks and the question of any edit) and
// commits; a date or amount that does not read leaves the form open and changes nothing.
//
// The form also fills the main hooks of reconciliation that the postings list and the input
// form call: a posting's mark, a new reconciled balance, the account's last reconciled date
// and this form on a reconciled balance.

#include <memory>
#include <QDialog>

#include "core/db/core.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;

namespace mintor::forms {

class WindowLife;

class Tfrecbal : public QDialog {
    Q_OBJECT
public:
    explicit Tfrecbal(QWidget* parent = nullptr);
    ~Tfrecbal() override;

    void attach_core(Core* core) { core_ = core; }
    Core* core() const;

    // Loads the reconciled balance and shows the form modally (the form is placed and its
    // dialog run by run_modal; tests drive load + the buttons instead). False when the
    // transaction is not a reconciled balance that can be read.
    bool load(int txnid);
    // load, then the modal run; true when saved.
    bool edit_reconciled_balance(int txnid);

    void SaveBtnClick();
    void PickDateBtnClick();

    QLabel* NameLbl;    // the account name
    QLabel* TypeLbl;    // "  ( " + type name + " )"
    QLabel* CcyLbl;     // the account currency
    QLabel* TxnIdLbl;   // "Txn id " + id
    QLineEdit* Edit1;   // the date, yyyy-mm-dd
    QToolButton* PickDateBtn;
    QLineEdit* Edit2;   // the balance
    QPushButton* SaveBtn;
    QPushButton* CancelBtn;
    QTimer* Timer1;     // 500 ms after showing: focus in the date

private:
    std::unique_ptr<WindowLife> life_;
    Core* core_ = nullptr;
    int txnid_ = 0;
};

extern Tfrecbal* Frecbal;

}  // namespace mintor::forms
