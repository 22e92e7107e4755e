#pragma once
// Tfcptypots: the counterparty categories window ("Counterparty Categories"). It shows the
// categories used with a counterparty in one direction ("Purchase from": payments, "Sale to":
// receipts) on three tabs, Preferred, Hidden and Closed, and lets the user hide and unhide
// them, make one the default (hiding the others), hide all but one, list their transactions,
// view or close a category. Opened plainly (cpty_ctgies, not modal) or as the chooser of the
// transaction input (choose_cpty_ctgy, modal).

#include "core/accounts/cpty_links.h"
#include "forms/common/list_window.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace mintor::forms {

class Tfcptypots : public ListWindow {
    Q_OBJECT
public:
    explicit Tfcptypots(QWidget* parent = nullptr);
    ~Tfcptypots() override;

    // The window for the counterparty, in the direction its kind gives ('S' for a payer,
    // else 'P'), not modal.
    void cpty_ctgies(int cptyid);
    // The chooser: without showing anything 0 when there is no preferred category, with mode
    // 2 the one preferred category (else 0), with mode 1 the only preferred category; else
    // shown modally on the Preferred tab: the chosen category's id, -1 when cancelled.
    int choose_cpty_ctgy(int cptyid, QChar direction, int mode);

    int cptyid() const { return cptyid_; }
    QChar direction() const { return direction_; }
    bool choosing() const { return choosing_; }

    QLabel* CptyLbl;
    QRadioButton* PurchRdio;  // "Purchase from"
    QRadioButton* SaleRdio;   // "Sale to"
    QTabWidget* PageControl1;
    QWidget* PreferredTab;
    QWidget* HiddenTab;
    QWidget* ClosedTab;
    QTableView* PreferredList;  // the list's own grid
    QTableView* HiddenList;
    QTableView* ClosedList;
    QPushButton* OKBtn;     // "Select"
    QPushButton* OtherBtn;  // "Other/New"
    QPushButton* CancelBtn;
    QAction* Hideall1;
    QAction* Select1;
    QAction* Hide1;
    QAction* Unhide1;
    QAction* SetDefault1;
    QAction* ListTxns1;
    QAction* ViewDetails1;
    QAction* CloseAcc1;

    void OKBtnClick();
    void OtherBtnClick();
    void Hide1Click();
    void Unhide1Click();
    void SetDefault1Click();
    void Hideall1Click();
    void ListTxns1Click();
    void ViewDetails1Click();
    void CloseAcc1Click();
    // Enables the popup's items for the active tab.
    void updateActions() override;

protected:
    // The links again, the preferred ones in the list's own grid, the others on their tabs.
    bool load_rows(Core& core, RowsData& rows) override;
    void rows_shown() override;

private:
    QTableView* active_list() const;
    int current_ctgy() const;
    void set_direction_radios();
    void direction_clicked(QChar direction);
    void set_captions();
    int cptyid_ = 0;
    QChar direction_ = QLatin1Char('P');
    bool choosing_ = false;
    int result_ = 0;
    CptyCtgyLinks links_;
    RowsModel* hidden_rows_;
    RowsModel* closed_rows_;
};

extern Tfcptypots* Fcptypots;

// The program's window (made when it does not exist yet) on the given core.
Tfcptypots* cpty_ctgy_window(Core& core);
void cpty_ctgies(Core& core, int cptyid);
int choose_cpty_ctgy(Core& core, int cptyid, QChar direction, int mode);

}  // namespace mintor::forms
