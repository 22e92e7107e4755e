#pragma once
// TFAccDets: what every account details dialog shares (external accounts, categories and
// pots, counterparties, groups). The modes 'D' display, 'E' edit and 'N' new; change
// tracking (the first edit of a display turns it into an edit); "Discard changes" on Cancel,
// Esc or the window's close box; Esc in the notes; Delete; the open date with its calendar
// button; the Closed field, which proposes a close date when clicked while empty; the status
// and first/last used labels; the group combo; the notes tab; the created/edited header.
//
// Each dialog gathers its fields and hands them to the core's save, which checks and writes.
// A save refused by a check keeps the dialog open with everything typed. When the row was
// changed elsewhere since the dialog read it, nothing is written: the dialog says so and
// offers to reload the stored account or to discard the edits (Cancel keeps editing).

#include <QDialog>
#include <memory>

#include "core/accounts/details_write.h"
#include "core/store/records.h"
#include "qwellib/dates.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace mintor {
class Core;
}

namespace mintor::forms {

class WindowLife;

class TFAccDets : public QDialog {
    Q_OBJECT
public:
    ~TFAccDets() override;

    // The core the dialog works on (the program's core unless another is attached).
    void attach_core(Core* c) { core_ = c; }
    Core* core() const;

    QChar mode() const { return mode_; }
    bool changed() const { return changed_; }
    bool loading() const { return loading_; }
    // The working copy: after OK the stored record (or, for a counterparty named like an
    // existing one, that one).
    const Tacc& work() const { return work_; }
    // The account was deleted from the dialog.
    bool deleted() const { return deleted_; }

    QMenuBar* MainMenu1;
    QAction* Close1;
    QAction* Delete1;
    QLabel* HeaderLbl;   // the name as read
    QLabel* CreatedLbl;  // "Created ...  Edited ..."
    QLabel* IdLbl;
    QLabel* CcyLbl;
    QTabWidget* PageControl1;
    QWidget* DetailsTab;
    QWidget* NotesTab;
    QLineEdit* NameBox;
    QCheckBox* FavBox;
    QLabel* OpenDateLbl;
    QLineEdit* OpenDateBox;
    QToolButton* OpenDateBtn;
    QLineEdit* ClosedBox;
    QToolButton* ClosedBtn;
    QLabel* StatusLbl;
    QLabel* FirstUsedLbl;
    QLabel* LastUsedLbl;
    QComboBox* GrpCombo;
    QPlainTextEdit* NotesMemo;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    // The balance group of the accounts that keep one (external accounts, categories and
    // pots); null in the others.
    QGroupBox* BalanceGrp = nullptr;
    QLabel* BfdLbl = nullptr;
    QLabel* BfdFromLbl = nullptr;
    QCheckBox* NegBox = nullptr;
    QCheckBox* ZeroBox = nullptr;
    QCheckBox* PosBox = nullptr;

    // Mode 'D' on a stored account, modal (on its notes when it has some and the dialog opens
    // there); true when it ended with OK.
    bool edit(const Tacc& acc);

    // OK: 'D' closes with OK; 'E' and 'N' save (see above).
    void OKBtnClick();
    // Cancel (and Close, Esc, the close box): when changed, "Discard changes - OK ?" first.
    void CancelBtnClick();
    // Delete: the core's delete_acc with its checks and questions; on success commit and close.
    void Delete1Click();
    // The calendar button of the open date: the date picker fills the box.
    void OpenDateBtnClick();
    // The button of the Closed field (and a click into it while empty): a proposed close date.
    void ClosedBtnClick();

    void reject() override;

protected:
    TFAccDets(const QString& object_name, QWidget* parent);

    // Sets the mode: 'D' and 'N' start loading (no change tracking) and clear the changed flag.
    void set_mode(QChar m);
    // The first change of any input: changed, and 'D' becomes 'E'. Ignored while loading.
    void mark_changed();
    // Tracks the input's change signal.
    void track(QWidget* input);
    // Shows the dialog modally with change tracking on; its result.
    int run_modal();

    // The common fields from work_: dates, status, first/last used, header, created/edited,
    // notes and the group combo (groups of group_type, the parent preselected).
    void fill_common(int group_type);
    // The group combo: the groups of a type (closed ones prefixed "(closed) ", "<none>" first),
    // the parent preselected, listed even when the combo's filter leaves it out.
    void fill_group_combo(int group_type, int parent);
    int chosen_group() const;
    NoteEdit note_edit() const;
    // A new object: the status its postings give (none yet), dates "notyetposted".
    void show_new_status();
    // Rows every Details tab has, added to the form layout: open date, Closed, status, first
    // and last used, group.
    void add_common_rows(QFormLayout* form, const QString& group_label);
    // Notes tab caption: "NOTES" when there are notes.
    void set_notes_caption();
    // The balance group on the tab: the brought-forward balance and the expected-balance boxes.
    QGroupBox* add_balance_group(QWidget* tab);
    // The balance group from the working copy: the brought-forward balance (bfd), its caption
    // and the expected-balance boxes.
    void show_balance(qint64 bfd);
    // A new object shown (the fields the dialog set), modal: the notes empty, the groups of
    // group_type, the status of an object without postings when asked; the new id, 0 when
    // cancelled.
    int run_new(int group_type, bool new_status = true);
    // The dialog's place, once its size is set (window_life.h).
    void keep_place();
    // Ready for edit: what a dialog sets from the account before fill (the group's kind).
    virtual void take_account(const Tacc&) {}
    bool opens_on_notes_ = true;

    // The dialog's own save: gathers its fields, calls the core.
    virtual SaveOutcome save() = 0;
    // Fills every control from work_ (mode 'D', loading).
    virtual void fill() = 0;
    // A proposed close date for the Closed field; false when none was chosen.
    virtual bool propose_close_date(qwel::Date& date);

    bool eventFilter(QObject* o, QEvent* e) override;

    Core* core_ = nullptr;
    Tacc work_;
    QChar mode_ = QLatin1Char('D');
    bool changed_ = false;
    bool loading_ = false;
    bool notes_changed_ = false;
    bool deleted_ = false;

private:
    void discard();
    std::unique_ptr<WindowLife> life_;
    void edit_conflict();
    void reload();
};

}  // namespace mintor::forms
