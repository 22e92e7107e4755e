#include "forms/accounts/cptypots.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/db/transactions.h"
#include "core/maintenance/account_close.h"
#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "forms/accounts/acc_details.h"
#include "forms/accounts/acc_pick.h"
#include "forms/common/mydbgridb.h"
#include "forms/common/named_action.h"
#include "forms/common/placement.h"
#include "forms/main/fcore.h"
#include "forms/main/mainhooks.h"
#include "qwellib/dialogs.h"

namespace mintor::forms {

using namespace qwel;

Tfcptypots* Fcptypots = nullptr;

Tfcptypots::Tfcptypots(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Fcptypots"));
    setWindowTitle(QStringLiteral("Counterparty Categories"));

    auto* top = new QVBoxLayout(this);
    MainMenu1 = main_menu_bar(this, top);
    Close1 = MainMenu1->addAction(QStringLiteral("&Close"));
    Close1->setObjectName(QStringLiteral("Close1"));
    Hideall1 = MainMenu1->addAction(QStringLiteral("&Hideall"));
    Hideall1->setObjectName(QStringLiteral("Hideall1"));

    CptyLbl = new QLabel(this);
    CptyLbl->setObjectName(QStringLiteral("CptyLbl"));
    QFont bold = CptyLbl->font();
    bold.setBold(true);
    CptyLbl->setFont(bold);
    top->addWidget(CptyLbl);
    PurchRdio = new QRadioButton(QStringLiteral("Purchase from"), this);
    PurchRdio->setObjectName(QStringLiteral("PurchRdio"));
    SaleRdio = new QRadioButton(QStringLiteral("Sale to"), this);
    SaleRdio->setObjectName(QStringLiteral("SaleRdio"));
    auto* directions = new QButtonGroup(this);
    directions->addButton(PurchRdio);
    directions->addButton(SaleRdio);
    auto* dir_row = new QHBoxLayout;
    dir_row->addWidget(PurchRdio);
    dir_row->addWidget(SaleRdio);
    dir_row->addStretch();
    top->addLayout(dir_row);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto tab = [this](const char* tab_name, const char* list_name, const QString& caption, QListWidget*& list) {
        auto* w = new QWidget;
        w->setObjectName(QString::fromLatin1(tab_name));
        list = new QListWidget(w);
        list->setObjectName(QString::fromLatin1(list_name));
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        auto* v = new QVBoxLayout(w);
        v->setContentsMargins(2, 2, 2, 2);
        v->addWidget(list);
        PageControl1->addTab(w, caption);
        return w;
    };
    PreferredTab = tab("PreferredTab", "PreferredList", QStringLiteral("Preferred"), PreferredList);
    HiddenTab = tab("HiddenTab", "HiddenList", QStringLiteral("Hidden"), HiddenList);
    ClosedTab = tab("ClosedTab", "ClosedList", QStringLiteral("Closed"), ClosedList);
    top->addWidget(PageControl1, 1);

    OKBtn = new QPushButton(QStringLiteral("Select"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    OtherBtn = new QPushButton(QStringLiteral("Other/New"), this);
    OtherBtn->setObjectName(QStringLiteral("OtherBtn"));
    OtherBtn->setToolTip(QStringLiteral("Other Categories not yet used for this Counterparty"));
    OtherBtn->setAutoDefault(false);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(OtherBtn);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    top->addLayout(buttons);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto item = [this](const char* name, const QString& text) {
        QAction* a = PopupMenu1->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    Select1 = item("Select1", QStringLiteral("Select"));
    Hide1 = item("Hide1", QStringLiteral("Hide"));
    Unhide1 = item("Unhide1", QStringLiteral("Unhide"));
    SetDefault1 = item("SetDefault1", QStringLiteral("Set as default"));
    PopupMenu1->addSeparator();
    ListTxns1 = item("ListTxns1", QStringLiteral("List transactions"));
    ViewDetails1 = item("ViewDetails1", QStringLiteral("View details"));
    CloseAcc1 = item("CloseAcc1", QStringLiteral("Close account"));

    connect(OKBtn, &QPushButton::clicked, this, &Tfcptypots::OKBtnClick);
    connect(OtherBtn, &QPushButton::clicked, this, &Tfcptypots::OtherBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &Tfcptypots::CancelBtnClick);
    connect(Close1, &QAction::triggered, this, &Tfcptypots::CancelBtnClick);
    connect(Hideall1, &QAction::triggered, this, &Tfcptypots::Hideall1Click);
    connect(Select1, &QAction::triggered, this, &Tfcptypots::OKBtnClick);
    connect(Hide1, &QAction::triggered, this, &Tfcptypots::Hide1Click);
    connect(Unhide1, &QAction::triggered, this, &Tfcptypots::Unhide1Click);
    connect(SetDefault1, &QAction::triggered, this, &Tfcptypots::SetDefault1Click);
    connect(ListTxns1, &QAction::triggered, this, &Tfcptypots::ListTxns1Click);
    connect(ViewDetails1, &QAction::triggered, this, &Tfcptypots::ViewDetails1Click);
    connect(CloseAcc1, &QAction::triggered, this, &Tfcptypots::CloseAcc1Click);
    connect(PopupMenu1, &QMenu::aboutToShow, this, &Tfcptypots::PopupMenu1Popup);
    connect(PurchRdio, &QRadioButton::clicked, this, [this] { direction_clicked(QLatin1Char('P')); });
    connect(SaleRdio, &QRadioButton::clicked, this, [this] { direction_clicked(QLatin1Char('S')); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        Hideall1->setEnabled(PageControl1->currentWidget() == PreferredTab && PreferredList->count() > 1);
    });
    for (QListWidget* list : {PreferredList, HiddenList, ClosedList}) {
        connect(list, &QListWidget::customContextMenuRequested, this, [this, list](const QPoint& pos) {
            if (QListWidgetItem* it = list->itemAt(pos)) list->setCurrentItem(it);
            if (list->currentItem()) PopupMenu1->popup(list->viewport()->mapToGlobal(pos));
        });
        connect(list, &QListWidget::itemDoubleClicked, this, [this] {
            if (choosing_) OKBtnClick();
        });
        connect(list, &QListWidget::itemClicked, this, [this] {
            if (choosing_ && core() && core()->settings.one_click_select) OKBtnClick();
        });
    }

    resize(340, 400);
    if (forms_ini_open()) restore_form_geometry(this);
    register_closable_form(this);
    if (!Fcptypots) Fcptypots = this;
    install_account_hooks();
}

Tfcptypots::~Tfcptypots() {
    unregister_closable_form(this);
    if (forms_ini_open()) save_form_geometry(this);
    if (Fcptypots == this) Fcptypots = nullptr;
}

Core* Tfcptypots::core() const { return core_ ? core_ : app_core(); }

void Tfcptypots::set_direction_radios() {
    const QSignalBlocker a(PurchRdio), b(SaleRdio);
    PurchRdio->setChecked(direction_ == QLatin1Char('P'));
    SaleRdio->setChecked(direction_ == QLatin1Char('S'));
}

void Tfcptypots::direction_clicked(QChar direction) {
    if (direction == direction_) return;
    direction_ = direction;
    load();
}

void Tfcptypots::fill_list(QListWidget* list, const std::vector<CptyCtgyItem>& items) {
    list->clear();
    for (const CptyCtgyItem& i : items) {
        auto* it = new QListWidgetItem(i.name, list);
        it->setData(Qt::UserRole, i.ctgyid);
    }
    if (list->count() > 0) list->setCurrentRow(0);
}

void Tfcptypots::set_captions() {
    Hideall1->setEnabled(PageControl1->currentWidget() == PreferredTab && PreferredList->count() > 1);
    OKBtn->setVisible(choosing_);
    OtherBtn->setEnabled(choosing_);
    CancelBtn->setText(choosing_ ? QStringLiteral("Cancel") : QStringLiteral("Close"));
}

void Tfcptypots::load() {
    Core* c = core();
    if (!c) return;
    links_ = read_cpty_ctgy_links(*c, cptyid_, direction_);
    fill_list(PreferredList, links_.preferred);
    fill_list(HiddenList, links_.hidden);
    fill_list(ClosedList, links_.closed);
    set_direction_radios();
    CptyLbl->setText(acc_name(*c, cptyid_));
    set_captions();
}

void Tfcptypots::cpty_ctgies(int cptyid) {
    Core* c = core();
    Tacc cpty;
    if (!c || !read_acc_or_report(*c, cptyid, cpty)) return;
    if (isVisible() && choosing_) return;  // the chooser is in use
    cptyid_ = cptyid;
    direction_ = cpty_direction(cpty);
    choosing_ = false;
    load();
    PageControl1->setCurrentWidget(PreferredTab);
    show();
    raise();
    activateWindow();
}

int Tfcptypots::choose_cpty_ctgy(int cptyid, QChar direction, int mode) {
    if (!core()) return 0;
    if (isVisible()) hide();
    cptyid_ = cptyid;
    direction_ = direction;
    choosing_ = false;
    load();
    PageControl1->setCurrentWidget(PreferredTab);
    bool shown = false;
    const int id = cpty_ctgy_without_window(links_, mode, shown);
    if (!shown) return id;
    choosing_ = true;
    set_captions();
    result_ = -1;
    PreferredList->setFocus();
    const int r = show_modal_near_pointer(this);
    choosing_ = false;
    set_captions();
    return r == QDialog::Accepted ? result_ : -1;
}

QListWidget* Tfcptypots::active_list() const {
    QWidget* w = PageControl1->currentWidget();
    if (w == HiddenTab) return HiddenList;
    if (w == ClosedTab) return ClosedList;
    return PreferredList;
}

int Tfcptypots::current_ctgy() const {
    QListWidgetItem* it = active_list()->currentItem();
    return it ? it->data(Qt::UserRole).toInt() : 0;
}

void Tfcptypots::PopupMenu1Popup() {
    QWidget* tab = PageControl1->currentWidget();
    const bool any = current_ctgy() > 0;
    Select1->setEnabled(choosing_ && any);
    Hide1->setEnabled(any && tab == PreferredTab);
    Unhide1->setEnabled(any && tab == HiddenTab);
    SetDefault1->setEnabled(any && tab == PreferredTab && PreferredList->count() > 1);
    ListTxns1->setEnabled(any);
    ViewDetails1->setEnabled(any);
    CloseAcc1->setEnabled(any && tab != ClosedTab);
}

void Tfcptypots::OKBtnClick() {
    if (!choosing_) return;
    const int id = current_ctgy();
    if (id <= 0) return;
    result_ = id;
    accept();
}

void Tfcptypots::OtherBtnClick() {
    Core* c = core();
    int id = 0;
    if (!choosing_ || !c || !pick_acc(*c, kTypeCategory, 0, QStringLiteral("Other Category"), id)) return;
    result_ = id;
    accept();
}

void Tfcptypots::CancelBtnClick() {
    // Cancel while choosing; otherwise the window closes
    QDialog::reject();
}

void Tfcptypots::reject() { CancelBtnClick(); }

void Tfcptypots::Hide1Click() {
    Core* c = core();
    const int id = current_ctgy();
    if (!c || id <= 0 || active_list() != PreferredList) return;
    set_cpty_ctgy_hidden(*c, cptyid_, id, direction_, true);
    commit_work(*c);
    load();
}

void Tfcptypots::Unhide1Click() {
    Core* c = core();
    const int id = current_ctgy();
    if (!c || id <= 0 || active_list() != HiddenList) return;
    set_cpty_ctgy_hidden(*c, cptyid_, id, direction_, false);
    commit_work(*c);
    load();
}

void Tfcptypots::SetDefault1Click() {
    Core* c = core();
    const int id = current_ctgy();
    if (!c || id <= 0 || active_list() != PreferredList || PreferredList->count() < 2) return;
    if (!ask_yes(QStringLiteral("Set Category as default for this Counterparty - OK?") + QStringLiteral("\r") +
                 QStringLiteral("(ie hide the other Categories listed)")))
        return;
    set_default_cpty_ctgy(*c, cptyid_, id, direction_);
    commit_work(*c);
    load();
}

void Tfcptypots::Hideall1Click() {
    Core* c = core();
    if (!c || PageControl1->currentWidget() != PreferredTab || PreferredList->count() < 2) return;
    if (!ask_ok(QStringLiteral("Hide all"))) return;
    hide_all_cpty_ctgies(*c, cptyid_, direction_);
    commit_work(*c);
    load();
}

void Tfcptypots::ListTxns1Click() {
    const int id = current_ctgy();
    if (id <= 0) return;
    MainHooks& h = main_hooks();
    if (h.txn_search_cpty_ctgy)
        h.txn_search_cpty_ctgy(cptyid_, id);
    else
        not_supported(QStringLiteral("List transactions"));
}

void Tfcptypots::ViewDetails1Click() {
    Core* c = core();
    const int id = current_ctgy();
    if (!c || id <= 0) return;
    if (acc_details(*c, id)) load();
}

void Tfcptypots::CloseAcc1Click() {
    Core* c = core();
    const int id = current_ctgy();
    if (!c || id <= 0 || active_list() == ClosedList) return;
    Tacc ctgy;
    if (!read_acc_or_report(*c, id, ctgy)) return;
    if (!close_account(*c, ctgy, c->run.base_ccy)) return;
    commit_work(*c);
    load();
}

Tfcptypots* cpty_ctgy_window(Core& core) {
    if (!Fcptypots) new Tfcptypots;  // made at start-up in the program; here for callers without it
    Fcptypots->attach_core(&core);
    return Fcptypots;
}

void cpty_ctgies(Core& core, int cptyid) { cpty_ctgy_window(core)->cpty_ctgies(cptyid); }

int choose_cpty_ctgy(Core& core, int cptyid, QChar direction, int mode) {
    return cpty_ctgy_window(core)->choose_cpty_ctgy(cptyid, direction, mode);
}

}  // namespace mintor::forms
