#pragma once
// TFAccs: the account list. One class, three long-lived windows made at start-up: the
// external account list (tag 1, list type 1: the accounts in the selected currency), the
// internal account list (tag 2, list type 6: categories and pots) and the counterparty list
// (tag 3, list type 4). Each is a browser opened from the main form, where choosing a row
// opens the account's postings list, and a modal picker for other windows, where choosing a
// row leaves the account (and, for an external account, the channel chosen with it) in the
// core's pick records (core.acclists) and ends the window with OK.
//
// The list operations (select_acc, list_accs, ...) work on the current list, which
// init_acc_list (or a list window that becomes active) chooses.

#include <memory>

#include "core/accounts/acclist.h"
#include "forms/common/list_window.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace mintor::forms {

class TFAccs : public ListWindow {
    Q_OBJECT
public:
    // tag 1, 2 or 3 with its list type code 1, 6 or 4; object name "FAccs" + tag.
    TFAccs(int tag, int list_code, QWidget* parent = nullptr);
    ~TFAccs() override;

    // The core the list works on (the program's core unless another is attached).
    void attach_core(Core* core) override;

    int tag() const { return tag_; }
    int list_code() const { return list_code_; }
    AccList& list() { return *list_; }
    // Whether the window runs as a modal picker now.
    bool picking() const { return picking_; }

    // Makes this the current list for the type (1, 3, 4 or 6), and ticks the type's start-with
    // filter (Recent or Favorites) without reloading.
    void init(int type);
    // Browser: init, load, show.
    void list_accs(int type);
    // Picker: init, load, position on id when above 0, run modally. True when a row was
    // picked; the pick is in the core's pick records.
    bool select_acc(int type, int id = 0);

    // Builds and runs the list's statement under the ticked filter, seeks the name box's
    // text, sets the caption, the counter and the Default button.
    void load_acc_list();
    // Reloads and stands on the row it stood on (or the one after it when that has gone).
    void refresh() override;
    void refresh_acc_list() { refresh(); }
    // Positions the grid on the account; false when it is not listed.
    bool posn_at(int id);
    // The seek of the name box's text; true when a name starts with it.
    bool seek_acc_name();
    // ">": seek, widening the filter while nothing is found.
    bool widen_seek();
    // Picks the row of this account: the picker selects it, the browser opens its postings.
    void pick_acc_row(int id);
    // The row's account (null when none).
    const AccListRow* row_at(int row) const;
    // The filter the radios tick.
    AccFilter ticked_filter() const;
    // Ticks the filter's radio without its click handler.
    void tick_filter(AccFilter f);
    void go_to_row(int row, bool context = true);

    // Actions
    void OKBtnClick();
    void DefaultBtnClick();
    void do_add();
    void Search1Click();
    void Dormancy1Click();
    void StartWith1Click(int value);
    void FavoriteClick();
    void DefaultMarkClick();
    void DetailsClick();
    void CloseAccClick();
    void DeleteClick();
    // The find-account picker on text (typing in the grid or the name box); a pick there is
    // picked here.
    void find_from_typing(const QString& text);
    // Enables and ticks the popup's entries for the current row.
    void updateActions() override;

    QPushButton* FirstBtn;
    QPushButton* LastBtn;
    QToolButton* UpBtn;
    QToolButton* DownBtn;
    QGroupBox* RadioGroup1;
    QRadioButton* FavRB;
    QRadioButton* RecentRB;
    QRadioButton* DormantRB;
    QRadioButton* ClosedRB;
    QRadioButton* UnusedRB;
    QRadioButton* AllRB;
    QLineEdit* Edit1;
    QPushButton* JumpBtn;
    QPushButton* DefaultBtn;
    QLabel* CountLbl;
    QPushButton* OKBtn;

    QAction* New1;
    QAction* Search1;
    QAction* Export1;
    QMenu* Options1;
    QAction* Dormancy1;
    QAction* StartFavs1;
    QAction* StartRecents1;
    QAction* Select1;
    QAction* Favorite1;
    QAction* DefaultMark1;
    QAction* Postings1;
    QAction* Details1;
    QAction* CloseAcc1;
    QAction* Delete1;

    // The grid's columns.
    enum Column { Name = 0, Status, Period, Balance };

protected:
    // The list's statement under the ticked filter.
    bool load_rows(Core& core, RowsData& rows) override;
    // The caption, the counter, the column titles and the Default button.
    void rows_shown() override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void build_widgets();
    void build_menus();
    RowsData list_rows() const;
    void select(int id);
    void take_found_pick();
    void make_current();
    void set_hints();
    void FilterClick(AccFilter f);
    void scroll_rows(int step);
    int tag_;
    int list_code_;
    std::unique_ptr<AccList> list_;
    bool picking_ = false;
};

extern TFAccs* FAccsExt;   // tag 1: external accounts
extern TFAccs* FAccsInt;   // tag 2: categories and pots
extern TFAccs* FAccsCpty;  // tag 3: counterparties

// The list window of a type (1, 3, 4, 6) on the core (made when it does not exist yet:
// the program makes the three at start-up); null for a type without a list.
TFAccs* acc_list_window(Core& core, int type);
// Makes the type's list the current list (accs.init); a type without a list reports
// "Program error : accs.init" and changes nothing (null).
TFAccs* init_acc_list(Core& core, int type);
// The browser of a type's list (non-modal).
void list_accs(Core& core, int type);
// The modal picker of a type (1 external account, 3 category, 6 pot, 4 counterparty); true
// when the user picked a row, the pick then in core.acclists (last_read; sel_ctgy or
// sel_cpty; sel_channel for an external account, chosen in the channel direction
// core.acclists.channel_direction). Type 0 gives false at once.
bool select_acc(Core& core, int type);
// The same, standing on the account id first (when it is listed).
bool select_acc_at(Core& core, int type, int id);

// Fills the main form's hooks of the account lists: "List accounts", the name/notes search,
// and the account picker other windows call (pick_account).
void install_acc_list_hooks();

}  // namespace mintor::forms
