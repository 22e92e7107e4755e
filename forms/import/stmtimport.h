#pragma once
// The statement import window (TFStmtImport): choose a statement file (OFX/QFX, QIF or CSV)
// and the external account it belongs to, preview every line with what will happen to it
// (new: the payment, receipt or transfer it becomes; duplicate: skipped; matched: the posting
// it reconciles), pick the counterparty or category of lines the rules did not know, then
// import: nothing is written before that, and the import is one undoable operation. When
// the statement has a closing balance (OFX LEDGERBAL, or typed in), the window compares it
// with the account's running balance, says clearly when they disagree, and offers to
// reconcile the account at that date. A file of several statements shows them in a list to
// choose from (the one whose account number the account's details hold is chosen at once); a
// remembered CSV mapping made on another layout is not used (the user is told). A large
// import shows how far it has come in a progress notice.
// Opened through the main hooks (import_statement) from the Transactions menu and from an
// external account's postings list.

#include <memory>
#include <QMainWindow>
#include <QStringList>

#include "core/import/import_run.h"
#include "core/import/statement_file.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace mintor {
class Core;
}

namespace mintor::forms {

class WindowLife;

class TFStmtImport : public QMainWindow {
    Q_OBJECT
public:
    explicit TFStmtImport(QWidget* parent = nullptr);
    ~TFStmtImport() override;

    void attach_core(Core* core);
    Core* core() const;

    // Shows the window on the account (0: the user chooses it).
    void open_for(int accid);
    // Reads the file and previews it; false (with the reason in ErrorLbl and a message) when
    // the file cannot be read or does not fit the account.
    bool PreviewBtnClick();
    // Imports what the preview shows (see the opening comment); true when it was written.
    bool ImportBtnClick();
    void BrowseBtnClick();
    void CsvBtnClick();
    // Pick for the selected lines: a counterparty, an external account (the line becomes a
    // transfer), a category or pot.
    void CptyBtnClick();
    void TfrBtnClick();
    void CtgyBtnClick();
    // The payee rules dialog; a preview nobody has picked in yet is made again with the new rules.
    void RulesBtnClick();

    const ImportPreview& preview() const { return preview_; }

    // The reconciliation at the statement's closing date; empty: the core's reconcile_balance.
    ReconcileCall reconcile;

    QLineEdit* FileEdit;
    QPushButton* BrowseBtn;
    QComboBox* FormatCombo;
    QComboBox* DatesCombo;
    QPushButton* CsvBtn;
    QComboBox* AccountCombo;
    QComboBox* StatementCombo;  // shown when the file holds several statements
    QLineEdit* ClosingEdit;      // the closing balance, when the file has none
    QLineEdit* ClosingDateEdit;
    QPushButton* PreviewBtn;
    QTableWidget* LinesGrid;
    QLabel* ErrorLbl;
    QLabel* SummaryLbl;
    QPushButton* CptyBtn;
    QPushButton* TfrBtn;
    QPushButton* CtgyBtn;
    QPushButton* RulesBtn;
    QCheckBox* ReconcileChk;
    QLabel* BalanceLbl;
    QPushButton* ImportBtn;
    QPushButton* CloseBtn;

private:
    std::unique_ptr<WindowLife> life_;
    void build_widgets();
    void fill_accounts(int accid);
    int chosen_account() const;
    void show_lines();
    void show_line(int row);
    void show_summary();
    void pick_for_selection(int type2, bool counterparty);
    void after_import();
    void set_error(const QString& text);
    QList<int> selected_lines() const;

    Core* core_ = nullptr;
    StatementReadOptions read_opts_;
    bool mapping_chosen_ = false;
    QString statements_of_;  // the file the statement list was filled for
    ImportPreview preview_;
    bool previewed_ = false;
    bool filling_ = false;
};

extern TFStmtImport* FStmtImport;

}  // namespace mintor::forms
