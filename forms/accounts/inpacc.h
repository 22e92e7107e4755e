#pragma once
// TFinpacc: the find-account picker ("Find account", retitled at use to the type name and
// " search (old-style)"). A modal name search over every account of one type, in every
// currency, that sorts the matches into the tabs Actives, Dormants and Closed; a pick reads
// the account into the core's last-read record (an external account with the channel chosen
// in mode 'X'); when nothing matches it offers to create the account.

#include <QDialog>

class QAction;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace mintor {
class Core;
}

namespace mintor::forms {

class TFinpacc : public QDialog {
    Q_OBJECT
public:
    explicit TFinpacc(QWidget* parent = nullptr);
    ~TFinpacc() override;

    void attach_core(Core* core) { core_ = core; }
    Core* core() const { return core_; }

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
    // The list box of the active tab.
    QListWidget* active_list() const;
    // The popup for the item at pos (viewport coordinates of list) or, from the keyboard,
    // the current item.
    void open_popup(QListWidget* list, const QPoint& pos, bool from_keyboard);

    QLineEdit* Edit1;
    QGroupBox* RadioGroup1;
    QRadioButton* StartsRB;
    QRadioButton* ContainsRB;
    QTabWidget* PageControl1;
    QListWidget* ActivesLB;
    QListWidget* DormantsLB;
    QListWidget* ClosedLB;
    QPushButton* SearchBtn;
    QPushButton* NewBtn;
    QMenuBar* MainMenu1;
    QAction* NewSearch1;
    QAction* Close1;
    QMenu* PopupMenu1;
    QAction* Details1;
    QAction* MakeFavorite1;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void clear_tabs();
    void set_searching(bool searching);
    int popup_id_ = 0;
    Core* core_ = nullptr;
    int type_ = 0;
};

extern TFinpacc* FInpacc;

// The picker of the running program (made when it does not exist yet) on the core, run for
// the type with the text (find_acc above).
bool find_acc(Core& core, int type, const QString& text);

}  // namespace mintor::forms
