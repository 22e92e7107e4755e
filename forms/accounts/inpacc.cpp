#include "forms/accounts/inpacc.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/accounts/acc_defaults.h"
#include "core/accounts/find_acc.h"
#include "core/db/transactions.h"
#include "core/db/undo.h"
#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "forms/accounts/channels.h"
#include "forms/common/byte_limit.h"
#include "forms/common/mydbgridb.h"
#include "forms/common/named_action.h"
#include "forms/main/fcore.h"
#include "forms/main/mainhooks.h"
#include "qwellib/dialogs.h"

namespace mintor::forms {

using namespace qwel;

TFinpacc* FInpacc = nullptr;

namespace {

const QString kSearch = QStringLiteral("Search");
const QString kSelect = QStringLiteral("Select");
const char* const kTabNames[3] = {"Actives", "Dormants", "Closed"};

int item_id(const QListWidgetItem* item) { return item ? item->data(Qt::UserRole).toInt() : 0; }

}  // namespace

TFinpacc::TFinpacc(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FInpacc"));
    setWindowTitle(QStringLiteral("Find account"));
    setSizeGripEnabled(true);

    auto* top = new QVBoxLayout(this);
    MainMenu1 = main_menu_bar(this, top);
    NewSearch1 = named_action(MainMenu1, "NewSearch1", QStringLiteral("&New search"));
    Close1 = named_action(MainMenu1, "Close1", QStringLiteral("&Close"));

    auto* search_row = new QHBoxLayout;
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setToolTip(QStringLiteral("Account name, or part of it"));
    limit_bytes(Edit1, kAccNameBytes);
    search_row->addWidget(Edit1, 1);
    SearchBtn = new QPushButton(kSearch, this);
    SearchBtn->setObjectName(QStringLiteral("SearchBtn"));
    SearchBtn->setDefault(true);
    search_row->addWidget(SearchBtn);
    top->addLayout(search_row);

    RadioGroup1 = new QGroupBox(QStringLiteral("Account name ..."), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    auto* radios = new QHBoxLayout(RadioGroup1);
    StartsRB = new QRadioButton(QStringLiteral("starts with"), RadioGroup1);
    StartsRB->setObjectName(QStringLiteral("StartsRB"));
    ContainsRB = new QRadioButton(QStringLiteral("contains"), RadioGroup1);
    ContainsRB->setObjectName(QStringLiteral("ContainsRB"));
    StartsRB->setChecked(true);
    radios->addWidget(StartsRB);
    radios->addWidget(ContainsRB);
    radios->addStretch();
    top->addWidget(RadioGroup1);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    QListWidget** lists[3] = {&ActivesLB, &DormantsLB, &ClosedLB};
    const char* list_names[3] = {"ActivesLB", "DormantsLB", "ClosedLB"};
    for (int i = 0; i < 3; ++i) {
        auto* l = new QListWidget(PageControl1);
        l->setObjectName(QString::fromLatin1(list_names[i]));
        l->installEventFilter(this);
        l->viewport()->installEventFilter(this);
        PageControl1->addTab(l, QString::fromLatin1(kTabNames[i]));
        *lists[i] = l;
        connect(l, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* it) { pick(item_id(it)); });
    }
    top->addWidget(PageControl1, 1);

    auto* buttons = new QHBoxLayout;
    NewBtn = new QPushButton(QStringLiteral("New"), this);
    NewBtn->setObjectName(QStringLiteral("NewBtn"));
    NewBtn->setAutoDefault(false);
    NewBtn->setToolTip(QStringLiteral("Create an account with this name"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    cancel->setAutoDefault(false);
    buttons->addWidget(NewBtn);
    buttons->addStretch();
    buttons->addWidget(cancel);
    top->addLayout(buttons);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Details1 = named_action(PopupMenu1, "Details1", QStringLiteral("Details"));
    MakeFavorite1 = named_action(PopupMenu1, "MakeFavorite1", QStringLiteral("Make favorite"));

    setTabOrder(Edit1, SearchBtn);
    setTabOrder(SearchBtn, StartsRB);
    setTabOrder(StartsRB, ContainsRB);
    setTabOrder(ContainsRB, PageControl1);

    connect(SearchBtn, &QPushButton::clicked, this, &TFinpacc::SearchBtnClick);
    connect(NewBtn, &QPushButton::clicked, this, &TFinpacc::NewBtnClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Close1, &QAction::triggered, this, &QDialog::reject);
    connect(NewSearch1, &QAction::triggered, this, &TFinpacc::NewSearch1Click);
    // a changed text or match mode is a new search
    connect(Edit1, &QLineEdit::textEdited, this, [this] { set_searching(true); });
    connect(StartsRB, &QRadioButton::toggled, this, [this] { set_searching(true); });
    connect(Details1, &QAction::triggered, this, [this] {
        if (popup_id_ <= 0) return;
        MainHooks& h = main_hooks();
        if (!h.acc_details) {
            not_supported(QStringLiteral("Account details"));
            return;
        }
        if (h.acc_details(popup_id_) && SearchBtn->text() == kSelect) run_search();
    });
    connect(MakeFavorite1, &QAction::triggered, this, [this] {
        const int id = popup_id_;
        if (!core_ || id <= 0) return;
        bool ok = false;
        run_undoable(*core_, [&] {
            ok = make_favorite(*core_, id);
            if (ok) commit_work(*core_);
        });
        if (ok) pick(id);
    });

    resize(420, 440);
    if (forms_ini_open()) restore_form_geometry(this);
    if (Core* c = app_core()) attach_core(c);
    if (!FInpacc) FInpacc = this;
}

TFinpacc::~TFinpacc() {
    if (forms_ini_open()) save_form_geometry(this);
    if (FInpacc == this) FInpacc = nullptr;
}

void TFinpacc::clear_tabs() {
    for (int i = 0; i < 3; ++i) {
        static_cast<QListWidget*>(PageControl1->widget(i))->clear();
        PageControl1->setTabText(i, QString::fromLatin1(kTabNames[i]));
    }
}

void TFinpacc::set_searching(bool searching) { SearchBtn->setText(searching ? kSearch : kSelect); }

bool TFinpacc::find_acc(int type, const QString& text) {
    if (!core_) return false;
    type_ = type;
    setWindowTitle(acc_type_name(type, true) + QStringLiteral(" search (old-style)"));
    core_->acclists.last_read = Tacc();
    clear_tabs();
    PageControl1->setCurrentIndex(0);
    set_searching(true);
    Edit1->setText(text);
    Edit1->setCursorPosition(int(text.size()));
    Edit1->setFocus();
    return exec() == QDialog::Accepted;
}

QListWidget* TFinpacc::active_list() const { return static_cast<QListWidget*>(PageControl1->currentWidget()); }

void TFinpacc::SearchBtnClick() {
    if (SearchBtn->text() == kSearch) {
        run_search();
        return;
    }
    QListWidgetItem* it = active_list()->currentItem();
    if (it) pick(item_id(it));
}

void TFinpacc::run_search() {
    if (!core_) return;
    FindAccResult r;
    const QString text = Edit1->text();
    const bool contains = ContainsRB->isChecked();
    if (!run_undoable(*core_, [&] { r = find_acc_search(*core_, type_, text, contains); })) return;
    clear_tabs();
    set_searching(false);
    const QString caps[3] = {QStringLiteral("Actives - "), QStringLiteral("Dormants - "), QStringLiteral("Closed - ")};
    int first = -1;
    for (int i = 0; i < 3; ++i) {
        auto* list = static_cast<QListWidget*>(PageControl1->widget(i));
        for (const FindAccItem& f : r.tabs[i]) {
            auto* it = new QListWidgetItem(f.text, list);
            it->setData(Qt::UserRole, f.id);
        }
        PageControl1->setTabText(i, caps[i] + QString::number(r.tabs[i].size()));
        if (first < 0 && !r.tabs[i].empty()) first = i;
    }
    if (first < 0) {
        NewBtnClick();
        return;
    }
    PageControl1->setCurrentIndex(first);
    QListWidget* list = active_list();
    list->setCurrentRow(0);
    list->setFocus();
}

void TFinpacc::pick(int id) {
    if (!core_ || id <= 0) return;
    AccListsState& s = core_->acclists;
    Tacc a;
    bool read = false;
    if (!run_undoable(*core_, [&] { read = read_acc_or_report(*core_, id, a); }) || !read) return;
    s.last_read = a;
    if (a.type2 == kTypeExternal) {
        TFChannels* ch = channel_list(*core_);
        ch->selection_flag = true;
        TChannel rec;
        if (ch->choose_channel(a, QLatin1Char('X'), rec))
            s.sel_channel = rec;
        else
            init_channel(s.sel_channel);
    }
    accept();
}

void TFinpacc::NewBtnClick() {
    if (!core_) return;
    MainHooks& h = main_hooks();
    if (!h.new_acc) {
        not_supported(QStringLiteral("New account"));
        return;
    }
    QString name = Edit1->text();
    if (StartsRB->isChecked() && !name.isEmpty()) name[0] = name.at(0).toUpper();
    const int id = h.new_acc(type_, name);
    if (id <= 0) return;
    run_undoable(*core_, [&] {
        Tacc a;
        if (read_acc(*core_, id, a)) core_->acclists.last_read = a;
        commit_work(*core_);
    });
    accept();
}

void TFinpacc::NewSearch1Click() {
    clear_tabs();
    set_searching(true);
    Edit1->setFocus();
}

void TFinpacc::open_popup(QListWidget* list, const QPoint& pos, bool from_keyboard) {
    QListWidgetItem* it = from_keyboard ? list->currentItem() : list->itemAt(pos);
    if (it) list->setCurrentItem(it);
    popup_id_ = item_id(it);
    Details1->setEnabled(popup_id_ > 0);
    MakeFavorite1->setEnabled(popup_id_ > 0);
    QPoint at = pos;
    if (from_keyboard && it) at = list->visualItemRect(it).bottomLeft();
    PopupMenu1->popup(list->viewport()->mapToGlobal(at));
}

void TFinpacc::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Edit1->setFocus();
}

bool TFinpacc::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::ContextMenu) {
        for (QListWidget* l : {ActivesLB, DormantsLB, ClosedLB}) {
            if (o != l && o != l->viewport()) continue;
            auto* ce = static_cast<QContextMenuEvent*>(e);
            QPoint pos = ce->pos();
            if (o == l) pos = l->viewport()->mapFrom(l, pos);
            open_popup(l, pos, ce->reason() == QContextMenuEvent::Keyboard);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

bool find_acc(Core& core, int type, const QString& text) {
    if (!FInpacc) new TFinpacc;  // made at start-up in the program; here for callers without it
    FInpacc->attach_core(&core);
    return FInpacc->find_acc(type, text);
}

}  // namespace mintor::forms
