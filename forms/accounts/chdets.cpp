/*
 * Shows, edits and adds one channel of an external account in a dialog with three modes held in
 * mode_: 'D' display, 'E' edit and 'N' new. set_mode enables inputs and menu items for the mode,
 * and paint_inputs colours the inputs to match. fill loads a stored channel into the inputs;
 * start_new clears them for a new one. In edit or new mode, OKBtnClick checks the name, writes the
 * record, accepts and commits. Cancel in edit mode returns to display and re-reads rather than
 * closing. new_channel runs the dialog modally and returns the new number; view_channel shows it
 * without blocking. FChDets holds the shared dialog, which channel_details creates when needed.
 */
#include "forms/accounts/chdets.h"

#include <QDialogButtonBox>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/db/dbstatus.h"
#include "core/db/transactions.h"
#include "core/store/accounts.h"
#include "forms/common/dialog_buttons.h"
#include "forms/common/byte_limit.h"
#include "forms/common/mydbgridb.h"
#include "forms/common/named_action.h"
#include "forms/common/named_widget.h"
#include "forms/common/uitext.h"
#include "forms/common/window_life.h"
#include "forms/main/fcore.h"
#include "forms/main/mainhooks.h"
#include "qwellib/dialogs.h"

namespace mintor::forms {

using namespace qwel;

// Set by the first dialog constructed; the destructor clears it only when it is that dialog.
TFChDets* FChDets = nullptr;

namespace {
// Colours as RGB integers for rgb_colour: white for display mode, kEditColour for edit mode.
constexpr unsigned kWhite = 0xFFFFFF;
constexpr unsigned kEditColour = 0xFFFF80;  // RGB(255,255,128)
}  // namespace

TFChDets::TFChDets(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FChDets"));
    setWindowTitle(QStringLiteral("Channel details"));

    auto* top = new QVBoxLayout(this);
    MainMenu1 = main_menu_bar(this, top);
    // Adds an action straight onto the menu bar and gives it its object name.
    auto item = [this](const char* name, const QString& text) {
        QAction* a = MainMenu1->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    Close1 = item("Close1", QStringLiteral("&Close"));
    New1 = item("New1", QStringLiteral("&New"));
    Edit2 = item("Edit2", QStringLiteral("&Edit"));
    Delete1 = item("Delete1", QStringLiteral("&Delete"));

    PageControl1 = named_widget<QTabWidget>(this, "PageControl1");
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet1, QStringLiteral("Details"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Note"));
    top->addWidget(PageControl1, 1);

    Label6 = named_widget<QLabel>(TabSheet1, "Label6");
    AccBox = named_widget<QLineEdit>(TabSheet1, "AccBox");
    AccBox->setReadOnly(true);
    // The account box is read-only, takes focus only on click, and is left out of the tab chain.
    AccBox->setFocusPolicy(Qt::ClickFocus);
    Edit1 = named_widget<QLineEdit>(TabSheet1, "Edit1");
    Edit1->setToolTip(QStringLiteral("eg \"Cheque\", \"Debit Card\", \"Standing Order\", \"Direct Debit\""));
    // The name is capped at kChannelNameBytes bytes.
    limit_bytes(Edit1, kChannelNameBytes);
    ComboBox1 = named_widget<QComboBox>(TabSheet1, "ComboBox1");
    ComboBox1->addItems({QStringLiteral("Open"), QStringLiteral("Closed")});
    PaytRdio = named_widget<QRadioButton>(TabSheet1, "PaytRdio", QStringLiteral("Payment"));
    RcptRdio = named_widget<QRadioButton>(TabSheet1, "RcptRdio", QStringLiteral("Receipt"));
    // The group keeps the two type buttons exclusive; Payment is checked at start.
    types_ = new QButtonGroup(this);
    types_->addButton(PaytRdio);
    types_->addButton(RcptRdio);
    PaytRdio->setChecked(true);

    auto* form = new QFormLayout(TabSheet1);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(QStringLiteral("Channel id"), Label6);
    form->addRow(QStringLiteral("External account"), AccBox);
    form->addRow(QStringLiteral("Channel name"), Edit1);
    form->addRow(QStringLiteral("Status"), ComboBox1);
    auto* type_row = new QHBoxLayout;
    type_row->addWidget(PaytRdio);
    type_row->addWidget(RcptRdio);
    type_row->addStretch();
    form->addRow(QStringLiteral("Type"), type_row);

    Memo1 = named_widget<QPlainTextEdit>(TabSheet2, "Memo1");
    Memo1->setTabChangesFocus(true);
    auto* note = new QVBoxLayout(TabSheet2);
    note->addWidget(Memo1);

    const DialogButtons buttons = ok_cancel_buttons(this);
    OKBtn = buttons.ok;
    CancelBtn = buttons.cancel;
    top->addWidget(buttons.box);

    tab_chain({Edit1, ComboBox1, PaytRdio, RcptRdio, OKBtn, CancelBtn});

    connect(OKBtn, &QPushButton::clicked, this, &TFChDets::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TFChDets::CancelBtnClick);
    connect(Close1, &QAction::triggered, this, &TFChDets::CancelBtnClick);
    connect(New1, &QAction::triggered, this, &TFChDets::New1Click);
    connect(Edit2, &QAction::triggered, this, &TFChDets::Edit2Click);
    connect(Delete1, &QAction::triggered, this, &TFChDets::Delete1Click);
    // The Note tab's caption follows the memo's content as it is typed.
    connect(Memo1, &QPlainTextEdit::textChanged, this, &TFChDets::set_note_caption);

    resize(380, 240);
    life_ = std::make_unique<WindowLife>(this);
    // The dialog starts in display mode.
    set_mode(QLatin1Char('D'));
    // a window of one ledger's channels closes when the ledger changes
    if (!FChDets) FChDets = this;
}

TFChDets::~TFChDets() {
    if (FChDets == this) FChDets = nullptr;
}

// Falls back to app_core when no core has been attached.
Core* TFChDets::core() const { return core_ ? core_ : app_core(); }

void TFChDets::set_mode(QChar m) {
    mode_ = m;
    const bool display = m == QLatin1Char('D');
    for (QWidget* w : {static_cast<QWidget*>(Edit1), static_cast<QWidget*>(ComboBox1), static_cast<QWidget*>(Memo1),
                       static_cast<QWidget*>(AccBox), static_cast<QWidget*>(PaytRdio), static_cast<QWidget*>(RcptRdio)})
        w->setEnabled(!display);
    OKBtn->setEnabled(!display);
    CancelBtn->setText(display ? QStringLiteral("Close") : QStringLiteral("Cancel"));
    New1->setEnabled(display);
    Edit2->setEnabled(display);
    Delete1->setEnabled(display);
    paint_inputs();
    // Edit and new mode bring the Details tab forward and focus the name; display mode focuses
    // Close.
    if (!display) {
        PageControl1->setCurrentWidget(TabSheet1);
        Edit1->setFocus();
    } else {
        CancelBtn->setFocus();
    }
}

void TFChDets::paint_inputs() {
    // The button face colour is used for an input that is disabled outside display mode.
    const QColor face = palette().color(QPalette::Button);
    for (QWidget* w : {static_cast<QWidget*>(Edit1), static_cast<QWidget*>(ComboBox1), static_cast<QWidget*>(Memo1),
                       static_cast<QWidget*>(AccBox), static_cast<QWidget*>(PaytRdio), static_cast<QWidget*>(RcptRdio)}) {
        QColor c;
        // Display mode paints white, edit mode kEditColour, and new mode new_entry_colour.
        if (mode_ == QLatin1Char('D'))
            c = rgb_colour(kWhite);
        else if (!w->isEnabled())
            c = face;
        else
            c = rgb_colour(mode_ == QLatin1Char('E') ? kEditColour : new_entry_colour);
        QPalette p = w->palette();
        p.setColor(QPalette::Base, c);
        p.setColor(QPalette::Window, c);
        p.setColor(QPalette::Button, c);
        // display mode disables the inputs, but they are there to be read
        for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
            p.setColor(QPalette::Disabled, role, palette().color(QPalette::Active, role));
        w->setPalette(p);
        // Radio buttons do not fill their background by default, so the Window colour set above
        // would not show without this.
        if (qobject_cast<QRadioButton*>(w)) w->setAutoFillBackground(true);
    }
}

void TFChDets::set_note_caption() {
    // The tab reads "NOTE" while the memo has text, "Note" when it is empty.
    PageControl1->setTabText(PageControl1->indexOf(TabSheet2),
                             Memo1->toPlainText().isEmpty() ? QStringLiteral("Note") : QStringLiteral("NOTE"));
}

void TFChDets::set_type_buttons(QChar type) {
    const QSignalBlocker a(PaytRdio), b(RcptRdio);
    // Exclusivity is lifted so both buttons can be cleared for a type other than 'P' or 'R'; the
    // signal blockers keep the toggles silent.
    types_->setExclusive(false);
    PaytRdio->setChecked(type == QLatin1Char('P'));
    RcptRdio->setChecked(type == QLatin1Char('R'));
    types_->setExclusive(true);
}

int TFChDets::new_channel(int acc_id) {
    Core* c = core();
    if (!c) return 0;
    Tacc acc;
    if (!read_acc(*c, acc_id, acc)) return 0;
    // An unreadable account or a frozen database gives 0 without showing the dialog.
    if (chk_frozen(*c, QStringLiteral("add channel"))) return 0;
    acc_ = acc;
    start_new();
    if (isVisible()) hide();  // shown as a view: the new entry runs modally
    const int result = exec();
    // The number is returned only when OK closed the dialog still in new mode; OKBtnClick sets
    // chnum_ from the written record.
    return result == QDialog::Accepted && mode_ == QLatin1Char('N') ? chnum_ : 0;
}

void TFChDets::start_new() {
    AccBox->setText(acc_.name);
    Label6->setText(QStringLiteral("new"));
    Edit1->clear();
    ComboBox1->setCurrentIndex(0);
    Memo1->clear();
    init_channel(rec_);
    // chnum_ 0 marks no stored channel, so Edit and Delete do nothing until a write sets it.
    chnum_ = 0;
    set_mode(QLatin1Char('N'));
    set_note_caption();
}

void TFChDets::view_channel(int chnum) {
    chnum_ = chnum;
    set_mode(QLatin1Char('D'));
    fill();
    // When the read fails, rec_ is reset and its number no longer matches, so the dialog is not
    // shown; a number below 1 is never shown.
    if (rec_.chnum != chnum || chnum < 1) return;
    show();
    raise();
    activateWindow();
}

void TFChDets::fill() {
    Core* c = core();
    if (!c) return;
    TChannel rec;
    if (!read_channel_msg(*c, chnum_, rec)) {
        // On failure only rec_ is reset; the inputs keep their previous contents.
        init_channel(rec_);
        return;
    }
    rec_ = rec;
    Label6->setText(QString::number(chnum_));
    Tacc acc;
    read_acc(*c, rec.accid, acc);  // a missing account leaves the box empty
    acc_ = acc;
    AccBox->setText(acc.name);
    Edit1->setText(rec.chname);
    // Status 1 selects "Closed"; any other value selects "Open".
    ComboBox1->setCurrentIndex(rec.chsts == 1 ? 1 : 0);
    Memo1->setPlainText(display_text(rec.chnote));
    set_type_buttons(rec.chtype);
    set_note_caption();
}

void TFChDets::OKBtnClick() {
    if (mode_ == QLatin1Char('D')) {
        accept();
        return;
    }
    Core* c = core();
    if (!c) return;
    const QString name = Edit1->text().trimmed();
    if (name.isEmpty()) {
        show_msg(QStringLiteral("Channel name must be specified"));
        Edit1->setFocus();
        return;
    }
    TChannel work = rec_;
    // New mode starts from a fresh record so the write assigns the number; edit mode keeps rec_,
    // and with it the number and any fields the form does not show.
    if (mode_ == QLatin1Char('N')) init_channel(work);
    work.chname = name;
    work.accid = acc_.id;
    work.chsts = ComboBox1->currentIndex() == 1 ? 1 : 0;
    work.chnote = Memo1->toPlainText();
    // Neither button checked gives 'X'. For example, a channel loaded with type 'X' and saved
    // without touching the buttons keeps 'X'.
    work.chtype = RcptRdio->isChecked() ? QLatin1Char('R') : PaytRdio->isChecked() ? QLatin1Char('P') : QLatin1Char('X');
    if (!write_channel(*c, work)) return;  // refused: the dialog stays open with its inputs
    rec_ = work;
    // chnum_ now holds the written channel's number, which new_channel returns.
    chnum_ = work.chnum;
    accept();
    commit_work(*c);
}

void TFChDets::CancelBtnClick() {
    // Cancel in edit mode restores the stored values and leaves the dialog open.
    if (mode_ == QLatin1Char('E')) {
        set_mode(QLatin1Char('D'));
        fill();
        return;
    }
    QDialog::reject();
}

// QDialog's reject, as sent by Escape, goes through the same path, so Escape in edit mode also
// reverts instead of closing.
void TFChDets::reject() { CancelBtnClick(); }

void TFChDets::closeEvent(QCloseEvent* e) {
    // Closing the window leaves edit mode without re-reading and ends any running exec as
    // rejected.
    if (mode_ == QLatin1Char('E')) set_mode(QLatin1Char('D'));
    QDialog::done(QDialog::Rejected);
    e->accept();
}

void TFChDets::New1Click() {
    Core* c = core();
    if (!c || chk_frozen(*c, QStringLiteral("add channel"))) return;
    // Switches the open dialog to new mode in place; a following OK writes and accepts as in
    // new_channel.
    start_new();
}

void TFChDets::Edit2Click() {
    Core* c = core();
    // Editing needs a stored channel and a database that is not frozen.
    if (!c || chnum_ < 1 || chk_frozen(*c, QStringLiteral("edit channel"))) return;
    set_mode(QLatin1Char('E'));
}

void TFChDets::Delete1Click() {
    Core* c = core();
    if (!c || chnum_ < 1) return;
    if (!delete_channel(*c, chnum_)) return;
    commit_work(*c);
    // After a committed delete, the number and record are cleared and the dialog ends as rejected.
    chnum_ = 0;
    init_channel(rec_);
    QDialog::reject();
}

TFChDets* channel_details(Core& core) {
    // The constructor registers itself in FChDets when it is null, which the next line relies on.
    if (!FChDets) new TFChDets;  // made at start-up in the program; here for callers without it
    FChDets->attach_core(&core);
    return FChDets;
}

int new_channel(Core& core, int acc_id) { return channel_details(core)->new_channel(acc_id); }

void view_channel(Core& core, int chnum) { channel_details(core)->view_channel(chnum); }

}  // namespace mintor::forms
