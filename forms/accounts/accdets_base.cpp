/*
 * Builds the widgets that every account details dialog shares and runs their display, edit and new
 * cycle. The constructor lays out the header, the two tabs, the common inputs and the Update/Close
 * buttons, and connects each input through track to mark_changed. A subclass adds its own rows
 * with add_common_rows and add_balance_group, fills its controls from work_ through fill_common
 * and show_balance, and opens through edit or run_new. Both openings end in run_modal, which
 * switches change tracking on just before exec, so filling done while loading_ is set never counts
 * as an edit. OKBtnClick passes the subclass's save outcome on to accept, edit_conflict or
 * nothing, and Cancel, Close, Esc and the close box all lead to CancelBtnClick.
 */
#include "forms/accounts/accdets_base.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/accounts/detail_fields.h"
#include "core/accounts/edit_guard.h"
#include "core/db/runstate.h"
#include "core/db/transactions.h"
#include "core/maintenance/account_delete.h"
#include "core/store/accounts.h"
#include "core/store/acc_status.h"
#include "core/store/notes.h"
#include "forms/common/dialog_buttons.h"
#include "forms/common/named_widget.h"
#include "forms/common/window_life.h"
#include "forms/common/acc_chooser.h"
#include "forms/common/byte_limit.h"
#include "forms/common/mydbgridb.h"
#include "forms/common/named_action.h"
#include "forms/common/uitext.h"
#include "forms/main/fcore.h"
#include "qwellib/amounts.h"
#include "qwellib/dialogs.h"

namespace mintor::forms {

using namespace qwel;

// Only the shared widgets are made here. DetailsTab gets no layout in this class, so each subclass
// places NameBox, FavBox and the common rows on it itself.
TFAccDets::TFAccDets(const QString& object_name, QWidget* parent) : QDialog(parent) {
    setObjectName(object_name);

    auto* top = new QVBoxLayout(this);
    MainMenu1 = main_menu_bar(this, top);
    Close1 = MainMenu1->addAction(QStringLiteral("&Close"));
    Close1->setObjectName(QStringLiteral("Close1"));
    Delete1 = MainMenu1->addAction(QStringLiteral("&Delete"));
    Delete1->setObjectName(QStringLiteral("Delete1"));

    auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    HeaderLbl = label("HeaderLbl");
    QFont bold = HeaderLbl->font();
    bold.setBold(true);
    // The header is 1.2 times the dialog's font size: 10 pt becomes 12 pt.
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    HeaderLbl->setFont(bold);
    HeaderLbl->setTextInteractionFlags(Qt::TextSelectableByMouse);
    CreatedLbl = label("CreatedLbl");
    IdLbl = label("IdLbl");
    CcyLbl = label("CcyLbl");
    auto* head = new QHBoxLayout;
    head->addWidget(HeaderLbl, 1);
    head->addWidget(IdLbl);
    head->addSpacing(12);
    head->addWidget(CcyLbl);
    top->addLayout(head);
    top->addWidget(CreatedLbl);

    PageControl1 = named_widget<QTabWidget>(this, "PageControl1");
    DetailsTab = new QWidget;
    DetailsTab->setObjectName(QStringLiteral("DetailsTab"));
    NotesTab = new QWidget;
    NotesTab->setObjectName(QStringLiteral("NotesTab"));
    PageControl1->addTab(DetailsTab, QStringLiteral("Details"));
    PageControl1->addTab(NotesTab, QStringLiteral("Notes"));
    top->addWidget(PageControl1, 1);

    NameBox = named_widget<QLineEdit>(DetailsTab, "NameBox");
    limit_bytes(NameBox, kAccNameBytes);
    FavBox = named_widget<QCheckBox>(DetailsTab, "FavBox", QStringLiteral("Favorite"));
    OpenDateLbl = named_widget<QLabel>(DetailsTab, "OpenDateLbl", QStringLiteral("Open date"));
    OpenDateBox = named_widget<QLineEdit>(DetailsTab, "OpenDateBox");
    OpenDateBox->setToolTip(QStringLiteral("yyyy-mm-dd, or notyetposted, or empty"));
    // 12 bytes holds the longest text the box accepts, "notyetposted", which has 12 characters; a
    // yyyy-mm-dd date needs 10.
    limit_bytes(OpenDateBox, 12);
    OpenDateBtn = named_widget<QToolButton>(DetailsTab, "OpenDateBtn");
    OpenDateBtn->setText(QStringLiteral("..."));
    OpenDateBtn->setToolTip(QStringLiteral("Choose the open date from the calendar"));
    ClosedBox = named_widget<QLineEdit>(DetailsTab, "ClosedBox");
    // 10 bytes is exactly one yyyy-mm-dd date.
    limit_bytes(ClosedBox, 10);
    // The filter watches for a click into the empty Closed field; see eventFilter.
    ClosedBox->installEventFilter(this);
    ClosedBtn = named_widget<QToolButton>(DetailsTab, "ClosedBtn");
    ClosedBtn->setText(QStringLiteral("..."));
    ClosedBtn->setToolTip(QStringLiteral("Propose a close date"));
    StatusLbl = named_widget<QLabel>(DetailsTab, "StatusLbl");
    FirstUsedLbl = named_widget<QLabel>(DetailsTab, "FirstUsedLbl");
    LastUsedLbl = named_widget<QLabel>(DetailsTab, "LastUsedLbl");
    for (QLabel* l : {FirstUsedLbl, LastUsedLbl}) l->setToolTip(QStringLiteral("excluding any archives"));
    GrpCombo = named_widget<QComboBox>(DetailsTab, "GrpCombo");
    GrpCombo->setMaxVisibleItems(25);
    GrpCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    GrpCombo->setMinimumContentsLength(28);

    NotesMemo = named_widget<QPlainTextEdit>(NotesTab, "NotesMemo");
    NotesMemo->setTabChangesFocus(true);
    // Filtered so that Esc in the notes asks about unsaved changes instead of passing the key on.
    NotesMemo->installEventFilter(this);
    auto* notes = new QVBoxLayout(NotesTab);
    notes->addWidget(NotesMemo);

    const DialogButtons buttons = ok_cancel_buttons(this, QStringLiteral("Update"), QStringLiteral("Close"));
    OKBtn = buttons.ok;
    CancelBtn = buttons.cancel;
    top->addWidget(buttons.box);

    connect(OKBtn, &QPushButton::clicked, this, &TFAccDets::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TFAccDets::CancelBtnClick);
    connect(Close1, &QAction::triggered, this, &TFAccDets::CancelBtnClick);
    connect(Delete1, &QAction::triggered, this, &TFAccDets::Delete1Click);
    connect(OpenDateBtn, &QToolButton::clicked, this, &TFAccDets::OpenDateBtnClick);
    connect(ClosedBtn, &QToolButton::clicked, this, &TFAccDets::ClosedBtnClick);
    // notes_changed_ records that the notes differ from what was loaded, and note_edit hands it on
    // with the text. The caption is refreshed on each change, so emptying the memo turns "NOTES"
    // back into "Notes".
    connect(NotesMemo, &QPlainTextEdit::textChanged, this, [this] {
        if (loading_) return;
        notes_changed_ = true;
        set_notes_caption();
    });
    connect(GrpCombo, &QComboBox::currentIndexChanged, this, [this] {
        // a new parent: the paths are rebuilt at the next rebalance
        if (!loading_ && core()) set_reset_paths(*core());
    });
    // Each shared input is tracked, so NotesMemo feeds both mark_changed and the notes lambda
    // above. An input a subclass adds is tracked only if the subclass calls track for it.
    for (QWidget* w : {static_cast<QWidget*>(NameBox), static_cast<QWidget*>(FavBox), static_cast<QWidget*>(OpenDateBox),
                       static_cast<QWidget*>(ClosedBox), static_cast<QWidget*>(GrpCombo),
                       static_cast<QWidget*>(NotesMemo)})
        track(w);
}

// Called only by the subclasses whose accounts keep a balance. Until it runs, the balance pointers
// stay null, so show_balance must not be called before it.
QGroupBox* TFAccDets::add_balance_group(QWidget* tab) {
    BalanceGrp = named_widget<QGroupBox>(tab, "BalanceGrp", QStringLiteral("Balance"));
    BfdLbl = named_widget<QLabel>(BalanceGrp, "BfdLbl");
    BfdLbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Fixed-width digits, so that amounts of different sizes line up.
    QFont digits(QStringLiteral("monospace"));
    digits.setStyleHint(QFont::TypeWriter);
    BfdLbl->setFont(digits);
    BfdFromLbl = named_widget<QLabel>(BalanceGrp, "BfdFromLbl");
    NegBox = named_widget<QCheckBox>(BalanceGrp, "NegBox", QStringLiteral("< 0"));
    ZeroBox = named_widget<QCheckBox>(BalanceGrp, "ZeroBox", QStringLiteral("= 0"));
    PosBox = named_widget<QCheckBox>(BalanceGrp, "PosBox", QStringLiteral("> 0"));
    auto* bal = new QGridLayout(BalanceGrp);
    bal->addWidget(BfdFromLbl, 0, 0);
    // The amount spans the three checkbox columns of the row below it.
    bal->addWidget(BfdLbl, 0, 1, 1, 3);
    bal->addWidget(new QLabel(QStringLiteral("Expected"), BalanceGrp), 1, 0);
    bal->addWidget(NegBox, 1, 1);
    bal->addWidget(ZeroBox, 1, 2);
    bal->addWidget(PosBox, 1, 3);
    return BalanceGrp;
}

// bfd comes from the caller, and only the three expected-sign flags are read from work_. Without a
// core the caption keeps its old text.
void TFAccDets::show_balance(qint64 bfd) {
    BfdLbl->setText(format_amount(bfd));
    if (const Core* c = core()) BfdFromLbl->setText(bfd_caption(c->params.start_date));
    NegBox->setChecked(work_.allownegbal);
    ZeroBox->setChecked(work_.allowzero);
    PosBox->setChecked(work_.allowposbal);
}

// The subclass sets its own fields first. The result is work_.id as the save left it when the
// dialog is accepted, and 0 on cancel.
int TFAccDets::run_new(int group_type, bool new_status) {
    NotesMemo->clear();
    notes_changed_ = false;
    set_notes_caption();
    // With parent 0, the item whose data is 0 is selected if there is one, else the first item.
    fill_group_combo(group_type, 0);
    if (new_status) show_new_status();
    // A new object always opens on Details, unlike edit, because its notes are empty.
    PageControl1->setCurrentWidget(DetailsTab);
    NameBox->setFocus();
    if (run_modal() != QDialog::Accepted) return 0;
    return work_.id;
}

// life_ owns the WindowLife, so it lives and dies with the dialog.
void TFAccDets::keep_place() { life_ = std::make_unique<WindowLife>(this, false); }

// work_ is copied before take_account and fill, so both see the stored values. set_mode('D') turns
// loading on, so filling raises no change.
bool TFAccDets::edit(const Tacc& acc) {
    work_ = acc;
    take_account(acc);
    set_mode(QLatin1Char('D'));
    fill();
    // The dialog opens on the notes only when opens_on_notes_ is set and fill put some text there.
    PageControl1->setCurrentWidget(opens_on_notes_ && !NotesMemo->toPlainText().isEmpty() ? NotesTab : DetailsTab);
    return run_modal() == QDialog::Accepted;
}

TFAccDets::~TFAccDets() = default;

// An attached core wins; otherwise the program's core is used, which can be null, so every caller
// checks it.
Core* TFAccDets::core() const { return core_ ? core_ : app_core(); }

// The change signal is chosen by widget kind: a QCheckBox goes through the QAbstractButton branch
// (toggled). A widget of any other kind is not tracked, and no warning is given.
void TFAccDets::track(QWidget* input) {
    if (auto* e = qobject_cast<QLineEdit*>(input))
        connect(e, &QLineEdit::textChanged, this, &TFAccDets::mark_changed);
    else if (auto* b = qobject_cast<QAbstractButton*>(input))
        connect(b, &QAbstractButton::toggled, this, &TFAccDets::mark_changed);
    else if (auto* c = qobject_cast<QComboBox*>(input))
        connect(c, &QComboBox::currentIndexChanged, this, &TFAccDets::mark_changed);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(input))
        connect(m, &QPlainTextEdit::textChanged, this, &TFAccDets::mark_changed);
}

// 'E' leaves loading_ and changed_ alone, because mark_changed reaches it only after setting
// changed_. OK is enabled only in 'E' and 'N', so a display's Update button stays grey until the
// first edit.
void TFAccDets::set_mode(QChar m) {
    mode_ = m;
    if (m == QLatin1Char('D') || m == QLatin1Char('N')) {
        loading_ = true;
        changed_ = false;
    }
    if (m == QLatin1Char('N')) {
        OKBtn->setText(QStringLiteral("Insert"));
        OKBtn->setEnabled(true);
        CancelBtn->setText(QStringLiteral("Cancel"));
    } else {
        OKBtn->setText(QStringLiteral("Update"));
        OKBtn->setEnabled(m == QLatin1Char('E'));
        CancelBtn->setText(m == QLatin1Char('E') ? QStringLiteral("Cancel") : QStringLiteral("Close"));
    }
    CancelBtn->setEnabled(true);
    // Delete is off for a new object, which has no stored row yet.
    Delete1->setEnabled(m != QLatin1Char('N'));
}

// Only the first change does anything, and later ones return early. In 'N' or 'E', changed_ is set
// but the mode stays the same.
void TFAccDets::mark_changed() {
    if (loading_ || changed_) return;
    changed_ = true;
    if (mode_ == QLatin1Char('D')) set_mode(QLatin1Char('E'));
}

// deleted_ and loading_ are reset for each run, so change tracking begins only as the dialog is
// shown. A visible dialog is hidden first, so that exec shows it afresh as a modal window.
int TFAccDets::run_modal() {
    deleted_ = false;
    loading_ = false;
    if (isVisible()) hide();
    return exec();
}

// The upper-case caption shows that notes are present: a single typed character turns "Notes" into
// "NOTES".
void TFAccDets::set_notes_caption() {
    PageControl1->setTabText(PageControl1->indexOf(NotesTab),
                             NotesMemo->toPlainText().isEmpty() ? QStringLiteral("Notes") : QStringLiteral("NOTES"));
}

// Adds the open date, Closed, first/last used and group rows. The name and favourite rows belong
// to the subclass.
void TFAccDets::add_common_rows(QFormLayout* form, const QString& group_label) {
    auto* open_row = new QHBoxLayout;
    open_row->addWidget(OpenDateBox);
    open_row->addWidget(OpenDateBtn);
    open_row->addStretch();
    form->addRow(OpenDateLbl, open_row);
    auto* closed_row = new QHBoxLayout;
    closed_row->addWidget(ClosedBox);
    closed_row->addWidget(ClosedBtn);
    closed_row->addWidget(StatusLbl, 1);
    form->addRow(QStringLiteral("Closed"), closed_row);
    auto* used = new QHBoxLayout;
    used->addWidget(FirstUsedLbl);
    used->addSpacing(16);
    used->addWidget(new QLabel(QStringLiteral("Last used"), DetailsTab));
    used->addWidget(LastUsedLbl);
    used->addStretch();
    form->addRow(QStringLiteral("First used"), used);
    form->addRow(group_label, GrpCombo);
    for (QLineEdit* e : {OpenDateBox, ClosedBox}) {
        // Both date boxes are as wide as "notyetposted_" plus 16 px, which is room for the longest
        // open-date text.
        e->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("notyetposted_")) + 16);
    }
}

// Expects work_ to hold the account. Without a core, the Closed text, status and first/last used
// labels keep their old text, and the notes come out empty.
void TFAccDets::fill_common(int group_type) {
    Core* c = core();
    OpenDateBox->setText(open_date_text(work_.opendate));
    HeaderLbl->setText(QStringLiteral(" ") + work_.name_as_read);
    CreatedLbl->setText(created_edited_text(work_.createts, work_.editts));
    CreatedLbl->setVisible(!CreatedLbl->text().isEmpty());
    if (c) {
        const AccStatusTexts st = acc_status_texts(*c, work_);
        ClosedBox->setText(st.close_label);
        ClosedBox->setToolTip(st.close_hint);
        StatusLbl->setText(st.status);
        const PstgDatesTexts pd = pstg_dates_texts(*c, work_);
        // no movte row (a rebalance found no postings): no dates at all
        FirstUsedLbl->setText(pd.first.isEmpty() && pd.last.isEmpty() ? QStringLiteral("no postings") : pd.first);
        LastUsedLbl->setText(pd.last);
    }
    NotesMemo->setPlainText(display_text(c ? read_note(*c) : QString()));
    // Setting the text fires textChanged. The flag is cleared after it, so loading never counts as
    // a notes edit.
    notes_changed_ = false;
    set_notes_caption();
    // The groups are filled last. While loading_ is set, the index change raises neither
    // mark_changed nor ResetPaths.
    fill_group_combo(group_type, work_.grpid);
}

void TFAccDets::show_new_status() {
    ClosedBox->clear();
    ClosedBox->setToolTip(QString());
    StatusLbl->setText(QStringLiteral("Account has no postings- yet?"));
    FirstUsedLbl->setText(QStringLiteral("notyetposted"));
    LastUsedLbl->setText(QStringLiteral("notyetposted"));
    CreatedLbl->clear();
    CreatedLbl->hide();
}

// Without a core, the combo keeps the items it had.
void TFAccDets::fill_group_combo(int group_type, int parent) {
    Core* c = core();
    if (!c) return;
    fill_acc_picker(*c, GrpCombo, group_type, false);
    int at = GrpCombo->findData(parent);
    if (at < 0 && parent > 0) {
        // the parent is outside the combo's filter (another currency): listed all the same,
        // so that saving keeps it
        Tacc g;
        if (read_acc(*c, parent, g)) {
            // A group whose close year is below 9999 is shown as closed; a year of 9999 or more
            // gets no prefix.
            const QString text = g.closedate.year < 9999 ? QStringLiteral("(closed) ") + g.name : g.name;
            GrpCombo->addItem(text, parent);
            at = GrpCombo->count() - 1;
        }
    }
    // A parent that is neither listed nor readable falls back to the first item.
    GrpCombo->setCurrentIndex(at < 0 ? 0 : at);
}

// The selected item's data as an int: 0 when it has no data.
int TFAccDets::chosen_group() const { return GrpCombo->currentData().toInt(); }

NoteEdit TFAccDets::note_edit() const {
    NoteEdit n;
    n.changed = notes_changed_;
    n.text = NotesMemo->toPlainText();
    return n;
}

// The default proposal is today, which the user may change in the date dialog; false when the user
// cancels. Subclasses may override it.
bool TFAccDets::propose_close_date(Date& date) {
    date = today();
    return ask_date(QStringLiteral("Close date"), date);
}

void TFAccDets::OpenDateBtnClick() {
    Date d;
    // An empty or unparsable box, or a year outside 1 to 9998, starts the calendar on today.
    if (!parse_date(OpenDateBox->text().trimmed(), d) || d.year < 1 || d.year >= 9999) d = today();
    if (!ask_date(QStringLiteral("Open date"), d)) return;
    // Cancelling the calendar leaves the box as it was typed.
    OpenDateBox->setText(format_date(d));
}

void TFAccDets::ClosedBtnClick() {
    // A filled Closed field is never overwritten: the button only proposes a date into an empty
    // one.
    if (!ClosedBox->text().trimmed().isEmpty()) return;
    Date d;
    // A cancelled proposal, or a null date, also leaves the field empty.
    if (!propose_close_date(d) || is_null_date(d)) return;
    ClosedBox->setText(format_date(d));
}

bool TFAccDets::eventFilter(QObject* o, QEvent* e) {
    if (o == ClosedBox && e->type() == QEvent::MouseButtonPress && ClosedBox->text().trimmed().isEmpty()) {
        // after the click has been handled: the questions open their own dialogs
        QTimer::singleShot(0, this, &TFAccDets::ClosedBtnClick);
    } else if (o == NotesMemo && e->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        // With nothing changed, Esc closes at once, skipping CancelBtnClick's question.
        if (!changed_) {
            QDialog::reject();
            return true;
        }
        // Answer 1 saves as OK would, 2 discards and closes, and anything else keeps editing. The
        // key is consumed in every case, so the memo never sees Esc.
        switch (ask_choice(QStringLiteral("Save changes, or discard ?"), QStringLiteral("Save"),
                           QStringLiteral("Discard"))) {
        case 1: OKBtnClick(); break;
        case 2: discard(); break;
        default: break;
        }
        return true;
    }
    // Every other event, the Closed mouse press included, goes on to normal handling.
    return QDialog::eventFilter(o, e);
}

// In 'D' nothing was changed, so OK just closes the dialog with Accepted.
void TFAccDets::OKBtnClick() {
    if (mode_ == QLatin1Char('D')) {
        accept();
        return;
    }
    Core* c = core();
    if (!c) return;
    // commit_work runs after accept. accept only hides the dialog and sets the result, and exec
    // returns once control is back in the event loop, so the commit is done before the caller sees
    // the result.
    switch (save()) {
    case SaveOutcome::Saved:
        changed_ = false;
        accept();
        commit_work(*c);
        return;
    // Existing, the counterparty named like a stored one, closes without any commit_work here.
    case SaveOutcome::Existing:
        changed_ = false;
        accept();
        return;
    case SaveOutcome::Conflict: edit_conflict(); return;
    case SaveOutcome::Refused: return;  // the check said why; everything typed stays
    }
}

// A row that has gone can only be reported. Otherwise the user picks Reload or Discard, and any
// other answer keeps the edits.
void TFAccDets::edit_conflict() {
    Core* c = core();
    if (!c) return;
    const EditConflict conflict = acc_edit_conflict(*c, work_);
    if (conflict == EditConflict::Gone) {
        show_msg(edit_conflict_text(work_, conflict));
        return;
    }
    switch (ask_choice(edit_conflict_text(work_, conflict), QStringLiteral("Reload"), QStringLiteral("Discard"))) {
    case 1: reload(); break;
    case 2: discard(); break;
    default: break;  // keep editing
    }
}

// Puts the stored row in place of the edits. set_mode('D') loads without tracking and clears
// changed_; loading_ is then switched off by hand, because the dialog is already running and
// run_modal will not be called again.
void TFAccDets::reload() {
    Core* c = core();
    Tacc fresh;
    // When the read fails (read_acc_or_report reports it), the edits stay as they are.
    if (!c || !read_acc_or_report(*c, work_.id, fresh)) return;
    work_ = fresh;
    set_mode(QLatin1Char('D'));
    fill();
    loading_ = false;
}

// changed_ is cleared so nothing asks again. QDialog::reject is called directly, because this
// class's reject leads back to CancelBtnClick.
void TFAccDets::discard() {
    changed_ = false;
    QDialog::reject();
}

void TFAccDets::CancelBtnClick() {
    // Declining the question keeps the dialog open with its edits.
    if (changed_ && !ask_ok(QStringLiteral("Discard changes"))) return;
    discard();
}

// QDialog sends Esc outside the notes, and the close box, here, so both ask the same question as
// Cancel.
void TFAccDets::reject() { CancelBtnClick(); }

// Refused for a new object or an id below 1. delete_acc's own checks or questions can refuse as
// well, and then the dialog stays open.
void TFAccDets::Delete1Click() {
    Core* c = core();
    if (!c || mode_ == QLatin1Char('N') || work_.id < 1) return;
    if (!delete_acc(*c, work_.id)) return;
    commit_work(*c);
    // deleted_ tells the caller that the OK result means a deletion; run_modal clears it on each
    // run.
    deleted_ = true;
    changed_ = false;
    accept();
}

}  // namespace mintor::forms
