/*
 * Shows the fields of one posting in a non-modal, fixed-size dialog laid out as a grid of caption
 * and value labels, one row for each entry of kCaptions. show_posting writes each field's text
 * into the value label whose caption matches. A caption used there must therefore equal its
 * kCaptions entry exactly, including the trailing space of "Value ". show_posting_details reads
 * the posting inside run_undoable and does nothing when it is not found; otherwise it creates the
 * dialog on first use and shows it. The first dialog constructed is kept in the global FPdets.
 */
#include "forms/tools/pdets.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/db/core.h"
#include "core/store/postings.h"
#include "core/store/txntypes.h"
#include "core/db/undo.h"
#include "forms/common/dialog_buttons.h"
#include "forms/common/mydbgridb.h"
#include "forms/common/named_widget.h"
#include "forms/common/uitext.h"
#include "forms/common/window_life.h"
#include "qwellib/amounts.h"

namespace mintor::forms {

using namespace qwel;

TFpdets* FPdets = nullptr;

namespace {
// The row order here is the order on screen. "Statement view ..." is given no value by
// show_posting and acts as a bold heading for the two rows after it.
const char* const kCaptions[] = {
    "Transaction", "Account", "Channel", "Date / Seq", "Batch", "Contra account", "Amount / Currency",
    "Value ", "Running balance", "Reconciled amount", "Reconciled", "Statement view ...",
    "- date visible ?", "- running bal visible ?",
};

QString yes_no(bool b) { return b ? QStringLiteral("yes") : QStringLiteral("no"); }
}  // namespace

TFpdets::TFpdets(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FPdets"));
    setWindowTitle(QStringLiteral("Posting details"));
    setModal(false);
    paint_background(this, kSilver);
    auto* v = new QVBoxLayout(this);
    MainMenu1 = named_widget<QMenuBar>(this, "MainMenu1");
    QAction* close_item = MainMenu1->addAction(QStringLiteral("Close"));
    close_item->setObjectName(QStringLiteral("Close1"));
    connect(close_item, &QAction::triggered, this, &QWidget::close);
    v->setMenuBar(MainMenu1);
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(16);
    int r = 0;
    for (const char* c : kCaptions) {
        const QString caption = QString::fromLatin1(c);
        auto* cap = new QLabel(caption, this);
        auto* val = new QLabel(this);
        // Value labels are named val0, val1 and so on, by row.
        val->setObjectName(QStringLiteral("val") + QString::number(r));
        val->setTextInteractionFlags(Qt::TextSelectableByMouse);
        if (caption == QLatin1String("Statement view ...")) {
            QFont f = cap->font();
            f.setBold(true);
            cap->setFont(f);
        }
        g->addWidget(cap, r, 0);
        g->addWidget(val, r, 1);
        // rows_ pairs each caption with its value label; lookups by caption in value_of and
        // show_posting depend on it.
        rows_.push_back({caption, val});
        ++r;
    }
    g->setColumnStretch(1, 1);
    v->addLayout(g);
    const DialogButtons buttons = ok_only_button(this);
    OKBtn = buttons.ok;
    v->addWidget(buttons.box);
    connect(OKBtn, &QPushButton::clicked, this, &QWidget::close);
    resize(420, sizeHint().height());
    // Freezes the dialog at its initial size, so changing values never resizes it.
    setFixedSize(size());
    life_ = std::make_unique<WindowLife>(this, false);
    if (!FPdets) FPdets = this;
}

TFpdets::~TFpdets() {
    if (FPdets == this) FPdets = nullptr;
}

// An unknown caption gives an empty string.
QString TFpdets::value_of(const QString& caption) const {
    for (const Row& r : rows_)
        if (r.caption == caption) return r.value->text();
    return QString();
}

void TFpdets::show_posting(const TPstg& p) {
    // Sets every row whose caption matches; a caption that matches no row is silently ignored.
    auto set = [this](const char* caption, const QString& value) {
        for (Row& r : rows_)
            if (r.caption == QLatin1String(caption)) r.value->setText(value);
    };
    set("Transaction", QStringLiteral("#") + QString::number(p.txnid) + QStringLiteral(" (type ") + p.txntype +
                           QStringLiteral("=") + txn_type_long_name(p.txntype) + QStringLiteral(")"));
    set("Account", QStringLiteral("#") + QString::number(p.objid));
    set("Channel", QStringLiteral("#") + QString::number(p.chnum));
    set("Date / Seq", format_date(p.pstgdate) + QStringLiteral("  /  ") + QString::number(p.seq));
    set("Batch", QStringLiteral("#") + QString::number(p.batchnum));
    set("Contra account", QStringLiteral("#") + QString::number(p.contra));
    set("Amount / Currency", p.txntype == QLatin1Char('A')
                                 ? QStringLiteral("calculated dynamically")
                                 : format_amount_signed(p.amt) + QStringLiteral("  ") + p.ccy);
    set("Value ", format_amount_signed(p.val));
    set("Running balance", format_amount_signed(p.rngbal));
    set("Reconciled amount", format_amount_signed(p.recamt));
    // reconcode 0 shows "no", 1 shows "yes", and any other value, e.g. 7, shows "invalid 7".
    QString rec = QStringLiteral("invalid ") + QString::number(p.reconcode);
    if (p.reconcode == 0) rec = QStringLiteral("no");
    if (p.reconcode == 1) rec = QStringLiteral("yes");
    set("Reconciled", rec);
    set("- date visible ?", yes_no(p.dppstgdate));
    set("- running bal visible ?", yes_no(p.dprngbal));
    // A minimized dialog is restored before being raised so that the new posting is visible.
    if (isMinimized()) showNormal();
    show();
    raise();
}

void show_posting_details(Core& core, int txnid, int objid) {
    TPstg p;
    bool found = false;
    // found is assigned inside the lambda, which captures it by reference.
    run_undoable(core, [&] { found = read_pstg(core, txnid, objid, p); });
    if (!found) return;
    // Created without a parent; its constructor stores it in FPdets, which the next line uses.
    if (!FPdets) new TFpdets;
    FPdets->show_posting(p);
}

}  // namespace mintor::forms
