/*
 * Runs the "Diary entry" dialog: a date box with two calendar buttons, a description box, and Add
 * and Cancel buttons. The first instance built is registered in FDiary and puts a diary_entry hook
 * into main_hooks; its destructor removes both. diary_window makes that instance on demand and
 * attaches a core, which core() falls back from to app_core. show_diary brings the dialog up with
 * the boxes tinted, and AddBtnClick parses the date, writes the entry, closes, then commits.
 */
#include "forms/posting/diary.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/db/transactions.h"
#include "core/posting/diary.h"
#include "forms/common/dialog_buttons.h"
#include "forms/common/byte_limit.h"
#include "forms/common/mydbgridb.h"
#include "forms/common/named_action.h"
#include "forms/common/named_widget.h"
#include "forms/common/placement.h"
#include "forms/common/uitext.h"
#include "forms/common/window_life.h"
#include "forms/main/fcore.h"
#include "forms/main/mainhooks.h"
#include "forms/tools/cal.h"
#include "qwellib/dialogs.h"

namespace mintor::forms {

using namespace qwel;

// The registered dialog, set by the first constructor and cleared by its destructor. diary_window
// and the hook reach the dialog through it.
TFDiary* FDiary = nullptr;

namespace {
// The byte limit given to limit_bytes for the description box.
constexpr int kDiaryTextWidth = 40;           // the description a diary entry keeps
// The base colour show_diary gives both input boxes.
constexpr unsigned kNewPaymentColour = 0x80FFFF;  // the input boxes of a new payment
}  // namespace

TFDiary::TFDiary(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FDiary"));
    setWindowTitle(QStringLiteral("Diary entry"));

    auto* top = new QVBoxLayout(this);
    MainMenu1 = main_menu_bar(this, top);
    Close1 = named_action(MainMenu1, "Close1", QStringLiteral("&Close"));

    auto* form = new QFormLayout;
    auto* date_row = new QHBoxLayout;
    DateBx = named_widget<QLineEdit>(this, "DateBx");
    DateBx->setPlaceholderText(QStringLiteral("yyyy-mm-dd"));
    DateBx->setMaxLength(10);
    DateBx->setMinimumWidth(110);
    CalBtn1 = named_widget<QPushButton>(this, "CalBtn1", QStringLiteral("Cal"));
    CalBtn1->setToolTip(QStringLiteral("Calendar"));
    CalBtn1->setAutoDefault(false);
    CalBtn2 = named_widget<QPushButton>(this, "CalBtn2", QStringLiteral("..."));
    CalBtn2->setToolTip(QStringLiteral("Calendar"));
    CalBtn2->setAutoDefault(false);
    // Gives both calendar buttons one width: the width of "Cal" plus 24 pixels.
    for (QPushButton* b : {CalBtn1, CalBtn2}) b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("Cal")) + 24);
    date_row->addWidget(DateBx);
    date_row->addWidget(CalBtn1);
    date_row->addWidget(CalBtn2);
    date_row->addStretch(1);
    auto* date_lbl = new QLabel(QStringLiteral("&Date "), this);
    date_lbl->setBuddy(DateBx);
    form->addRow(date_lbl, date_row);
    DescBx = named_widget<QLineEdit>(this, "DescBx");
    DescBx->setMinimumWidth(320);
    limit_bytes(DescBx, kDiaryTextWidth);
    auto* desc_lbl = new QLabel(QStringLiteral("D&escription "), this);
    desc_lbl->setBuddy(DescBx);
    form->addRow(desc_lbl, DescBx);
    top->addLayout(form);

    const DialogButtons buttons = ok_cancel_buttons(this, QStringLiteral("&Add"), QStringLiteral("Cancel"), "AddBtn");
    AddBtn = buttons.ok;
    CancelBtn = buttons.cancel;
    top->addWidget(buttons.box);

    // The tab order leaves out the calendar buttons.
    tab_chain({DateBx, DescBx, AddBtn, CancelBtn});

    connect(Close1, &QAction::triggered, this, &QDialog::reject);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(AddBtn, &QPushButton::clicked, this, [this] { AddBtnClick(); });
    // Both calendar buttons do the same thing. Nothing happens while FCal is null.
    connect(CalBtn1, &QPushButton::clicked, this, [this] {
        if (FCal) FCal->pick_plain_date_into_edit(DateBx);
    });
    connect(CalBtn2, &QPushButton::clicked, this, [this] {
        if (FCal) FCal->pick_plain_date_into_edit(DateBx);
    });

    resize(480, sizeHint().height());
    life_ = std::make_unique<WindowLife>(this);
    // Only the first instance registers. The hook reads FDiary when it is called, not when it is
    // set.
    if (!FDiary) {
        FDiary = this;
        main_hooks().diary_entry = [] {
            if (Core* c = FDiary ? FDiary->core() : nullptr) diary_window(*c)->show_diary();
        };
    }
}

TFDiary::~TFDiary() {
    // A second instance, never registered, leaves the hook and FDiary alone.
    if (FDiary == this) {
        main_hooks().diary_entry = nullptr;
        FDiary = nullptr;
    }
}

Core* TFDiary::core() const { return core_ ? core_ : app_core(); }

void TFDiary::show_diary() {
    // The boxes keep their text; each call only enables them and tints their background.
    for (QLineEdit* b : {DateBx, DescBx}) {
        b->setEnabled(true);
        QPalette p = b->palette();
        p.setColor(QPalette::Base, rgb_colour(kNewPaymentColour));
        b->setPalette(p);
    }
    // Placed near the pointer only when first shown; an open dialog keeps its place.
    if (!isVisible()) show_near_pointer(this);
    raise();
    activateWindow();
    DateBx->setFocus();
}

bool TFDiary::AddBtnClick() {
    Core* c = core();
    if (!c) return false;
    Date d;
    // A refused date puts the focus back on the date box and leaves the dialog open.
    if (!parse_user_date_msg(DateBx->text().trimmed(), d)) {
        DateBx->setFocus();
        return false;
    }
    // A failed write also leaves the dialog open, with nothing committed.
    if (!write_diary_entry(*c, d, DescBx->text())) return false;
    close();
    commit_work(*c);
    return true;
}

TFDiary* diary_window(Core& core) {
    // The constructor stores the new dialog in FDiary, so the pointer read next is the new one.
    // The dialog has no parent.
    if (!FDiary) new TFDiary;
    FDiary->attach_core(&core);
    return FDiary;
}

}  // namespace mintor::forms
