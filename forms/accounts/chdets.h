#pragma once
// TFChDets: the channel details dialog. It shows one channel (display mode 'D', not modal),
// edits it (mode 'E') or makes a new channel of an external account (mode 'N', modal when
// new_channel opens it). The core checks and writes; the dialog commits what it saved.

#include <memory>
#include <QDialog>

#include "core/store/channels.h"
#include "core/store/records.h"

class QAction;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace mintor::forms {

class WindowLife;

class TFChDets : public QDialog {
    Q_OBJECT
public:
    explicit TFChDets(QWidget* parent = nullptr);
    ~TFChDets() override;

    // The core the dialog works on (the program's core unless another is attached).
    void attach_core(Core* core) { core_ = core; }
    Core* core() const;

    // New mode for the external account, modal: the new channel's number, 0 when cancelled,
    // when the account cannot be read or while the database is frozen (then nothing is shown).
    int new_channel(int acc_id);
    // Display mode for the channel, not modal; nothing is shown when it cannot be read.
    void view_channel(int chnum);

    QChar mode() const { return mode_; }
    int chnum() const { return chnum_; }
    // The colour of the inputs in new mode (the transaction input form may change it).
    unsigned new_entry_colour = 0x80FFFF;

    QTabWidget* PageControl1;
    QWidget* TabSheet1;  // "Details"
    QWidget* TabSheet2;  // "Note"
    QLabel* Label6;
    QLineEdit* AccBox;
    QLineEdit* Edit1;
    QComboBox* ComboBox1;
    QRadioButton* PaytRdio;
    QRadioButton* RcptRdio;
    QPlainTextEdit* Memo1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QMenuBar* MainMenu1;
    QAction* Close1;
    QAction* New1;
    QAction* Edit2;
    QAction* Delete1;

    void OKBtnClick();
    void CancelBtnClick();
    void New1Click();
    void Edit2Click();
    void Delete1Click();

    // Esc is Cancel: in edit mode it drops the edits and stays open.
    void reject() override;

protected:
    // Closing the window (its frame, or a change of ledger) drops any edits.
    void closeEvent(QCloseEvent* e) override;

private:
    std::unique_ptr<WindowLife> life_;
    void set_mode(QChar m);
    void start_new();
    void fill();
    void set_note_caption();
    void set_type_buttons(QChar type);
    void paint_inputs();
    Core* core_ = nullptr;
    QChar mode_ = QLatin1Char('D');
    int chnum_ = 0;
    TChannel rec_;
    Tacc acc_;
    QButtonGroup* types_;
};

extern TFChDets* FChDets;

// The dialog of the running program (made when it does not exist yet) on the given core.
TFChDets* channel_details(Core& core);
// new_channel and view_channel of the program's dialog on the given core.
int new_channel(Core& core, int acc_id);
void view_channel(Core& core, int chnum);

}  // namespace mintor::forms
