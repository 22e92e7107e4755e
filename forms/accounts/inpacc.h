#pragma once
// TFinpacc: the find-account picker ("Find account", retitled at use to the type name and
// " search (old-style)"). A modal name search over every account of one type, in every
// currency, that sorts the matches into the tabs Actives, Dormants and Closed; a pick reads
// the account into the core's last-read record (an external account with the channel chosen
// in mode 'X'); when nothing matches it offers to create the account.

#include "core/accounts/find_acc.h"
#include "forms/common/list_window.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace mintor::forms {

class TFinpacc : public ListWindow {
    Q_OBJECT
public:
    explicit TFinpacc(QWidget* parent = nullptr);
    ~TFinpacc() override;

    // The modal search for a type (3 and 6 search both) seeded with text; true when an
    // account was picked (it is then in core.acclists.last_read).
    bool find_acc(int type, const QString& text);

    // The default button: "Search" runs the search, "Select" picks the highlighted item.
    void SearchBtnClick();
    // Runs the search for the name box's text; when nothing matches, goes on to New.
    void run_search();
    // Picks the account of an item.
    void pick(int id);
    // Creates an account named after the name box's text through the new-account dialog.
    void NewBtnClick();
    // Clears the tabs and goes back to "Search".
    void NewSearch1Click();
    // The list of the active tab.
    QTableView* active_list() const;
    // The popup for the row at pos (viewport coordinates of list) or, from the keyboard, the
    // current row.
    void open_popup(QTableView* list, const QPoint& pos, bool from_keyboard);

    QLineEdit* Edit1;
    QGroupBox* RadioGroup1;
    QRadioButton* StartsRB;
    QRadioButton* ContainsRB;
    QTabWidget* PageControl1;
    QTableView* ActivesLB;  // the list's own grid
    QTableView* DormantsLB;
    QTableView* ClosedLB;
    QPushButton* SearchBtn;
    QPushButton* NewBtn;
    QAction* NewSearch1;
    QAction* Details1;
    QAction* MakeFavorite1;

protected:
    // The search again (nothing before the first one), the actives in the list's own grid.
    bool load_rows(Core& core, RowsData& rows) override;
    void rows_shown() override;
    void showEvent(QShowEvent* e) override;

private:
    RowsModel* model_of(int tab) const;
    void set_searching(bool searching);
    int popup_id_ = 0;
    int type_ = 0;
    bool searched_ = false;
    FindAccResult found_;
    std::vector<GridPopup*> popups_;
};

extern TFinpacc* FInpacc;

// The picker of the running program (made when it does not exist yet) on the core, run for
// the type with the text (find_acc above).
bool find_acc(Core& core, int type, const QString& text);

}  // namespace mintor::forms
