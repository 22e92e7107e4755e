#pragma once
// TFtxnip3: the transaction input form, the one dialog in which payments, receipts, transfers
// and FX deals are entered and edited, with a separate posting date, cashback, a split
// between two internal accounts, a batch and a repeat schedule. It shows and gathers; the
// record is built and checked by build_entry (core/posting/txn_entry.h) and stored by
// save_entered_txn (core/posting/txn_save.h). One instance for the program; modal.
//
// Entry that keeps going: "Add and new" (Ctrl+Enter) saves as "Add" does and starts the next
// entry in the same window, keeping the date, the accounts and the type, with the amount and
// description empty and the focus on the amount. Tab runs amount, external account, channel,
// counterparty, internal account, description; the channel is a drop-down of the external
// account's open channels; a counterparty name that matches none offers to make it.

#include <QDialog>

#include "core/posting/entry_selections.h"
#include "core/posting/txn_entry.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace mintor {
class Core;
}

namespace mintor::forms {

class AccBox;

class TFtxnip3 : public QDialog {
    Q_OBJECT
public:
    explicit TFtxnip3(QWidget* parent = nullptr);
    ~TFtxnip3() override;

    // The entries of the form (see the free functions below).
    bool enter_new_txn(Core& core, TTxn& rec, const QString& tag = QString());
    int new_txn_from_previous(Core& core);
    int new_txn_for_acc(Core& core, int kind, const Tacc& acc);
    bool edit_txn(Core& core, TTxn& rec);
    bool edit_txn_by_id(Core& core, int id);
    // The sweep: a new entry on the prepared record with the sweep's slots as selections.
    bool sweep_input(Core& core, TTxn& rec, SweepSlots& picks);

    // The remembered selections (shared by every opening).
    static EntrySelections& selections();
    // The record the form would build now (for tests and the save).
    EntryForm gather() const;
    bool is_new_mode() const { return mode_ == QLatin1Char('N'); }
    // The ledger the form works on (the program's, or the one a test gives it).
    void attach_core(Core* core) { core_ = core; }
    Core* core() const { return core_; }

    // header
    QLabel* IdLbl;
    QLabel* DateCapLbl;  // "Today" in new mode
    QLabel* DateLbl;
    QLabel* InstanceLbl;
    QLabel* InstanceVal;
    QTabWidget* PageControl1;
    QWidget* BasicsTab;
    QWidget* RepeatTab;
    QWidget* CashbackTab;
    QWidget* FxTab;
    QWidget* BatchTab;
    QWidget* SplitTab;

    // Basics
    QGroupBox* TypeGrp;
    QRadioButton* PaymentRB;
    QRadioButton* ReceiptRB;
    QRadioButton* TransferRB;
    QRadioButton* FxRB;
    QPushButton* PlusMinusBtn;
    QGroupBox* PayTypeGrp;
    QRadioButton* CashRB;
    QRadioButton* CreditRB;
    QGroupBox* TfrTypeGrp;
    QRadioButton* ExternalRB;
    QRadioButton* InternalRB;
    QGroupBox* FxDirGrp;
    QRadioButton* BuyRB;
    QRadioButton* SellRB;
    QCheckBox* ActualCB;
    QLineEdit* ActualEd;
    QToolButton* ActualPrevBtn;
    QToolButton* ActualNextBtn;
    QToolButton* ActualCalBtn;
    QCheckBox* PostingCB;
    QLineEdit* PostingEd;
    QToolButton* PostingPrevBtn;
    QToolButton* PostingNextBtn;
    QToolButton* PostingCalBtn;
    QLabel* AmountLbl;
    QLineEdit* AmountEd;
    QPushButton* CcyLbl;
    QLabel* ExtAccLbl;
    AccBox* ExtAccBox;
    QComboBox* ExtChCombo;  // the external account's open channels ("< no channel >" first)
    QToolButton* ExtChBtn;
    QToolButton* ProviderBtn;
    QLabel* CptyLbl;
    AccBox* CptyBox;
    QCheckBox* ProposeCB;  // offer the last amount and description of the counterparty
    QLabel* IntAccLbl;
    AccBox* IntAccBox;
    QLineEdit* DescEd;
    QToolButton* DescClearBtn;
    QToolButton* DescRecallBtn;
    QLineEdit* RefEd;
    QCheckBox* CancelledCB;

    // Repeat
    QCheckBox* RepeatCB;
    QRadioButton* DailyRB;
    QRadioButton* WeeklyRB;
    QRadioButton* MonthlyRB;
    QRadioButton* YearlyRB;
    QLineEdit* IncrementEd;
    QLineEdit* RptFromEd;
    QLineEdit* UntilEd;
    QLineEdit* CountEd;
    QLineEdit* ReminderEd;
    QCheckBox* ActiveCB;

    // Cashback
    QCheckBox* CashbackCB;
    QLabel* CashAccLbl;
    AccBox* CashAccBox;
    QLineEdit* CashbackAmtEd;

    // Foreign currency
    QGroupBox* FgnGrp;  // "Receive" / "Pay"
    QPushButton* FxCcyLbl;
    QLineEdit* FxAmountEd;
    QLabel* FxAccLbl;
    AccBox* FxAccBox;
    QToolButton* FxChBtn;
    QLabel* RateLbl;
    QLineEdit* RateEd;
    QPushButton* UseBtn;
    QPushButton* CalcFgnBtn;
    QPushButton* CalcHomeBtn;
    QLineEdit* CommissionEd;

    // Batch
    QRadioButton* BatchNoneRB;
    QRadioButton* BatchNewRB;
    QRadioButton* BatchAddRB;
    QLineEdit* BatchNumEd;

    // Split
    QCheckBox* SplitCB;
    QLineEdit* SplitTotalEd;
    AccBox* SplitAcc1Box;
    QLineEdit* SplitAmt1Ed;
    AccBox* SplitAcc2Box;
    QLineEdit* SplitAmt2Ed;
    QPushButton* CalculateBtn;

    QPushButton* AddBtn;
    QPushButton* AddNewBtn;  // "Add and new"
    QPushButton* CancelBtn;

    // Whether the last opening ended with "Add" (rather than Cancel after "Add and new").
    bool closed_by_add() const { return closed_by_add_; }

    // Handlers (public so that tests and the keyboard reach the same paths).
    void AddBtnClick();
    void AddNewBtnClick();
    void PlusMinusBtnClick();
    void CalculateBtnClick();
    void UseBtnClick();
    void CalcFgnBtnClick();
    void CalcHomeBtnClick();
    void DescRecallBtnClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void build_widgets();
    QWidget* build_basics();
    QWidget* build_repeat();
    QWidget* build_cashback();
    QWidget* build_fx();
    QWidget* build_batch();
    QWidget* build_split();
    void connect_handlers();
    void set_tab_order();

    bool open_new(Core& core, TTxn& rec, const QString& tag);
    bool run_modal();
    void fill_from(const TTxn& rec);
    void relayout();
    void set_captions();
    void set_colours();
    void show_ext_channel();
    void show_fx_channel();
    void type_clicked();
    void fx_clicked();
    void pick_ccy();
    void pick_fx_ccy();
    void cpty_chosen();
    void propose_from_last();
    void choose_ext_channel();
    void fill_ext_channels();
    void ext_channel_chosen(int index);
    QChar ext_direction() const;
    bool offer_new_cpty(const QString& name, int& id);
    bool save_entry();
    void start_next_entry();
    void choose_fx_channel();
    void provider_click();
    void step_date(QLineEdit* box, QCheckBox* tick, int days);
    void calendar(QLineEdit* box, QCheckBox* tick);
    void repeat_toggled(bool on);
    void cashback_toggled(bool on);
    void split_toggled(bool on);
    void page_changed(int index);
    void remember_selections();
    EntryType entry_type() const;

    int layout_of_type() const;  // 0 payment, receipt or FX; 1 external transfer; 2 internal transfer
    void save_slots();
    void load_slots();
    QString channel_suffix(int chnum) const;

    Core* core_ = nullptr;
    int layout_ = -1;  // the slots the account boxes show now
    int ext_ch_ = 0;   // the channel of the first account box
    int picked_ch_ = 0;  // the channel chosen with an account picked from its list
    int fx_ch_ = 0;
    bool saved_ = false;
    bool closed_by_add_ = false;
    QString inherited_desc_;  // the description the entry came with, until the user types one
    QChar mode_ = QLatin1Char('N');
    bool filling_ = false;
    int last_page_ = 0;
    TTxn old_rec_;
};

extern TFtxnip3* FTxnip3;

// The form of the running program (made when it does not exist yet).
TFtxnip3* txn_input_form();

// Opens the form in new mode on the record (its id becomes 0, its reference the tag); true
// when saved, the record then holding the saved transaction.
bool enter_new_txn(Core& core, TTxn& rec, const QString& tag = QString());
// A new entry from the previous one with amount 0; the saved id or 0.
int new_txn_from_previous(Core& core);
// A new entry from an account: kind 1 payment, 2 receipt, 3 transfer to, 4 transfer from.
int new_txn_for_acc(Core& core, int kind, const Tacc& acc);
// Editing a stored transaction (or a repeater master record); true when saved.
bool edit_txn(Core& core, TTxn& rec);
bool edit_txn_by_id(Core& core, int id);

}  // namespace mintor::forms
