#pragma once
// TFPstgs: the postings list ("Postings"). The postings of one account, counterparty,
// category or pot (or the diary's) in the selected currency, in date order, with the
// brought-forward line, Statement mode with running balances, totals, positioning, and every
// action that starts from a posting (its transaction, reconciling, moving it within its day,
// assigning a category or external account, sweeping the balance, the contra account, Back,
// the exports). The grid reads its rows as it shows them.

#include <QMainWindow>
#include <QPointer>

#include "core/balances/postings_list.h"
#include "forms/balances/postings_model.h"
#include "forms/common/txn_actions.h"

class QAction;
class QActionGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableView;
class QToolButton;

namespace mintor::forms {

class ClickLabel;
class WindowLife;

class TFPstgs : public QMainWindow {
    Q_OBJECT
public:
    explicit TFPstgs(QWidget* parent = nullptr);
    ~TFPstgs() override;

    // The core the list works on (the program's core unless another is attached).
    void attach_core(Core* core);
    Core* core() const;

    // Shows the list for an account (negative: ignored; 0: the diary's postings, "All").
    void open_postings(int acc_id);
    // Shows the list for an account, with the "When" choice that shows the transaction, on it.
    void open_postings_at(int acc_id, int txn_id);
    // Shows the list for an account in Statement mode standing on the day, as "Now" stands
    // on today; the "When" choice is the one that holds the day.
    void open_statement_at(int acc_id, qwel::Date day);
    // Rebuilds and reopens the list, in Statement mode or not, standing on the transaction
    // (0: the first row).
    void refresh_postings(bool running, int txn_id = 0);

    PostingsList& list() { return *list_; }
    // The posting the grid stands on (null when none).
    const PostingRow* current_posting() const;
    int current_row() const;
    // Moves the grid to a row (reading rows up to it as needed).
    void go_to_row(int row);
    // The title line of the exports.
    QString export_title() const;
    // Forgets the account shown (the ledger closed).
    void forget();

    // Grid and labels
    PostingsModel* Query1;
    QTableView* DBGrid1;
    QLabel* AccNameLbl;
    QLabel* Label4;
    ClickLabel* CcyLbl;
    QLabel* Panel5;
    ClickLabel* RfrOsLbl;
    QLabel* Label1;
    QComboBox* ComboBox1;
    QPushButton* Button2;  // "Statement"
    QGroupBox* WhenBox;
    QRadioButton* PeriodRB;
    QRadioButton* PeriodPlusRB;
    QRadioButton* AllRB;
    QGroupBox* PositionBox;
    QPushButton* FirstBtn;
    QPushButton* LastBtn;
    QPushButton* NowBtn;
    QPushButton* BalDateBtn;
    QPushButton* SpecifiedBtn;
    QPushButton* LastRecBtn;
    QToolButton* UpBtn;
    QToolButton* DownBtn;
    QPushButton* TotsBtn;
    QLabel* CrTotLbl;
    QLabel* DrTotLbl;
    QLabel* NetTotLbl;

    // Menus
    QMenu* Transact1;
    QMenu* Filter1;
    QMenu* Assign1;
    QMenu* Export1;
    QMenu* View1;
    QMenu* Columns1;
    QMenu* AutoFit1;
    QMenu* PopupMenu1;
    QMenu* QuickEdit1;
    QAction* PaymentOut1;
    QAction* TransferOut1;
    QAction* ReceiptIn1;
    QAction* TransferIn1;
    QAction* Templates1;
    QAction* FilterAll1;
    QAction* FilterPayments1;
    QAction* FilterReceipts1;
    QAction* FilterTransfers1;
    QAction* AssignCategory1;
    QAction* AssignExternal1;
    // the export entries (null when not offered)
    QAction* ToClipboard1 = nullptr;
    QAction* ToFileCSV1 = nullptr;
    QAction* ToFileTab1 = nullptr;
    QAction* ToPrinter1 = nullptr;
    QAction* Refresh1;
    QAction* Back1;
    QAction* Sum1;
    QAction* Font1;
    QAction* AutoFitNow1;
    QAction* AutoFitAlways1;
    QAction* ColTxnId1;
    QAction* ColInstance1;
    QAction* ColType1;
    QAction* ColRef1;
    QAction* ColCtgy1;
    QAction* ReconcilePosting1;
    QAction* AutoRefresh1;
    QAction* ReconcileBalance1;
    QAction* UnreconcileBalance1;
    QAction* ViewPosting1;
    QAction* MoveUp1;
    QAction* MoveDown1;
    QAction* ViewTxn1;
    QAction* QuickAmount1;
    QAction* QuickDescription1;
    QAction* QuickReference1;
    QAction* QuickPostingDate1;
    QAction* EditFull1;
    QAction* NewTxn1;
    QAction* CancelTxn1;
    QAction* DeleteTxn1;
    QAction* ViewBatch1;
    QAction* AddToBatch1;
    QAction* ContraPostings1;
    QAction* CategoryPostings1;
    QAction* SearchCptyCtgy1;
    QAction* Journal1;
    QAction* Sweep1;
    QAction* ImportStatement1;  // the statement import window on the account shown

    // Enables and captions the posting entries for the current row (the menus do this as
    // they open).
    void PopupMenu1Popup();
    // Actions (the menu items and buttons call these)
    void Button2Click();
    void TotsBtnClick();
    void show_totals();
    void move_intraday(int step);
    void assign(int type2);
    void sweep_balance();
    // The statement import window (import_statement hook) on the external account shown.
    void import_statement();
    void reconcile_posting();
    void reconcile_balance();
    void reconcile_selection();
    void last_reconciled();
    void position_at_date(int yyyymmdd);
    void back();
    void fit_columns();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void build_widgets();
    void build_menus();
    void build_popup();
    QAction* item(QMenu* menu, const char* name, const QString& caption);
    void fill_channel_box();
    // The list just opened shown: its choices, channels and rows, standing on the transaction.
    void show_opened(int txn_id);
    void show_labels();
    void align_totals();
    void refresh_keeping(bool running);
    void after_change(bool running, int txn_id);
    bool selected_txns(std::vector<int>& txns);
    void when_clicked(PostingsWhen w);
    void filter_clicked(PostingsFilter f);
    void column_switch(QAction* a, bool& setting);
    // The transaction actions' row, and what follows one of them.
    TxnTarget txn_target() const;
    void txn_changed(const TxnChange& c);
    void contra_postings(bool category);
    // The transaction search for the posting's counterparty and category (payments, receipts).
    void search_cpty_ctgy();
    void new_for_acc(QChar type, bool out);
    void currency_click();

    Core* core_ = nullptr;
    TxnMenu* txn_ = nullptr;
    std::unique_ptr<WindowLife> life_;
    std::unique_ptr<PostingsList> list_;
    bool auto_fit_always_ = true;
    bool loading_channels_ = false;
};

extern TFPstgs* FPstgs;

// The hint of the lists whose rows open a drill-down or the postings with one click.
QString one_click_hint();
// "Refresh display?"
bool ask_refresh_display();

}  // namespace mintor::forms
