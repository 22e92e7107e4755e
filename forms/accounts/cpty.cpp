/*
 * Runs the counterparty details dialog on top of the shared account-details base: the Details tab
 * gets payer and payee boxes, and an extra tab lists the counterparty's external accounts in a
 * grid with its own popup menu. fill shows the working record work_ and rebuilds that grid through
 * fill_ext_accs; add sets up a fresh record in mode 'N' and hands it to run_new; save gathers the
 * widgets into a CptyInput for save_cpty. Each grid row keeps its account id in the name cell and
 * its currency in the currency cell, and the popup actions read the current row through
 * current_ext_acc. "Use as default" changes only work_.accwith, which save later sends with the
 * other fields.
 */
#include "forms/accounts/cpty.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/accounts/cpty_ext_accs.h"
#include "core/accounts/cpty_save.h"
#include "core/accounts/detail_fields.h"
#include "core/accounts/ext_acc_save.h"
#include "core/accounts/internal_acc_save.h"
#include "core/maintenance/account_close.h"
#include "core/store/acctypes.h"
#include "forms/accounts/acc_details.h"
#include "forms/common/mydbgridb.h"
#include "forms/common/named_widget.h"
#include "forms/main/mainhooks.h"
#include "qwellib/dialogs.h"

namespace mintor::forms {

using namespace qwel;

// The first dialog built registers itself here and the destructor clears it only if it is still
// that one, so later instances never replace it.
TFCpty* FCpty = nullptr;

namespace {
// Grid columns; the name cell also holds the external account id and the currency cell the
// currency code, both under Qt::UserRole.
enum ExtCol { kColName = 0, kColCcy = 1, kColDefault = 2 };
}

TFCpty::TFCpty(QWidget* parent) : TFAccDets(QStringLiteral("FCpty"), parent) {
    setWindowTitle(QStringLiteral("Counterparty details"));

    PayerBox = named_widget<QCheckBox>(DetailsTab, "PayerBox", QStringLiteral("Payer (you pay me)"));
    PayerBox->setToolTip(QStringLiteral("makes payments to me (payer)"));
    PayeeBox = named_widget<QCheckBox>(DetailsTab, "PayeeBox", QStringLiteral("Payee (I pay you)"));
    PayeeBox->setToolTip(QStringLiteral("receives payments from me (payee)"));

    auto* form = new QFormLayout(DetailsTab);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    auto* name_row = new QHBoxLayout;
    name_row->addWidget(NameBox, 1);
    name_row->addWidget(FavBox);
    form->addRow(QStringLiteral("Name"), name_row);
    auto* kind_row = new QHBoxLayout;
    kind_row->addWidget(PayeeBox);
    kind_row->addWidget(PayerBox);
    kind_row->addStretch();
    form->addRow(QString(), kind_row);
    add_common_rows(form, QStringLiteral("Group"));

    ExtAccsTab = new QWidget;
    ExtAccsTab->setObjectName(QStringLiteral("ExtAccsTab"));
    ExtAccsNote = new QLabel(
        QStringLiteral("\"Default\" above indicates which External Account is used on Transaction Input for this "
                       "Counterparty where the \"Credit\" option is selected."),
        ExtAccsTab);
    ExtAccsNote->setObjectName(QStringLiteral("ExtAccsNote"));
    ExtAccsNote->setWordWrap(true);
    // Starts with no rows and the three columns of ExtCol; fill_ext_accs sets the row count each
    // time it runs.
    ExtAccsGrid = named_widget<QTableWidget>(ExtAccsTab, "ExtAccsGrid", 0, 3);
    ExtAccsGrid->setHorizontalHeaderLabels({QStringLiteral("External account"), QStringLiteral("CCY"), QString()});
    ExtAccsGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ExtAccsGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    ExtAccsGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    ExtAccsGrid->verticalHeader()->hide();
    ExtAccsGrid->horizontalHeader()->setSectionResizeMode(kColName, QHeaderView::Stretch);
    ExtAccsGrid->horizontalHeader()->setSectionResizeMode(kColCcy, QHeaderView::ResizeToContents);
    ExtAccsGrid->horizontalHeader()->setSectionResizeMode(kColDefault, QHeaderView::ResizeToContents);
    ExtAccsGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* ext = new QVBoxLayout(ExtAccsTab);
    ext->addWidget(ExtAccsGrid, 1);
    ext->addWidget(ExtAccsNote);
    // Index 1 places the tab straight after the first page of PageControl1.
    PageControl1->insertTab(1, ExtAccsTab, QStringLiteral("Ext accounts"));

    ExtAccsPopup = named_widget<QMenu>(this, "ExtAccsPopup");
    ExtDetails1 = ExtAccsPopup->addAction(QStringLiteral("Details"));
    ExtDetails1->setObjectName(QStringLiteral("ExtDetails1"));
    ExtPostings1 = ExtAccsPopup->addAction(QStringLiteral("Postings"));
    ExtPostings1->setObjectName(QStringLiteral("ExtPostings1"));
    UseAsDefault1 = ExtAccsPopup->addAction(QStringLiteral("Use as default"));
    UseAsDefault1->setObjectName(QStringLiteral("UseAsDefault1"));
    // The popup opens only when the current row yields an account id above 0, so the three popup
    // actions are not offered on an empty grid.
    connect(ExtAccsGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (current_ext_acc() > 0) ExtAccsPopup->popup(ExtAccsGrid->viewport()->mapToGlobal(pos));
    });
    connect(ExtAccsGrid, &QTableWidget::cellDoubleClicked, this, [this] { ExtDetails1Click(); });
    connect(ExtDetails1, &QAction::triggered, this, &TFCpty::ExtDetails1Click);
    connect(ExtPostings1, &QAction::triggered, this, &TFCpty::ExtPostings1Click);
    connect(UseAsDefault1, &QAction::triggered, this, &TFCpty::UseAsDefault1Click);

    track(PayerBox);
    track(PayeeBox);
    tab_chain({NameBox, FavBox, PayeeBox, PayerBox, OpenDateBox});

    resize(500, 400);
    keep_place();
    if (!FCpty) FCpty = this;
    install_account_hooks();
}

TFCpty::~TFCpty() {
    if (FCpty == this) FCpty = nullptr;
}

// CcyLbl is cleared rather than filled because no currency is shown for a counterparty. The Ext
// accounts tab is made visible again because add hides it for a new record.
void TFCpty::fill() {
    setWindowTitle(QStringLiteral("Counterparty details"));
    IdLbl->setText(QStringLiteral("Id ") + QString::number(work_.id));
    CcyLbl->clear();
    PayeeBox->setChecked(work_.cptyrcvs);
    PayerBox->setChecked(work_.cptypays);
    NameBox->setText(work_.name);
    FavBox->setChecked(work_.fav);
    fill_common(kTypeCptyGroup);
    PageControl1->setTabVisible(PageControl1->indexOf(ExtAccsTab), true);
    fill_ext_accs();
}

// Rebuilds the grid from nothing each time, so calling it again after any change is enough.
// Without a core, or for a record with no id yet (id below 1), the grid is left empty.
void TFCpty::fill_ext_accs() {
    Core* c = core();
    ExtAccsGrid->setRowCount(0);
    if (!c || work_.id < 1) return;
    const std::vector<CptyExtAcc> rows = cpty_ext_accs(*c, work_.id);
    ExtAccsGrid->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        auto* name = new QTableWidgetItem(rows[r].name);
        name->setData(Qt::UserRole, rows[r].id);
        ExtAccsGrid->setItem(r, kColName, name);
        auto* ccy = new QTableWidgetItem(rows[r].ccy);
        ccy->setData(Qt::UserRole, rows[r].ccy);
        ExtAccsGrid->setItem(r, kColCcy, ccy);
        // The third column says "default" only on the row whose id equals work_.accwith, so an
        // unsaved choice from UseAsDefault1Click shows at once.
        ExtAccsGrid->setItem(r, kColDefault,
                             new QTableWidgetItem(rows[r].id == work_.accwith ? QStringLiteral("default") : QString()));
    }
    // The Default column and the note appear only from two accounts up: with 1 row both are
    // hidden, with 2 rows one of them can be marked "default".
    const bool several = rows.size() >= 2;
    ExtAccsGrid->setColumnHidden(kColDefault, !several);
    ExtAccsNote->setVisible(several);
    // The caption switches to capitals when at least one external account exists, flagging a
    // non-empty tab.
    PageControl1->setTabText(PageControl1->indexOf(ExtAccsTab),
                             rows.empty() ? QStringLiteral("Ext accounts") : QStringLiteral("EXT ACCOUNTS"));
    // Row 0 becomes current so the popup and double-click have a target straight after filling.
    if (!rows.empty()) ExtAccsGrid->setCurrentCell(0, kColName);
}

// 0 means nothing usable is selected: no current row, no item in the name column, or no id stored
// in it.
int TFCpty::current_ext_acc() const {
    const int r = ExtAccsGrid->currentRow();
    QTableWidgetItem* it = r >= 0 ? ExtAccsGrid->item(r, kColName) : nullptr;
    return it ? it->data(Qt::UserRole).toInt() : 0;
}

// Returns -1 without a core or when refuse_without_base_ccy refuses; otherwise the result of
// run_new. The Ext accounts tab is hidden and the grid emptied because a record not yet saved has
// no external accounts. A new counterparty starts as payee only.
int TFCpty::add(const QString& name) {
    Core* c = core();
    if (!c || refuse_without_base_ccy(*c)) return -1;
    work_ = new_cpty_record(*c, name);
    set_mode(QLatin1Char('N'));
    setWindowTitle(QStringLiteral("Counterparty details - New"));
    PageControl1->setTabVisible(PageControl1->indexOf(ExtAccsTab), false);
    ExtAccsGrid->setRowCount(0);
    PayeeBox->setChecked(true);
    PayerBox->setChecked(false);
    NameBox->setText(name);
    NameBox->setCursorPosition(name.size());
    HeaderLbl->setText(QStringLiteral(" "));
    IdLbl->setText(QStringLiteral("Id 0"));
    CcyLbl->clear();
    OpenDateBox->clear();
    FavBox->setChecked(false);
    return run_new(kTypeCptyGroup);
}

// accwith comes from work_ rather than a widget, because UseAsDefault1Click writes the choice
// straight into the working record.
SaveOutcome TFCpty::save() {
    CptyInput in;
    in.name = NameBox->text();
    in.opendate = OpenDateBox->text();
    in.closed = ClosedBox->text();
    in.fav = FavBox->isChecked();
    in.payer = PayerBox->isChecked();
    in.payee = PayeeBox->isChecked();
    in.accwith = work_.accwith;
    in.grpid = chosen_group();
    in.note = note_edit();
    return save_cpty(*core(), mode_, work_, in);
}

// False without a core; otherwise close_account_date decides, using the record's own currency.
bool TFCpty::propose_close_date(Date& date) {
    Core* c = core();
    return c && close_account_date(*c, work_, work_.ccy, date);
}

// The grid is refilled after the details dialog returns, as the account's name or currency may
// have changed there.
void TFCpty::ExtDetails1Click() {
    Core* c = core();
    const int id = current_ext_acc();
    if (!c || id <= 0) return;
    acc_details(*c, id);
    fill_ext_accs();
}

void TFCpty::ExtPostings1Click() {
    Core* c = core();
    const int r = ExtAccsGrid->currentRow();
    const int id = current_ext_acc();
    if (!c || id <= 0) return;
    // The currency is taken from the row before the dialog closes, while the grid still holds it.
    const QString ccy = ExtAccsGrid->item(r, kColCcy)->data(Qt::UserRole).toString();
    // the postings list is a window of its own: this dialog closes first
    if (changed_ && !ask_ok(QStringLiteral("Discard changes"))) return;
    // When the account's currency differs from the selected balance currency, the user is told and
    // c->run.bals_ccy is switched, e.g. selected GBP and account EUR sets bals_ccy to EUR before
    // the postings open.
    const QString selected = selected_ccy(*c);
    if (ccy != selected) {
        show_msg(QStringLiteral("Switching currency from ") + selected + QStringLiteral(" to ") + ccy);
        c->run.bals_ccy = ccy;
    }
    // changed_ is cleared once the discard is accepted, and QDialog::reject is called by name, so
    // the plain dialog close runs instead of this class's virtual reject.
    changed_ = false;
    QDialog::reject();
    // The hook may be unset, in which case the user gets not_supported instead of the postings
    // list.
    MainHooks& h = main_hooks();
    if (h.open_postings)
        h.open_postings(id);
    else
        not_supported(QStringLiteral("Postings"));
}

// Only the working record changes here; mark_changed flags the edit and the message reminds the
// user that nothing is stored until Update. The current row is put back because fill_ext_accs
// moves it to row 0.
void TFCpty::UseAsDefault1Click() {
    const int id = current_ext_acc();
    if (id <= 0) return;
    const int row = ExtAccsGrid->currentRow();
    work_.accwith = id;
    mark_changed();
    fill_ext_accs();
    ExtAccsGrid->setCurrentCell(row, kColName);
    show_msg(QStringLiteral("Use UPDATE button to commit this change"));
}

}  // namespace mintor::forms
