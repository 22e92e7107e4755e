#pragma once
// TFChannels: the channel list window of one external account. It is the modal channel
// chooser offered after an external account is picked (choose_channel) and the plain list of
// an account's channels (show_channels, not modal). Its popup views, closes and deletes a
// channel; "New" adds one through the channel details dialog (chdets.h).
//
// Also the list and box fillers other windows use: each item carries its channel number in
// Qt::UserRole (0 = no channel).

#include <QDialog>

#include "core/store/channels.h"
#include "core/store/records.h"
#include "forms/accounts/chdets.h"

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class QToolButton;

namespace mintor::forms {

// Fills the list with the chooser's items ("< no channel >" first, "(closed) " before a
// closed channel, sorted by text); the number of channels listed (0 when only "< no channel >").
int fill_channel_list(Core& core, int acc_id, QListWidget* list, bool open_only, QChar direction);
// Fills the postings list's channel box: the account's channels in the order the database
// gives them, then "<default channel>" (number 0); the first item is selected. The number of
// items in the box.
int fill_channel_box(Core& core, int acc_id, QComboBox* box);

class TFChannels : public QDialog {
    Q_OBJECT
public:
    explicit TFChannels(QWidget* parent = nullptr);
    ~TFChannels() override;

    // The core the window works on (the program's core unless another is attached).
    void attach_core(Core* core) { core_ = core; }
    Core* core() const;

    // The modal chooser (see choose_channel below).
    bool choose_channel(const Tacc& acc, QChar direction, TChannel& rec);
    // The window for an external account, not modal, all directions.
    void show_channels(const Tacc& acc);
    // Fills the list again by the window's account, the exclude-closed setting and the filter.
    void refresh_channels();
    // The Filter menu's caption ("FILTER" while it filters) and the window's caption.
    void set_channel_captions();
    // The direction the filter items give: 'P', 'R' or 'X'.
    QChar filter_direction() const;

    // When set, a chooser call for an account with no channel to list gives "no channel"
    // without showing the window. Set at start; callers set or clear it before they call;
    // the chooser sets it after it has shown an empty list once.
    bool selection_flag = true;
    // Set while the list is being filled: a click then does nothing.
    bool loading = false;
    // The channel under the mouse when the popup opened (0 = none).
    int current_chnum = 0;
    // The account whose channels are listed.
    const Tacc& account() const { return acc_; }

    QLabel* Label1;
    QToolButton* AccBtn;  // "..." beside the account name
    QListWidget* ListBox1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QMenuBar* MainMenu1;
    QAction* Close1;
    QAction* Refresh1;
    QAction* New1;
    QMenu* Filter1;
    QAction* ExcludeClosed1;
    QAction* JustPayt1;
    QAction* JustRcpt1;
    QAction* PaytRcpt1;
    QMenu* PopupMenu1;
    QAction* ViewChannel1;
    QAction* CloseChannel1;
    QAction* DeleteChannel1;

    void OKBtnClick();
    void CancelBtnClick();
    void New1Click();
    // The popup for the item at pos (viewport coordinates) or, from the keyboard, the current item.
    void open_popup(const QPoint& pos, bool from_keyboard);

    // The details dialog saved or deleted a channel: the list follows while it shows that account.
    void details_changed(int acc_id);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void take_account(const Tacc& acc, QChar direction);
    void tick_direction(QChar direction);
    void fill(QChar direction);
    void popup_action(bool (*op)(Core&, int));
    Core* core_ = nullptr;
    Tacc acc_;
    bool choosing_ = false;
};

extern TFChannels* FChannels;

// The window of the running program (made when it does not exist yet) on the given core.
TFChannels* channel_list(Core& core);
// The chooser: for an external account, the channels that fit the direction ('P', 'R', 'X');
// true with the chosen channel, or with a fresh record (number 0) for "no channel"; false when
// cancelled, when the account is not external, or when the chosen channel cannot be read.
bool choose_channel(Core& core, const Tacc& acc, QChar direction, TChannel& rec);
// The plain list of an external account's channels, not modal.
void show_channels(Core& core, const Tacc& acc);

}  // namespace mintor::forms
