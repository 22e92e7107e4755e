// TFtxnip3: construction and layout of the transaction input form, its captions, colours
// and Tab order, and the hooks it provides to the other windows.
#include "forms/posting/txnip3.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "core/store/txnrows.h"
#include "forms/common/byte_limit.h"
#include "forms/common/mydbgridb.h"
#include "forms/common/uitext.h"
#include "forms/main/fcore.h"
#include "forms/main/mainhooks.h"
#include "forms/posting/acc_box.h"

namespace mintor::forms {

// The one input form. The constructor always overwrites this pointer, and the destructor clears it
// only when it still points at that form.
TFtxnip3* FTxnip3 = nullptr;

namespace {

QToolButton* tool(QWidget* parent, const char* name, const QString& text, const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(hint);
    return b;
}

// With autoDefault off, a focused button does not take over Enter, so Enter stays with AddBtn, the
// one default button set in build_widgets.
QPushButton* button(QWidget* parent, const char* name, const QString& text, const QString& hint = QString()) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    b->setAutoDefault(false);
    return b;
}

// A width of zero or less leaves Qt's own minimum width.
QLineEdit* edit(QWidget* parent, const char* name, int width = 0) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (width > 0) e->setMinimumWidth(width);
    return e;
}

// Right alignment and a fixed-pitch font keep the digits of amounts in columns; every amount edit
// gets a minimum width of 120.
QLineEdit* amount_edit(QWidget* parent, const char* name) {
    QLineEdit* e = edit(parent, name, 120);
    e->setAlignment(Qt::AlignRight);
    e->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return e;
}

template <typename W>
W* named(W* w, const char* name, const QString& hint = QString()) {
    w->setObjectName(QString::fromLatin1(name));
    if (!hint.isEmpty()) w->setToolTip(hint);
    return w;
}

QLabel* label(QWidget* parent, const char* name, const QString& text) {
    return named(new QLabel(text, parent), name);
}

// The program's ledger, or the one the form was given.
Core* hook_core() {
    // app_core wins; the form's own core is the fallback, and the result is null when there is
    // neither.
    if (Core* c = app_core()) return c;
    return FTxnip3 ? FTxnip3->core() : nullptr;
}

}  // namespace

TFtxnip3::TFtxnip3(QWidget* parent) : QDialog(parent) {
    // Registration comes first so that txn_input_form and hook_core find this form. The widgets
    // are built before the handlers, Tab order and saved geometry are applied, because all of
    // those use the widget pointers.
    FTxnip3 = this;
    setObjectName(QStringLiteral("Ftxnip3"));
    setWindowTitle(QStringLiteral("New transaction"));
    setModal(true);
    build_widgets();
    connect_handlers();
    set_tab_order();
    restore_form_geometry(this);
    // Takes the program's core when there is one; otherwise core_ keeps the value it was
    // initialised with.
    if (Core* c = app_core()) core_ = c;

    // None of the hooks captures this: each finds the core through hook_core and the form through
    // txn_input_form when it is called.
    MainHooks& h = main_hooks();
    h.new_txn = [](int& id) {
        Core* c = hook_core();
        if (!c) return false;
        TFtxnip3* f = txn_input_form();
        // new_txn_from_previous returns the id it saved; zero or less means nothing was saved and
        // the hook reports failure.
        const int saved = f->new_txn_from_previous(*c);
        if (saved <= 0) return false;
        // entries that went on with "Add and new" and ended in Cancel: no new one to show
        id = f->closed_by_add() ? saved : 0;
        return true;
    };
    // The details window's show_txn_details hook is preferred; only when it is unset does viewing
    // open the transaction for editing in this form.
    h.view_txn = [](int id) {
        MainHooks& m = main_hooks();
        if (m.show_txn_details) {
            m.show_txn_details(id);
            return;
        }
        Core* c = hook_core();
        if (c) txn_input_form()->edit_txn_by_id(*c, id);
    };
    h.edit_txn = [](int id) {
        Core* c = hook_core();
        return c && txn_input_form()->edit_txn_by_id(*c, id);
    };
    h.copy_txn = [](int id, int& new_id) {
        Core* c = hook_core();
        if (!c) return false;
        TTxn rec;
        // read_txn_or_report reports a missing id itself. The read record is handed to
        // enter_new_txn as the pattern, and its id field is read afterwards as the new id.
        if (!read_txn_or_report(*c, id, rec)) return false;
        if (!txn_input_form()->enter_new_txn(*c, rec)) return false;
        new_id = rec.id;
        return true;
    };
    h.new_txn_for_acc = [](QChar type, bool out, int accid, int& new_id) {
        Core* c = hook_core();
        if (!c) return false;
        Tacc acc;
        if (!read_acc_or_report(*c, accid, acc)) return false;
        // Maps the type and direction to the kind code passed to new_txn_for_acc: 'P' gives 1, 'R'
        // gives 2, and any other type gives 4 when out and 3 otherwise. For example, type 'T' with
        // out false gives 3.
        const int kind = type == QLatin1Char('P') ? 1 : type == QLatin1Char('R') ? 2 : out ? 4 : 3;
        new_id = txn_input_form()->new_txn_for_acc(*c, kind, acc);
        return new_id > 0;
    };
    // Unlike the other hooks, this one uses the core the caller passes rather than hook_core.
    h.sweep_input = [](Core& c, TTxn& rec, SweepSlots& picks) { return txn_input_form()->sweep_input(c, rec, picks); };
    // The route the templates window's use_template takes; the new id is read from rec.id once
    // entry succeeds.
    h.enter_new_txn = [](TTxn& rec, int& new_id) {
        Core* c = hook_core();
        if (!c || !txn_input_form()->enter_new_txn(*c, rec)) return false;
        new_id = rec.id;
        return true;
    };
    h.edit_txn_record = [](TTxn& rec) {
        Core* c = hook_core();
        return c && txn_input_form()->edit_txn(*c, rec);
    };
}

TFtxnip3::~TFtxnip3() {
    // Saves the geometry and clears all eight hooks the constructor installed, so callers such as
    // use_template find them unset rather than reaching a destroyed form.
    save_form_geometry(this);
    MainHooks& h = main_hooks();
    h.new_txn = nullptr;
    h.view_txn = nullptr;
    h.edit_txn = nullptr;
    h.copy_txn = nullptr;
    h.new_txn_for_acc = nullptr;
    h.sweep_input = nullptr;
    h.enter_new_txn = nullptr;
    h.edit_txn_record = nullptr;
    if (FTxnip3 == this) FTxnip3 = nullptr;
}

TFtxnip3* txn_input_form() {
    // Creates the form on first use; the constructor records it in FTxnip3, so the result of new
    // need not be kept.
    if (!FTxnip3) new TFtxnip3;
    return FTxnip3;
}

EntrySelections& TFtxnip3::selections() {
    // A function-local static: every form instance shares one set of entry selections, built on
    // the first call and kept after the form is destroyed.
    static EntrySelections sel;
    return sel;
}

void TFtxnip3::build_widgets() {
    auto* top = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    IdLbl = label(this, "IdLbl", QStringLiteral("NEW"));
    DateCapLbl = label(this, "DateCapLbl", QStringLiteral("Today"));
    DateLbl = label(this, "DateLbl", QString());
    InstanceLbl = label(this, "InstanceLbl", QStringLiteral("Instance"));
    InstanceVal = label(this, "InstanceVal", QString());
    // A bold copy of the label's font, applied only to the id label.
    QFont bold = IdLbl->font();
    bold.setBold(true);
    IdLbl->setFont(bold);
    head->addWidget(label(this, "IdCapLbl", QStringLiteral("Txn id")));
    head->addWidget(IdLbl);
    head->addSpacing(20);
    head->addWidget(DateCapLbl);
    head->addWidget(DateLbl);
    head->addSpacing(20);
    head->addWidget(InstanceLbl);
    head->addWidget(InstanceVal);
    head->addStretch(1);
    top->addLayout(head);

    // set_captions addresses the tabs by index, so the addTab order below fixes them: Basics 0,
    // Repeat 1, Cashback 2, Foreign currency 3, Batch 4, Split 5. Reordering these calls would put
    // captions on the wrong tabs.
    PageControl1 = named(new QTabWidget(this), "PageControl1");
    BasicsTab = build_basics();
    RepeatTab = build_repeat();
    CashbackTab = build_cashback();
    FxTab = build_fx();
    BatchTab = build_batch();
    SplitTab = build_split();
    PageControl1->addTab(BasicsTab, QStringLiteral("Basics"));
    PageControl1->addTab(RepeatTab, QStringLiteral("Repeat"));
    PageControl1->addTab(CashbackTab, QStringLiteral("Cashback"));
    PageControl1->addTab(FxTab, QStringLiteral("Foreign currency"));
    PageControl1->addTab(BatchTab, QStringLiteral("Batch"));
    PageControl1->addTab(SplitTab, QStringLiteral("Split"));
    // Stretch 1 gives the tab area all spare height, keeping the header and button rows at their
    // natural size.
    top->addWidget(PageControl1, 1);

    auto* buttons = new QHBoxLayout;
    AddBtn = button(this, "AddBtn", QStringLiteral("Add"));
    AddBtn->setDefault(true);
    AddNewBtn = button(this, "AddNewBtn", QStringLiteral("Add and new"),
                       QStringLiteral("Saves as Add does, then starts the next entry with the same date, accounts "
                                      "and type (Ctrl+Enter)"));
    CancelBtn = button(this, "CancelBtn", QStringLiteral("Cancel"));
    buttons->addStretch(1);
    buttons->addWidget(AddBtn);
    buttons->addWidget(AddNewBtn);
    buttons->addWidget(CancelBtn);
    top->addLayout(buttons);
    // the flat currency button is out of the Tab order: Alt+C reaches it
    auto* ccy = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_C), this);
    // The shortcut clicks CcyLbl directly, so Alt+C works even though that button never takes
    // focus.
    connect(ccy, &QShortcut::activated, this, [this] { CcyLbl->click(); });
}

QWidget* TFtxnip3::build_basics() {
    auto* page = named(new QWidget, "BasicsTab");
    auto* g = new QGridLayout(page);

    // The radio buttons that share a group box as parent form one exclusive set, so each of the
    // four type groups below keeps exactly one choice checked.
    TypeGrp = named(new QGroupBox(QStringLiteral("Transaction type"), page), "TypeGrp");
    auto* tl = new QHBoxLayout(TypeGrp);
    PaymentRB = named(new QRadioButton(QStringLiteral("Payment"), TypeGrp), "PaymentRB",
                      QStringLiteral("or a purchase on credit"));
    ReceiptRB = named(new QRadioButton(QStringLiteral("Receipt"), TypeGrp), "ReceiptRB",
                      QStringLiteral("or a sale in return for credit"));
    TransferRB = named(new QRadioButton(QStringLiteral("Transfer"), TypeGrp), "TransferRB");
    FxRB = named(new QRadioButton(QStringLiteral("FX"), TypeGrp), "FxRB");
    PlusMinusBtn = button(TypeGrp, "PlusMinusBtn", QStringLiteral("+/-"),
                          QStringLiteral("Payment <-> Receipt, or switch the From && To accounts"));
    PlusMinusBtn->setMaximumWidth(40);
    // The casts give the initializer list one element type; the radio buttons are also added to
    // the same layout in this order.
    for (QWidget* w : {static_cast<QWidget*>(PaymentRB), static_cast<QWidget*>(ReceiptRB),
                       static_cast<QWidget*>(TransferRB), static_cast<QWidget*>(FxRB)})
        tl->addWidget(w);
    tl->addWidget(PlusMinusBtn);
    tl->addStretch(1);
    // Each group starts on its first choice: Payment, then Cash, External and Buy below.
    PaymentRB->setChecked(true);

    PayTypeGrp = named(new QGroupBox(QStringLiteral(" Payment type"), page), "PayTypeGrp");
    auto* pl = new QHBoxLayout(PayTypeGrp);
    CashRB = named(new QRadioButton(QStringLiteral("Cash"), PayTypeGrp), "CashRB",
                   QStringLiteral("The txn is fully paid off with hard cash / bank money"));
    CreditRB = named(new QRadioButton(QStringLiteral("Credit"), PayTypeGrp), "CreditRB",
                     QStringLiteral("The txn leaves money owing between you and the Cpty"));
    pl->addWidget(CashRB);
    pl->addWidget(CreditRB);
    CashRB->setChecked(true);
    TfrTypeGrp = named(new QGroupBox(QStringLiteral(" Transfer type"), page), "TfrTypeGrp");
    auto* fl = new QHBoxLayout(TfrTypeGrp);
    ExternalRB = named(new QRadioButton(QStringLiteral("External"), TfrTypeGrp), "ExternalRB");
    InternalRB = named(new QRadioButton(QStringLiteral("Internal"), TfrTypeGrp), "InternalRB");
    fl->addWidget(ExternalRB);
    fl->addWidget(InternalRB);
    ExternalRB->setChecked(true);
    FxDirGrp = named(new QGroupBox(QStringLiteral(" FX deal"), page), "FxDirGrp");
    auto* dl = new QHBoxLayout(FxDirGrp);
    BuyRB = named(new QRadioButton(QStringLiteral("I buy foreign currency"), FxDirGrp), "BuyRB");
    SellRB = named(new QRadioButton(QStringLiteral("I sell foreign currency"), FxDirGrp), "SellRB");
    dl->addWidget(BuyRB);
    dl->addWidget(SellRB);
    BuyRB->setChecked(true);
    // One row holds the three sub-type groups side by side, with a stretch after them so they stay
    // left-aligned.
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(PayTypeGrp);
    kinds->addWidget(TfrTypeGrp);
    kinds->addWidget(FxDirGrp);
    kinds->addStretch(1);

    // The grid row counter; date_row captures it by reference and each row added advances it.
    int row = 0;
    g->addWidget(TypeGrp, row++, 0, 1, 4);
    g->addLayout(kinds, row++, 0, 1, 4);

    // Builds one date row: the check box goes in column 0 and the date edit with its previous,
    // next and calendar buttons spans columns 1 to 3. The reference parameters assign the member
    // pointers.
    auto date_row = [&](QCheckBox*& cb, QLineEdit*& ed, QToolButton*& prev, QToolButton*& next, QToolButton*& cal,
                        const char* cbn, const QString& text, const QString& hint, const char* edn, const char* pn,
                        const char* nn, const char* cn) {
        cb = named(new QCheckBox(text, page), cbn, hint);
        ed = edit(page, edn, 110);
        ed->setToolTip(hint);
        ed->setPlaceholderText(QStringLiteral("yyyy-mm-dd"));
        prev = tool(page, pn, QStringLiteral("<"), QStringLiteral("Previous day"));
        next = tool(page, nn, QStringLiteral(">"), QStringLiteral("Next day"));
        cal = tool(page, cn, QStringLiteral("Cal"), QStringLiteral("Calendar"));
        auto* h = new QHBoxLayout;
        h->addWidget(ed);
        h->addWidget(prev);
        h->addWidget(next);
        h->addWidget(cal);
        h->addStretch(1);
        g->addWidget(cb, row, 0);
        g->addLayout(h, row++, 1, 1, 3);
    };
    // The actual-date row comes before the posting-date row, directly under the type rows.
    date_row(ActualCB, ActualEd, ActualPrevBtn, ActualNextBtn, ActualCalBtn, "ActualCB", QStringLiteral("Actual txn date"),
             QStringLiteral("for payments/receipts this is when the Internal Account is posted"), "ActualEd",
             "ActualPrevBtn", "ActualNextBtn", "ActualCalBtn");
    date_row(PostingCB, PostingEd, PostingPrevBtn, PostingNextBtn, PostingCalBtn, "PostingCB",
             QStringLiteral("Posting date"),
             QStringLiteral("for payments/receipts this is when the External Account and Counterparty are posted"),
             "PostingEd", "PostingPrevBtn", "PostingNextBtn", "PostingCalBtn");

    AmountLbl = label(page, "AmountLbl", QStringLiteral("Amount "));
    AmountEd = amount_edit(page, "AmountEd");
    AmountEd->setToolTip(QStringLiteral("including any VAT"));
    // An empty-text flat button that never takes focus, so Tab skips it.
    CcyLbl = button(page, "CcyLbl", QString(), QStringLiteral("Click (or Alt+C) to choose another currency"));
    CcyLbl->setFlat(true);
    CcyLbl->setFocusPolicy(Qt::NoFocus);
    auto* ah = new QHBoxLayout;
    ah->addWidget(AmountEd);
    ah->addWidget(CcyLbl);
    ah->addStretch(1);
    g->addWidget(AmountLbl, row, 0);
    g->addLayout(ah, row++, 1, 1, 3);

    ExtAccLbl = label(page, "ExtAccLbl", QStringLiteral("External account "));
    ExtAccBox = new AccBox(QStringLiteral("ExtAccBox"), page);
    ExtChCombo = named(new QComboBox(page), "ExtChCombo", QStringLiteral("The channel: the account's open channels"));
    ExtChCombo->setMinimumWidth(150);
    ExtChBtn = tool(page, "ExtChBtn", QStringLiteral(" / "), QStringLiteral("Choose a channel of the account"));
    ProviderBtn = tool(page, "ProviderBtn", QStringLiteral("Provider"),
                       QStringLiteral("Set Counterparty to the Provider of your External Account"));
    auto* eh = new QHBoxLayout;
    eh->addWidget(ExtAccBox, 1);
    eh->addWidget(ExtChCombo);
    g->addWidget(ExtAccLbl, row, 0);
    // The account box and its channel combo share column 1, so ExtChBtn and ProviderBtn land in
    // columns 2 and 3, the columns the description's clear and recall buttons use.
    g->addLayout(eh, row, 1);
    g->addWidget(ExtChBtn, row, 2);
    g->addWidget(ProviderBtn, row++, 3);
    CptyLbl = label(page, "CptyLbl", QStringLiteral("Counterparty "));
    CptyBox = new AccBox(QStringLiteral("CptyBox"), page);
    ProposeCB = named(new QCheckBox(QStringLiteral("Propose last"), page), "ProposeCB",
                      QStringLiteral("Choosing a Counterparty offers the amount and description of the last "
                                     "transaction with it"));
    // Propose last starts checked.
    ProposeCB->setChecked(true);
    g->addWidget(CptyLbl, row, 0);
    g->addWidget(CptyBox, row, 1);
    g->addWidget(ProposeCB, row++, 2, 1, 2);
    IntAccLbl = label(page, "IntAccLbl", QStringLiteral("Internal account "));
    IntAccBox = new AccBox(QStringLiteral("IntAccBox"), page);
    g->addWidget(IntAccLbl, row, 0);
    g->addWidget(IntAccBox, row++, 1);

    DescEd = edit(page, "DescEd", 300);
    // limit_bytes caps the description at kTxnNarrativeBytes; the reference edit below is capped
    // the same way at kTxnRefBytes.
    limit_bytes(DescEd, kTxnNarrativeBytes);
    DescClearBtn = tool(page, "DescClearBtn", QStringLiteral("x"), QStringLiteral("Clear the description"));
    DescRecallBtn = tool(page, "DescRecallBtn", QStringLiteral("+"), QStringLiteral("Recall the last used description"));
    g->addWidget(label(page, "DescLbl", QStringLiteral("Description ")), row, 0);
    g->addWidget(DescEd, row, 1);
    g->addWidget(DescClearBtn, row, 2);
    g->addWidget(DescRecallBtn, row++, 3);
    RefEd = edit(page, "RefEd", 160);
    limit_bytes(RefEd, kTxnRefBytes);
    auto* rh = new QHBoxLayout;
    rh->addWidget(RefEd);
    rh->addStretch(1);
    CancelledCB = named(new QCheckBox(QStringLiteral("Cancelled"), page), "CancelledCB",
                        QStringLiteral("Postings are retained with Amt = 0 on postings for cancelled txns"));
    rh->addWidget(CancelledCB);
    g->addWidget(label(page, "RefLbl", QStringLiteral("Reference ")), row, 0);
    g->addLayout(rh, row++, 1, 1, 3);
    // Column 1 takes the spare width, widening the account boxes and description. The empty row
    // after the last one takes the spare height, keeping the rows at the top.
    g->setColumnStretch(1, 1);
    g->setRowStretch(row, 1);
    return page;
}

QWidget* TFtxnip3::build_repeat() {
    auto* page = named(new QWidget, "RepeatTab");
    auto* g = new QGridLayout(page);
    RepeatCB = named(new QCheckBox(QStringLiteral("Repeat"), page), "RepeatCB");
    auto* fg = named(new QGroupBox(QStringLiteral("Frequency"), page), "FreqGrp");
    auto* fl = new QHBoxLayout(fg);
    DailyRB = named(new QRadioButton(QStringLiteral("Daily"), fg), "DailyRB");
    WeeklyRB = named(new QRadioButton(QStringLiteral("Weekly"), fg), "WeeklyRB");
    MonthlyRB = named(new QRadioButton(QStringLiteral("Monthly"), fg), "MonthlyRB");
    YearlyRB = named(new QRadioButton(QStringLiteral("Yearly"), fg), "YearlyRB");
    for (QRadioButton* b : {DailyRB, WeeklyRB, MonthlyRB, YearlyRB}) fl->addWidget(b);
    // Monthly is the starting frequency.
    MonthlyRB->setChecked(true);
    IncrementEd = edit(page, "IncrementEd", 60);
    // The validator accepts whole numbers 0 to 9999. An empty edit is still allowed, which the
    // reminder's tooltip treats as no reminder.
    IncrementEd->setValidator(new QIntValidator(0, 9999, IncrementEd));
    RptFromEd = edit(page, "RptFromEd", 110);
    // The from date is display only: read-only and outside the focus chain.
    RptFromEd->setReadOnly(true);
    RptFromEd->setFocusPolicy(Qt::NoFocus);
    UntilEd = edit(page, "UntilEd", 110);
    // Until has a placeholder but no validator, so any text can be typed there.
    UntilEd->setToolTip(QStringLiteral("instances are generated up to & including this date"));
    UntilEd->setPlaceholderText(QStringLiteral("yyyy-mm-dd"));
    CountEd = edit(page, "CountEd", 60);
    // The count validator allows up to 99999, a wider range than the 9999 of increment and
    // reminder.
    CountEd->setValidator(new QIntValidator(0, 99999, CountEd));
    ReminderEd = edit(page, "ReminderEd", 60);
    ReminderEd->setValidator(new QIntValidator(0, 9999, ReminderEd));
    ReminderEd->setToolTip(
        QStringLiteral("Number of days in advance that a reminder is generated, blank (or zero) for no reminder"));
    ActiveCB = named(new QCheckBox(QStringLiteral("Active"), page), "ActiveCB");
    int r = 0;
    g->addWidget(RepeatCB, r++, 0, 1, 2);
    g->addWidget(fg, r++, 0, 1, 3);
    g->addWidget(label(page, "IncrementLbl", QStringLiteral("Increment")), r, 0);
    g->addWidget(IncrementEd, r++, 1, Qt::AlignLeft);
    g->addWidget(label(page, "RptFromLbl", QStringLiteral("from")), r, 0);
    g->addWidget(RptFromEd, r++, 1, Qt::AlignLeft);
    g->addWidget(label(page, "UntilLbl", QStringLiteral("until")), r, 0);
    g->addWidget(UntilEd, r++, 1, Qt::AlignLeft);
    g->addWidget(label(page, "CountLbl", QStringLiteral("count")), r, 0);
    g->addWidget(CountEd, r++, 1, Qt::AlignLeft);
    g->addWidget(label(page, "ReminderLbl", QStringLiteral("Reminder (days) ")), r, 0);
    g->addWidget(ReminderEd, r++, 1, Qt::AlignLeft);
    g->addWidget(ActiveCB, r++, 0, 1, 2);
    // Stretching column 2, which is left empty, keeps the short edits at their own width, aligned
    // left in column 1.
    g->setColumnStretch(2, 1);
    g->setRowStretch(r, 1);
    return page;
}

QWidget* TFtxnip3::build_cashback() {
    auto* page = named(new QWidget, "CashbackTab");
    auto* g = new QGridLayout(page);
    CashbackCB = named(new QCheckBox(QStringLiteral("Cashback"), page), "CashbackCB");
    CashAccLbl = label(page, "CashAccLbl", QStringLiteral("Cash account "));
    CashAccBox = new AccBox(QStringLiteral("CashAccBox"), page);
    CashbackAmtEd = amount_edit(page, "CashbackAmtEd");
    CashbackAmtEd->setToolTip(QStringLiteral(">0 for cash received (cashback); <0 for cash paid"));
    g->addWidget(CashbackCB, 0, 0, 1, 2);
    g->addWidget(CashAccLbl, 1, 0);
    g->addWidget(CashAccBox, 1, 1);
    g->addWidget(label(page, "CashbackAmtLbl", QStringLiteral("Cashback amount  ")), 2, 0);
    g->addWidget(CashbackAmtEd, 2, 1, Qt::AlignLeft);
    g->setColumnStretch(1, 1);
    g->setRowStretch(3, 1);
    return page;
}

QWidget* TFtxnip3::build_fx() {
    auto* page = named(new QWidget, "FxTab");
    auto* g = new QGridLayout(page);
    FgnGrp = named(new QGroupBox(QStringLiteral("Receive"), page), "FgnGrp");
    auto* fg = new QGridLayout(FgnGrp);
    // Unlike CcyLbl, this flat currency button keeps its focus policy and sits in the Tab chain of
    // the foreign-currency tab.
    FxCcyLbl = button(FgnGrp, "FxCcyLbl", QString(), QStringLiteral("Click to choose the foreign currency"));
    FxCcyLbl->setFlat(true);
    FxAmountEd = amount_edit(FgnGrp, "FxAmountEd");
    FxAccLbl = label(FgnGrp, "FxAccLbl", QStringLiteral("External account - to"));
    FxAccBox = new AccBox(QStringLiteral("FxAccBox"), FgnGrp);
    FxChBtn = tool(FgnGrp, "FxChBtn", QStringLiteral(" / "), QStringLiteral("Choose a channel of the account"));
    fg->addWidget(label(FgnGrp, "FxAmountLbl", QStringLiteral("Amount ")), 0, 0);
    auto* ah = new QHBoxLayout;
    ah->addWidget(FxAmountEd);
    ah->addWidget(FxCcyLbl);
    ah->addStretch(1);
    fg->addLayout(ah, 0, 1, 1, 2);
    fg->addWidget(FxAccLbl, 1, 0);
    fg->addWidget(FxAccBox, 1, 1);
    fg->addWidget(FxChBtn, 1, 2);
    fg->setColumnStretch(1, 1);
    RateLbl = label(page, "RateLbl", QStringLiteral("Sell-rate "));
    RateEd = edit(page, "RateEd", 110);
    RateEd->setAlignment(Qt::AlignRight);
    UseBtn = button(page, "UseBtn", QStringLiteral("use"), QStringLiteral("The mid-market rate for the date"));
    // By their tooltips the two buttons are inverse conversions: an amount of 100 at rate 1.25
    // gives a foreign amount of 125, and 125 divided by 1.25 gives back 100.
    CalcFgnBtn = button(page, "CalcFgnBtn", QStringLiteral("calc fgn"), QStringLiteral("Foreign amount = amount x rate"));
    CalcHomeBtn = button(page, "CalcHomeBtn", QStringLiteral("calc home"), QStringLiteral("Amount = foreign amount / rate"));
    CommissionEd = amount_edit(page, "CommissionEd");
    auto* rh = new QHBoxLayout;
    rh->addWidget(RateEd);
    rh->addWidget(UseBtn);
    rh->addWidget(CalcFgnBtn);
    rh->addWidget(CalcHomeBtn);
    rh->addStretch(1);
    g->addWidget(FgnGrp, 0, 0, 1, 2);
    g->addWidget(RateLbl, 1, 0);
    g->addLayout(rh, 1, 1);
    g->addWidget(label(page, "CommissionLbl", QStringLiteral("Commission amount")), 2, 0);
    g->addWidget(CommissionEd, 2, 1, Qt::AlignLeft);
    g->setColumnStretch(1, 1);
    g->setRowStretch(3, 1);
    return page;
}

QWidget* TFtxnip3::build_batch() {
    auto* page = named(new QWidget, "BatchTab");
    auto* g = new QGridLayout(page);
    // The three radio buttons share the page as parent and so form one exclusive set; BatchNumEd
    // sits only beside Add to existing.
    BatchNoneRB = named(new QRadioButton(QStringLiteral("None"), page), "BatchNoneRB",
                        QStringLiteral("This transaction is not in a Batch"));
    BatchNewRB = named(new QRadioButton(QStringLiteral("New"), page), "BatchNewRB",
                       QStringLiteral("Start a new Batch with this transaction"));
    BatchAddRB = named(new QRadioButton(QStringLiteral("Add to existing"), page), "BatchAddRB",
                       QStringLiteral("Batch this transaction with an existing transaction ..."));
    BatchNumEd = edit(page, "BatchNumEd", 100);
    // The range 1 to 2147483647 (the largest 32-bit int) with at most 10 characters keeps any
    // accepted number within an int; zero and negatives are refused.
    BatchNumEd->setValidator(new QIntValidator(1, 2147483647, BatchNumEd));
    BatchNumEd->setMaxLength(10);
    BatchNumEd->setAlignment(Qt::AlignRight);
    // None starts checked, and set_captions marks the tab "Batch!" whenever New or Add to existing
    // is chosen.
    BatchNoneRB->setChecked(true);
    g->addWidget(BatchNoneRB, 0, 0);
    g->addWidget(BatchNewRB, 1, 0);
    g->addWidget(BatchAddRB, 2, 0);
    g->addWidget(BatchNumEd, 2, 1, Qt::AlignLeft);
    g->setColumnStretch(2, 1);
    g->setRowStretch(3, 1);
    return page;
}

QWidget* TFtxnip3::build_split() {
    auto* page = named(new QWidget, "SplitTab");
    auto* g = new QGridLayout(page);
    SplitCB = named(new QCheckBox(QStringLiteral("Split payment / receipt between Categories"), page), "SplitCB");
    SplitTotalEd = amount_edit(page, "SplitTotalEd");
    SplitAcc1Box = new AccBox(QStringLiteral("SplitAcc1Box"), page);
    SplitAmt1Ed = amount_edit(page, "SplitAmt1Ed");
    SplitAcc2Box = new AccBox(QStringLiteral("SplitAcc2Box"), page);
    SplitAmt2Ed = amount_edit(page, "SplitAmt2Ed");
    CalculateBtn = button(page, "CalculateBtn", QStringLiteral("Calculate"));
    g->addWidget(SplitCB, 0, 0, 1, 3);
    g->addWidget(label(page, "SplitTotalLbl", QStringLiteral("Total amount ")), 1, 0);
    // The total sits in column 2, the column of the two split amounts, so all three amounts line
    // up.
    g->addWidget(SplitTotalEd, 1, 2, Qt::AlignLeft);
    g->addWidget(label(page, "SplitAcc1Lbl", QStringLiteral("Internal account ")), 2, 0);
    g->addWidget(SplitAcc1Box, 2, 1);
    g->addWidget(SplitAmt1Ed, 2, 2, Qt::AlignLeft);
    g->addWidget(label(page, "SplitAcc2Lbl", QStringLiteral("Internal account ")), 3, 0);
    g->addWidget(SplitAcc2Box, 3, 1);
    g->addWidget(SplitAmt2Ed, 3, 2, Qt::AlignLeft);
    g->addWidget(CalculateBtn, 4, 2, Qt::AlignLeft);
    g->setColumnStretch(1, 1);
    g->setRowStretch(5, 1);
    return page;
}

void TFtxnip3::set_tab_order() {
    // amount, then the accounts (with the channel), then the description; the buttons beside
    // the boxes come after the reference
    QList<QWidget*> order{PaymentRB,     PlusMinusBtn,  CashRB,        ExternalRB,     BuyRB,       ActualCB,
                          ActualEd,      ActualPrevBtn, ActualNextBtn, ActualCalBtn,   PostingCB,   PostingEd,
                          PostingPrevBtn, PostingNextBtn, PostingCalBtn, AmountEd,     ExtAccBox->Ed, ExtChCombo,
                          CptyBox->Ed,   IntAccBox->Ed, DescEd,        DescClearBtn,   DescRecallBtn, RefEd,
                          CancelledCB,   ProposeCB,     ProviderBtn,   ExtChBtn,       AddBtn,      AddNewBtn,
                          CancelBtn};
    // setTabOrder places each widget right after the one before it, so the chain is walked pair by
    // pair. Only the first choice of each radio group and the edit inside each AccBox are listed.
    for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
    // The foreign-currency and split tabs each get their own chain, not linked to the basics
    // chain; the Repeat, Cashback and Batch tabs keep their creation order.
    QList<QWidget*> fx{FxAmountEd, FxCcyLbl, FxAccBox->Ed, FxChBtn, RateEd, UseBtn, CalcFgnBtn, CalcHomeBtn, CommissionEd};
    for (int i = 1; i < fx.size(); ++i) setTabOrder(fx[i - 1], fx[i]);
    QList<QWidget*> sp{SplitCB, SplitTotalEd, SplitAcc1Box->Ed, SplitAmt1Ed, SplitAcc2Box->Ed, SplitAmt2Ed, CalculateBtn};
    for (int i = 1; i < sp.size(); ++i) setTabOrder(sp[i - 1], sp[i]);
}

void TFtxnip3::set_captions() {
    // Tab 0 reads "Home currency" while FX is the type. The Repeat, Cashback, Batch and Split tabs
    // gain a "!" when their option is on, e.g. RepeatCB checked gives "REPEAT!". Tab 3 keeps its
    // caption.
    const bool fx = FxRB->isChecked();
    PageControl1->setTabText(0, fx ? QStringLiteral("Home currency") : QStringLiteral("Basics"));
    PageControl1->setTabText(1, RepeatCB->isChecked() ? QStringLiteral("REPEAT!") : QStringLiteral("Repeat"));
    PageControl1->setTabText(2, CashbackCB->isChecked() ? QStringLiteral("Cashback!") : QStringLiteral("Cashback"));
    PageControl1->setTabText(4, BatchNoneRB->isChecked() ? QStringLiteral("Batch") : QStringLiteral("Batch!"));
    PageControl1->setTabText(5, SplitCB->isChecked() ? QStringLiteral("Split!") : QStringLiteral("Split"));
}

void TFtxnip3::set_colours() {
    // Edits on every tab except Repeat, including the edit inside each AccBox; the repeat edits
    // keep their own palette.
    const QList<QLineEdit*> boxes{ActualEd,   PostingEd,     AmountEd,    ExtAccBox->Ed, CptyBox->Ed, IntAccBox->Ed,
                                  DescEd,     RefEd,         FxAmountEd,  FxAccBox->Ed,  RateEd,      CommissionEd,
                                  CashAccBox->Ed, CashbackAmtEd, SplitTotalEd, SplitAmt1Ed, SplitAmt2Ed,
                                  SplitAcc1Box->Ed, SplitAcc2Box->Ed, BatchNumEd};
    // Outside new mode every listed edit gets the palette's ordinary Base colour. In new mode the
    // colour follows the type: cyan for Payment, green for Receipt, lavender for Transfer, and
    // peach for any other state, FX among them.
    QColor c = palette().color(QPalette::Base);
    if (is_new_mode()) {
        if (PaymentRB->isChecked()) c = QColor(128, 255, 255);
        else if (ReceiptRB->isChecked()) c = QColor(128, 255, 128);
        else if (TransferRB->isChecked()) c = QColor(235, 216, 255);
        else c = QColor(255, 230, 206);
    }
    for (QLineEdit* b : boxes) {
        // Only the Base role is replaced on a copy of each edit's palette, so the edit's other
        // colours are kept.
        QPalette p = b->palette();
        p.setColor(QPalette::Base, c);
        b->setPalette(p);
    }
}

}  // namespace mintor::forms
