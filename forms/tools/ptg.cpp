/*
 * Builds the print dialog: six millimetre spin boxes for page size and margins, an A4 preset, a
 * printer setup button, and Print or Cancel. The dialog only collects values. settings() copies
 * the spin boxes into a PageSettings, and set_settings() writes one back. A caller fills it, runs
 * exec(), and reads settings() and printer() after it is accepted. The QPrinter is created here at
 * high resolution and lives as long as the dialog, so choices made in Setup carry over to later
 * prints.
 */
#include "forms/tools/ptg.h"
#include "forms/common/dialog_buttons.h"
#include "forms/common/named_widget.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace mintor::forms {

// The first dialog constructed registers itself here and later ones leave it alone. The destructor
// clears it only while it still points at that dialog.
TFPtg* FPtg = nullptr;

namespace {
// The range is set before the value, so a starting value such as 210 is not clamped against
// QDoubleSpinBox's default maximum of 99.99.
QDoubleSpinBox* mm_box(QWidget* parent, const char* name, double value, double max) {
    auto* b = new QDoubleSpinBox(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setDecimals(1);
    b->setRange(0, max);
    b->setValue(value);
    return b;
}
}  // namespace

TFPtg::TFPtg(QWidget* parent) : QDialog(parent), printer_(new QPrinter(QPrinter::HighResolution)) {
    setObjectName(QStringLiteral("FPtg"));
    setWindowTitle(QStringLiteral("Print "));
    auto* v = new QVBoxLayout(this);

    auto* size = new QGroupBox(QStringLiteral("Page size (mm)"), this);
    auto* gs = new QGridLayout(size);
    // Page size starts at A4 portrait, 210 by 297 mm. setMinimum(10) then raises the floor from 0,
    // so width and height can never go below 10 mm, while margins may still be zero.
    WidthEdit = mm_box(size, "WidthEdit", 210, 1000);
    WidthEdit->setMinimum(10);
    HeightEdit = mm_box(size, "HeightEdit", 297, 1000);
    HeightEdit->setMinimum(10);
    A4Btn = named_widget<QPushButton>(size, "A4Btn", QStringLiteral("A4"));
    // Not auto-default, so giving this button focus does not make it the button that Enter
    // presses.
    A4Btn->setAutoDefault(false);
    gs->addWidget(new QLabel(QStringLiteral("Width"), size), 0, 0);
    gs->addWidget(WidthEdit, 0, 1);
    gs->addWidget(new QLabel(QStringLiteral("Height"), size), 1, 0);
    gs->addWidget(HeightEdit, 1, 1);
    // Spans both rows in the third column, beside width and height.
    gs->addWidget(A4Btn, 0, 2, 2, 1);
    v->addWidget(size);

    auto* margins = new QGroupBox(QStringLiteral("Margins (mm)"), this);
    auto* gm = new QGridLayout(margins);
    TopEdit = mm_box(margins, "TopEdit", 10, 200);
    BottomEdit = mm_box(margins, "BottomEdit", 10, 200);
    LeftEdit = mm_box(margins, "LeftEdit", 10, 200);
    RightEdit = mm_box(margins, "RightEdit", 10, 200);
    gm->addWidget(new QLabel(QStringLiteral("Top / Bottom"), margins), 0, 0);
    gm->addWidget(TopEdit, 0, 1);
    gm->addWidget(BottomEdit, 0, 2);
    gm->addWidget(new QLabel(QStringLiteral("Left / Right"), margins), 1, 0);
    gm->addWidget(LeftEdit, 1, 1);
    gm->addWidget(RightEdit, 1, 2);
    v->addWidget(margins);

    const DialogButtons buttons = ok_cancel_buttons(this, QStringLiteral("Print"), QStringLiteral("Cancel"), "PrintBtn");
    PrintBtn = buttons.ok;
    CancelBtn = buttons.cancel;
    // Setup is added to the same buttons value as Print and Cancel.
    SetupBtn = add_dialog_button(buttons, "SetupBtn", QStringLiteral("Setup"));
    v->addWidget(buttons.box);

    connect(A4Btn, &QPushButton::clicked, this, [this] {
        WidthEdit->setValue(210);
        HeightEdit->setValue(297);
    });
    // The standard printer dialog edits the owned printer_ directly, so its result needs no
    // handling here.
    connect(SetupBtn, &QPushButton::clicked, this, [this] {
        QPrintDialog dlg(printer_, this);
        dlg.exec();
    });
    connect(PrintBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    if (!FPtg) FPtg = this;
}

TFPtg::~TFPtg() {
    if (FPtg == this) FPtg = nullptr;
    delete printer_;
}

// Each value comes straight from its spin box, so it is already inside that box's range; nothing
// here checks that the margins fit the page.
PageSettings TFPtg::settings() const {
    PageSettings s;
    s.width_mm = WidthEdit->value();
    s.height_mm = HeightEdit->value();
    s.top_mm = TopEdit->value();
    s.bottom_mm = BottomEdit->value();
    s.left_mm = LeftEdit->value();
    s.right_mm = RightEdit->value();
    return s;
}

void TFPtg::set_settings(const PageSettings& s) {
    WidthEdit->setValue(s.width_mm);
    HeightEdit->setValue(s.height_mm);
    TopEdit->setValue(s.top_mm);
    BottomEdit->setValue(s.bottom_mm);
    LeftEdit->setValue(s.left_mm);
    RightEdit->setValue(s.right_mm);
}

}  // namespace mintor::forms
