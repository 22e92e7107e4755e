/*
 * Builds and runs the transaction search dialog. Each radio button picks a SearchKind, and
 * clicking one goes through radio_chosen: fit_box_state enables or disables the text box and the
 * regenerate tick, and the two date kinds offer a calendar that fills the box. OK reads the kind
 * in chosen_kind's order and packs it with the box's text into a TxnSearch. That search goes to
 * the results window from search_results, which needs a core, either the attached one or app_core.
 */
#include "forms/reports/search.h"

#include <QDialogButtonBox>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "forms/common/dialog_buttons.h"
#include "forms/common/mydbgridb.h"
#include "forms/common/named_widget.h"
#include "forms/common/window_life.h"
#include "forms/main/fcore.h"
#include "forms/main/mainhooks.h"
#include "forms/reports/searchr.h"
#include "qwellib/dialogs.h"

namespace mintor::forms {

using namespace qwel;

// The first dialog made becomes FSearch, and the destructor clears it only when this instance
// holds it, so a later dialog never unsets the first.
TFSearch* FSearch = nullptr;

TFSearch::TFSearch(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FSearch"));
    setWindowTitle(QStringLiteral("Transaction Search"));

    auto* top = new QVBoxLayout(this);
    // SetFixedSize locks the dialog to its layout's size hint, so the user cannot resize it.
    top->setSizeConstraint(QLayout::SetFixedSize);
    auto* box_row = new QHBoxLayout;
    TextLbl = named_widget<QLabel>(this, "TextLbl", QStringLiteral("Search for"));
    Edit1 = named_widget<QLineEdit>(this, "Edit1");
    Edit1->setMinimumWidth(240);
    Edit1->installEventFilter(this);
    TextLbl->setBuddy(Edit1);
    box_row->addWidget(TextLbl);
    box_row->addWidget(Edit1, 1);
    top->addLayout(box_row);

    auto* group = new QGroupBox(this);
    auto* grid = new QGridLayout(group);
    // Every button is a child of the same group box, so Qt's auto-exclusive radio buttons keep at
    // most one checked; its click reaches radio_chosen with the button itself.
    auto radio = [&](const char* name, const QString& text, int row, int col, const QString& hint = QString()) {
        auto* rb = new QRadioButton(text, group);
        rb->setObjectName(QString::fromLatin1(name));
        if (!hint.isEmpty()) rb->setToolTip(hint);
        grid->addWidget(rb, row, col);
        connect(rb, &QRadioButton::clicked, this, [this, rb] { radio_chosen(rb); });
        return rb;
    };
    AmountRB = radio("AmountRB", QStringLiteral("&Amount"), 0, 0);
    TxnIdRB = radio("TxnIdRB", QStringLiteral("Transaction &id"), 1, 0);
    TextRB = radio("TextRB", QStringLiteral("&Ref / Description"), 2, 0);
    JournalRB = radio("JournalRB", QStringLiteral("All (&Journal)"), 3, 0);
    CancelledRB = radio("CancelledRB", QStringLiteral("&Cancelled"), 4, 0);
    InstancesRB = radio("InstancesRB", QStringLiteral("I&nstances"), 0, 1, QStringLiteral("Enter master id"));
    BatchRB = radio("BatchRB", QStringLiteral("&Batch"), 1, 1, QStringLiteral("Enter batch id"));
    IdRangeRB = radio("IdRangeRB", QStringLiteral("Transaction id ran&ge "), 2, 1);
    StraddlesRB = radio("StraddlesRB", QStringLiteral("&Straddles"), 3, 1,
                        QStringLiteral("where txndate & pstgdate straddle close of business on the specified date"));
    InputDateRB = radio("InputDateRB", QStringLiteral("&Date input"), 4, 1, QStringLiteral("Date of data-capture into Mintor"));
    AmountRB->setChecked(true);
    top->addWidget(group);

    RegenCB = named_widget<QCheckBox>(this, "RegenCB", QStringLiteral("Re&generate missing instances"));
    RegenCB->setChecked(true);
    top->addWidget(RegenCB);

    const DialogButtons buttons = ok_cancel_buttons(this);
    OKBtn = buttons.ok;
    CancelBtn = buttons.cancel;
    top->addWidget(buttons.box);
    connect(OKBtn, &QPushButton::clicked, this, &TFSearch::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    // Tab: the box, the choices, the tick, the buttons
    tab_chain({Edit1, AmountRB, RegenCB, OKBtn, CancelBtn});
    // Sets the box and the tick to fit the default Amount choice before the first show.
    fit_box_state();

    life_ = std::make_unique<WindowLife>(this);
    if (!FSearch) FSearch = this;
}

TFSearch::~TFSearch() {
    if (FSearch == this) FSearch = nullptr;
}

// The attached core wins; without one the application's core is used, and callers still check for
// null.
Core* TFSearch::core() const { return core_ ? core_ : app_core(); }

// Buttons are tested in a fixed order and the first checked one decides; with none checked the
// answer is Amount.
SearchKind TFSearch::chosen_kind() const {
    if (InputDateRB->isChecked()) return SearchKind::InputDate;
    if (StraddlesRB->isChecked()) return SearchKind::Straddles;
    if (IdRangeRB->isChecked()) return SearchKind::IdRange;
    if (InstancesRB->isChecked()) return SearchKind::Instances;
    if (CancelledRB->isChecked()) return SearchKind::Cancelled;
    if (JournalRB->isChecked()) return SearchKind::Journal;
    if (TextRB->isChecked()) return SearchKind::Text;
    if (BatchRB->isChecked()) return SearchKind::Batch;
    if (TxnIdRB->isChecked()) return SearchKind::TxnId;
    return SearchKind::Amount;
}

bool TFSearch::regen_missing() const { return RegenCB->isChecked(); }

// Cancelled and the id range take no text (OKBtnClick clears it for both), so the box is disabled
// for them; the regenerate tick matters only for Instances.
void TFSearch::fit_box_state() {
    Edit1->setEnabled(!CancelledRB->isChecked() && !IdRangeRB->isChecked());
    RegenCB->setEnabled(InstancesRB->isChecked());
}

void TFSearch::focus_text() {
    // A disabled box cannot take the focus, so nothing happens for Cancelled and the id range.
    if (!Edit1->isEnabled()) return;
    Edit1->setFocus();
    Edit1->selectAll();
}

void TFSearch::show_search() {
    Edit1->clear();
    fit_box_state();
    show();
    raise();
    activateWindow();
    // The three kinds named here put the focus on OK instead of the box.
    if (!JournalRB->isChecked() && !CancelledRB->isChecked() && !IdRangeRB->isChecked())
        focus_text();
    else
        OKBtn->setFocus();
}

void TFSearch::pick_date_into_box(const QString& caption) {
    Date d;
    // Only the first ten characters are parsed, so a date already in the box becomes the
    // calendar's start; failing that, the journal date when valid, else today.
    if (!parse_user_date(Edit1->text().left(10), d)) {
        const Core* c = core();
        d = c && is_valid_date(c->run.journal_date) ? c->run.journal_date : today();
    }
    // Cancelling the calendar leaves the box as it was.
    if (ask_date(caption, d)) Edit1->setText(format_date(d));
}

void TFSearch::radio_chosen(QRadioButton* rb) {
    fit_box_state();
    // These two leave the box disabled, so there is nothing to focus.
    if (rb == CancelledRB || rb == IdRangeRB) return;
    if (rb == JournalRB) pick_date_into_box(QStringLiteral("Journal date"));
    if (rb == InputDateRB) pick_date_into_box(QStringLiteral("Date input"));
    focus_text();
}

void TFSearch::OKBtnClick() {
    Core* c = core();
    if (!c) return;
    TxnSearch s;
    s.kind = chosen_kind();
    s.text = Edit1->text();
    // The range is asked for on OK, not read from the box, and cancelling either question stops
    // the search. An end of 0 means up to kMaxTxnId, e.g. start 500 and end 0 give 500..kMaxTxnId.
    if (s.kind == SearchKind::IdRange) {
        int first = 0, last = 0;
        if (!ask_int(QStringLiteral("Start of range"), first)) return;
        if (!ask_int(QStringLiteral("End of range (blank for max)"), last)) return;
        s.first_id = first;
        s.last_id = last == 0 ? kMaxTxnId : last;
        s.text.clear();
    }
    if (s.kind == SearchKind::Cancelled) s.text.clear();
    search_results(*c)->run_search(s);
}

bool TFSearch::eventFilter(QObject* o, QEvent* e) {
    // clicking the text box selects its text
    if (o == Edit1 && e->type() == QEvent::MouseButtonRelease && Edit1->selectedText().isEmpty())
        QTimer::singleShot(0, Edit1, [this] { Edit1->selectAll(); });
    return QDialog::eventFilter(o, e);
}

}  // namespace mintor::forms
