#pragma once
// TFChannels: the channel list window of one external account. It is the modal channel
// chooser offered after an external account is picked (choose_channel) and the plain list of
// an account's channels (show_channels, not modal). Its popup views, closes and deletes a
// channel; "New" adds one through the channel details dialog (chdets.h). Each row carries its
// channel number (0 = no channel); a closed channel shows greyed.
//
// Also the postings list's channel box filler: each item carries its channel number.

#include "core/store/channels.h"
#include "core/store/records.h"
#include "forms/accounts/chdets.h"
#include "forms/common/list_window.h"

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace mintor::forms {

// Fills the postings list's channel box: the account's channels in the order the database
// gives them, then "<default channel>" (number 0); the first item is selected. The number of
// items in the box.
int fill_channel_box(Core& core, int acc_id, QComboBox* box);

class TFChannels : public ListWindow {
    Q_OBJECT
public:
    explicit TFChannels(QWidget* parent = nullptr);
    ~TFChannels() override;

    // The modal chooser (see choose_channel below).
    bool choose_channel(const Tacc& acc, QChar direction, TChannel& rec);
    // The window for an external account, not modal, all directions.
    void show_channels(const Tacc& acc);
    // The Filter menu's caption ("FILTER" while it filters) and the window's caption.
    void set_channel_captions();
    // The direction the filter items give: 'P', 'R' or 'X'.
    QChar filter_direction() const;

    // When set, a chooser call for an account with no channel to list gives "no channel"
    // without showing the window. Set at start; callers set or clear it before they call;
    // the chooser sets it after it has shown an empty list once.
    bool selection_flag = true;
    // The channel of the current row (0 = none).
    int current_chnum() const { return current_id(); }
    // The account whose channels are listed.
    const Tacc& account() const { return acc_; }

    QLabel* Label1;
    QToolButton* AccBtn;  // "..." beside the account name
    QTableView* ListBox1;  // the list's grid
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QAction* New1;
    QMenu* Filter1;
    QAction* ExcludeClosed1;
    QAction* JustPayt1;
    QAction* JustRcpt1;
    QAction* PaytRcpt1;
    QAction* ViewChannel1;
    QAction* CloseChannel1;
    QAction* DeleteChannel1;

    void OKBtnClick();
    void CancelBtnClick();
    void New1Click();
    void updateActions() override;

protected:
    // The window's account's channels, by the exclude-closed setting and the filter.
    bool load_rows(Core& core, RowsData& rows) override;
    void showEvent(QShowEvent* e) override;

private:
    void take_account(const Tacc& acc, QChar direction);
    void tick_direction(QChar direction);
    void popup_action(bool (*op)(Core&, int));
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
