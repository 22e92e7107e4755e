#pragma once
// Tfdptxn: the transaction details window ("Transaction details", or "Repeater Master
// details" for a repeater master): the program's one read-only view of a single transaction
// or master, with its accounts, their directions, the postings it should have, its batch and
// repeater, and every action on it (quick and full edits, batch, unstraddle, cancel, repeat,
// new from it, templates, delete, the lists it belongs to). Not modal; one window that shows
// one record until another replaces it.

#include <memory>
#include <QDialog>

#include "core/db/core.h"
#include "core/store/records.h"
#include "forms/common/txn_actions.h"

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;

namespace mintor::forms {

class WindowLife;

class ClickLabel;

class Tfdptxn : public QDialog {
    Q_OBJECT
public:
    explicit Tfdptxn(QWidget* parent = nullptr);
    ~Tfdptxn() override;

    void attach_core(Core* core) { core_ = core; }
    Core* core() const;

    // Reads and shows the transaction; a missing one is reported ("Txn not found <id>") and
    // the window keeps what it showed. True when shown.
    bool show_txn_details(int id);
    // Shows the record as it is (a repeater master as a transaction record).
    void show_record_details(const TTxn& rec);
    const TTxn& record() const { return rec_; }
    // Shows the record again as the ledger has it now.
    void refresh();

    // The directions of the three account slots of a transaction type ("( FROM )", "( TO )",
    // or empty).
    static QString direction(QChar type, int slot);

    // Actions (menus and buttons).
    void UnstraddleClick();
    void RepeatClick(QChar freq);
    void TemplatesClick();
    void RptEditBtnClick();
    void MoreBtnClick();
    void DeactivateBtnClick();
    void InstsBtnClick();
    void InpDateBtnClick();
    void PstgsBtnClick(int slot);
    void AccNameClick(int slot);
    void ChanValClick();

    QMenuBar* MainMenu1;
    TxnMenu* Txn;  // the actions on the transaction shown
    QAction* Close1;
    QAction* Refresh1;
    QMenu* Edit1;
    QMenu* EditQuick1;
    QAction* Amount1;
    QAction* Description1;
    QAction* Reference1;
    QAction* EditFull1;
    QAction* AddToBatch1;
    QAction* RemoveFromBatch1;
    QAction* Unstraddle1;
    QAction* CancelTxn1;
    QMenu* Repeat1;
    QAction* Monthly1;
    QAction* Yearly1;
    QAction* Justnextyear1;
    QAction* New1;
    QAction* Templates1;
    QAction* Delete1;

    QLabel* IdLbl;
    QLabel* IdVal;
    QLabel* BatchVal;
    QPushButton* ViewBatchBtn;
    QLabel* TypeVal;
    QLabel* TxnDateVal;
    QLabel* PstgDateVal;
    QLabel* ActDateVal;
    QLabel* ChanLbl;
    ClickLabel* ChanVal;
    QLabel* DescVal;
    QLabel* AmtVal;
    QLabel* ValueLbl;
    QLabel* ValueVal;
    ClickLabel* AccName[3];
    QLabel* AccType[3];
    QLabel* Mark[3];
    QPushButton* PstgsBtn[3];

    QGroupBox* RptBox;
    QLabel* MasterLbl;
    QLabel* GenLbl;
    QLabel* RemdrLbl;
    QLabel* StepLbl;
    QLabel* StartLbl;
    QLabel* EndLbl;
    QLabel* CountLbl;
    QPushButton* RptEditBtn;
    QPushButton* MoreBtn;
    QPushButton* DeactivateBtn;
    QPushButton* InstsBtn;

    QLabel* StampLbl;
    QPushButton* InpDateBtn;
    QPushButton* JournalBtn;
    QLabel* StatusPanel;

private:
    std::unique_ptr<WindowLife> life_;
    void fill();
    void check_postings();
    void txn_changed(const TxnChange& c);
    // After an action that changed data: commit and show the record again.
    void done(bool changed);

    Core* core_ = nullptr;
    TTxn rec_;
    Tacc accs_[3];
};

extern Tfdptxn* Fdptxn;

// The window of the running program (made when it does not exist yet) on the given core.
Tfdptxn* dptxn_window(Core& core);
bool show_txn_details(Core& core, int id);
void show_record_details(Core& core, const TTxn& rec);

// The step text of a repeater: "Every day", "Every 2 weeks", ...; "Master not found" for X.
QString repeat_step_text(QChar freq, int rptinc);
// A rate with five decimals, thousands separated.
QString rate_five_text(double rate);

}  // namespace mintor::forms
