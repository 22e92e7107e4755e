/*
 * Implements the find-account picker as a ListWindow: the base's own grid becomes the Actives tab,
 * and two more grids with their own RowsModels form the Dormants and Closed tabs. Typing or
 * switching the match mode sets the default button to "Search". run_search then sets searched_,
 * reloads through load_rows, which fills found_ and the Actives rows, and rows_shown, which fills
 * the other two tabs and the captions, and turns the button into "Select". A pick reads the
 * account into acclists.last_read and accepts; when no tab has any matches, the dialog goes
 * straight to creating the account through the new_acc hook. The button's text is the only record
 * of which of the two states the dialog is in.
 */
#include "forms/accounts/inpacc.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "core/accounts/acc_defaults.h"
#include "core/accounts/find_acc.h"
#include "core/db/transactions.h"
#include "core/db/undo.h"
#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "forms/accounts/channels.h"
#include "forms/common/byte_limit.h"
#include "forms/common/dialog_buttons.h"
#include "forms/common/grid_popup.h"
#include "forms/common/named_widget.h"
#include "forms/common/run_hook.h"
#include "forms/main/fcore.h"
#include "forms/main/mainhooks.h"
#include "qwellib/dialogs.h"

namespace mintor::forms {

using namespace qwel;

TFinpacc* FInpacc = nullptr;

namespace {

// The two captions of the default button. SearchBtnClick and the Details action compare the
// button's text against them to tell the states apart.
const QString kSearch = QStringLiteral("Search");
const QString kSelect = QStringLiteral("Select");
// The tab captions used before any search; rows_shown puts them back when searched_ is false.
const char* const kTabNames[3] = {"Actives", "Dormants", "Closed"};

}  // namespace

TFinpacc::TFinpacc(QWidget* parent)
    : ListWindow("FInpacc", QStringLiteral("Find account"), {{QStringLiteral("Account")}}, QSize(420, 440), parent,
                 "ActivesLB") {
    setSizeGripEnabled(true);
    NewSearch1 = menu_item("NewSearch1", QStringLiteral("&New search"));

    auto* search_row = new QHBoxLayout;
    Edit1 = named_widget<QLineEdit>(this, "Edit1");
    Edit1->setToolTip(QStringLiteral("Account name, or part of it"));
    limit_bytes(Edit1, kAccNameBytes);
    search_row->addWidget(Edit1, 1);
    SearchBtn = named_widget<QPushButton>(this, "SearchBtn", kSearch);
    SearchBtn->setDefault(true);
    search_row->addWidget(SearchBtn);
    insert_above_grid(search_row);

    RadioGroup1 = named_widget<QGroupBox>(this, "RadioGroup1", QStringLiteral("Account name ..."));
    auto* radios = new QHBoxLayout(RadioGroup1);
    StartsRB = named_widget<QRadioButton>(RadioGroup1, "StartsRB", QStringLiteral("starts with"));
    ContainsRB = named_widget<QRadioButton>(RadioGroup1, "ContainsRB", QStringLiteral("contains"));
    StartsRB->setChecked(true);
    radios->addWidget(StartsRB);
    radios->addWidget(ContainsRB);
    radios->addStretch();
    insert_above_grid(RadioGroup1);

    PageControl1 = named_widget<QTabWidget>(this, "PageControl1");
    insert_above_grid(PageControl1);
    top_layout()->setStretchFactor(PageControl1, 1);
    // The base's grid, which keeps its model, is taken out of the top layout so the tab widget can
    // hold it as the Actives tab.
    ActivesLB = DBGrid1;
    top_layout()->removeWidget(ActivesLB);
    DormantsLB = new QTableView(this);
    ClosedLB = new QTableView(this);
    QTableView* lists[3] = {ActivesLB, DormantsLB, ClosedLB};
    const char* list_names[3] = {"ActivesLB", "DormantsLB", "ClosedLB"};
    for (int i = 0; i < 3; ++i) {
        QTableView* l = lists[i];
        // Tab 0 is already set up by the base; only the two added grids need an object name and
        // their own model.
        if (i > 0) {
            l->setObjectName(QString::fromLatin1(list_names[i]));
            auto* rows = new RowsModel({{QStringLiteral("Account")}}, this);
            set_up_rows_grid(l, rows);
        }
        l->horizontalHeader()->hide();
        l->setShowGrid(false);
        PageControl1->addTab(l, QString::fromLatin1(kTabNames[i]));
        // Tab 0 reuses the base's popup, and the others get new ones that share PopupMenu1.
        // popups_ ends up indexed like the tabs, which SearchBtnClick relies on.
        auto* popup = i == 0 ? grid_popup() : new GridPopup(l, PopupMenu1, this);
        // Records the key of the current row before the menu opens; with no current row popup_id_
        // is 0, and Details and Make favorite are disabled.
        popup->prepare = [this, l] {
            const QModelIndex at = l->currentIndex();
            popup_id_ = at.isValid() ? static_cast<const RowsModel*>(l->model())->key(at.row()).toInt() : 0;
            Details1->setEnabled(popup_id_ > 0);
            MakeFavorite1->setEnabled(popup_id_ > 0);
        };
        // Enter picks the current row; it does nothing when there is none.
        popup->on_enter = [this, l] {
            const QModelIndex at = l->currentIndex();
            if (at.isValid()) pick(static_cast<const RowsModel*>(l->model())->key(at.row()).toInt());
        };
        popups_.push_back(popup);
    }

    const DialogButtons buttons = ok_cancel_buttons(this, QString());
    NewBtn = add_dialog_button(buttons, "NewBtn", QStringLiteral("New"));
    NewBtn->setToolTip(QStringLiteral("Create an account with this name"));
    top_layout()->addWidget(buttons.box);

    Details1 = popup_item("Details1", QStringLiteral("Details"));
    MakeFavorite1 = popup_item("MakeFavorite1", QStringLiteral("Make favorite"));

    tab_chain({Edit1, SearchBtn, StartsRB, ContainsRB, PageControl1});

    connect(SearchBtn, &QPushButton::clicked, this, &TFinpacc::SearchBtnClick);
    connect(NewBtn, &QPushButton::clicked, this, &TFinpacc::NewBtnClick);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(NewSearch1, &QAction::triggered, this, &TFinpacc::NewSearch1Click);
    // a changed text or match mode is a new search
    connect(Edit1, &QLineEdit::textEdited, this, [this] { set_searching(true); });
    // Only StartsRB is watched: the two radios are exclusive, so choosing either one toggles
    // StartsRB.
    connect(StartsRB, &QRadioButton::toggled, this, [this] { set_searching(true); });
    connect(Details1, &QAction::triggered, this, [this] {
        // Re-runs the search only when the hook call returns true and results are on show
        // ("Select"), so the lists pick up whatever the details dialog changed.
        if (popup_id_ > 0 && call_hook(main_hooks().acc_details, QStringLiteral("Account details"), popup_id_) &&
            SearchBtn->text() == kSelect)
            run_search();
    });
    connect(MakeFavorite1, &QAction::triggered, this, [this] {
        const int id = popup_id_;
        Core* c = core();
        if (!c || id <= 0) return;
        bool ok = false;
        // Commits only when make_favorite succeeds. A successful change then picks the account,
        // which closes the dialog.
        run_undoable(*c, [&] {
            ok = make_favorite(*c, id);
            if (ok) commit_work(*c);
        });
        if (ok) pick(id);
    });

    // The first instance registers itself, and only its destructor clears the pointer.
    if (!FInpacc) FInpacc = this;
}

TFinpacc::~TFinpacc() {
    if (FInpacc == this) FInpacc = nullptr;
}

// Each tab page is a QTableView over a RowsModel: the base's grid for tab 0 and the two added in
// the constructor.
RowsModel* TFinpacc::model_of(int tab) const {
    return static_cast<RowsModel*>(static_cast<QTableView*>(PageControl1->widget(tab))->model());
}

void TFinpacc::set_searching(bool searching) { SearchBtn->setText(searching ? kSearch : kSelect); }

// Clears last_read first, so a cancelled search leaves no earlier pick behind. setText does not
// emit textEdited, so the button keeps the "Search" caption set by NewSearch1Click.
bool TFinpacc::find_acc(int type, const QString& text) {
    Core* c = core();
    if (!c) return false;
    type_ = type;
    setWindowTitle(acc_type_name(type, true) + QStringLiteral(" search (old-style)"));
    c->acclists.last_read = Tacc();
    NewSearch1Click();
    PageControl1->setCurrentIndex(0);
    Edit1->setText(text);
    Edit1->setCursorPosition(int(text.size()));
    return exec() == QDialog::Accepted;
}

QTableView* TFinpacc::active_list() const { return static_cast<QTableView*>(PageControl1->currentWidget()); }

// In "Select" state, this runs the Enter action of the current tab's popup, which picks its
// current row.
void TFinpacc::SearchBtnClick() {
    if (SearchBtn->text() == kSearch) {
        run_search();
        return;
    }
    popups_[size_t(PageControl1->currentIndex())]->on_enter();
}

// found_ is reset first, so before any search every tab is empty. If the undoable search fails, it
// returns false. Only the Actives rows go into the base's model; rows_shown fills the rest.
bool TFinpacc::load_rows(Core& c, RowsData& rows) {
    found_ = FindAccResult{};
    if (searched_) {
        const QString text = Edit1->text();
        const bool contains = ContainsRB->isChecked();
        if (!run_undoable(c, [&] { found_ = find_acc_search(c, type_, text, contains); })) return false;
    }
    for (const FindAccItem& f : found_.tabs[0]) rows.add(f.id, {f.text});
    return true;
}

// Replaces the Dormants and Closed models and moves each to its first row. After a search the
// captions carry counts, such as "Dormants - 3"; before one they are the plain names.
void TFinpacc::rows_shown() {
    const QString caps[3] = {QStringLiteral("Actives - "), QStringLiteral("Dormants - "), QStringLiteral("Closed - ")};
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            RowsData rows;
            for (const FindAccItem& f : found_.tabs[i]) rows.add(f.id, {f.text});
            model_of(i)->set_rows(std::move(rows));
            go_to_grid_row(static_cast<QTableView*>(PageControl1->widget(i)), 0);
        }
        PageControl1->setTabText(i, searched_ ? caps[i] + QString::number(found_.tabs[i].size())
                                              : QString::fromLatin1(kTabNames[i]));
    }
}

// Opens the first tab that has matches, in the order Actives, Dormants, Closed. For example, with
// no actives and two dormants it shows tab 1. With no matches at all it moves on to New.
void TFinpacc::run_search() {
    searched_ = true;
    reload();
    set_searching(false);
    int first = -1;
    for (int i = 0; i < 3 && first < 0; ++i)
        if (!found_.tabs[i].empty()) first = i;
    if (first < 0) {
        NewBtnClick();
        return;
    }
    PageControl1->setCurrentIndex(first);
    QTableView* list = active_list();
    go_to_grid_row(list, 0);
    list->setFocus();
}

// A failed read leaves the dialog open. For an external account the channel chooser runs in mode
// 'X', and a declined choice resets sel_channel; the dialog is accepted either way.
void TFinpacc::pick(int id) {
    Core* c = core();
    if (!c || id <= 0) return;
    AccListsState& s = c->acclists;
    Tacc a;
    bool read = false;
    if (!run_undoable(*c, [&] { read = read_acc_or_report(*c, id, a); }) || !read) return;
    s.last_read = a;
    if (a.type2 == kTypeExternal) {
        TFChannels* ch = channel_list(*c);
        ch->selection_flag = true;
        TChannel rec;
        if (ch->choose_channel(a, QLatin1Char('X'), rec))
            s.sel_channel = rec;
        else
            init_channel(s.sel_channel);
    }
    accept();
}

// Without a new_acc hook it reports the action as not supported. In "starts with" mode the first
// letter is capitalised, so "bank" becomes "Bank". An id of 0 or less means the new-account dialog
// was cancelled, and the picker stays open.
void TFinpacc::NewBtnClick() {
    Core* c = core();
    if (!c) return;
    MainHooks& h = main_hooks();
    if (!h.new_acc) {
        not_supported(QStringLiteral("New account"));
        return;
    }
    QString name = Edit1->text();
    if (StartsRB->isChecked() && !name.isEmpty()) name[0] = name.at(0).toUpper();
    const int id = h.new_acc(type_, name);
    if (id <= 0) return;
    run_undoable(*c, [&] {
        Tacc a;
        if (read_acc(*c, id, a)) c->acclists.last_read = a;
        commit_work(*c);
    });
    accept();
}

// Clearing searched_ makes the reload produce empty tabs and plain captions.
void TFinpacc::NewSearch1Click() {
    searched_ = false;
    reload();
    set_searching(true);
    Edit1->setFocus();
}

void TFinpacc::open_popup(QTableView* list, const QPoint& pos, bool from_keyboard) {
    // Opens the popup of whichever of the three grids is given; for any other view nothing opens.
    for (GridPopup* p : popups_)
        if (p->view() == list) p->open(pos, from_keyboard);
}

void TFinpacc::showEvent(QShowEvent* e) {
    ListWindow::showEvent(e);
    // Runs after the base's show handling, so the name box has focus each time the dialog appears.
    Edit1->setFocus();
}

bool find_acc(Core& core, int type, const QString& text) {
    if (!FInpacc) new TFinpacc;  // made at start-up in the program; here for callers without it
    // Attaches the given core on every call, so the shared picker always works on the caller's
    // core.
    FInpacc->attach_core(&core);
    return FInpacc->find_acc(type, text);
}

}  // namespace mintor::forms
