/*
 * Shows one transaction, or a repeater master, read-only in the "Transaction details" dialog: its
 * ids, batch, type, dates, channel, amount and value, up to three accounts, its repeat settings
 * and its input stamp. show_txn_details reads a record by id, show_record_details takes one as
 * given, and both leave it in rec_ and call fill. fill sets every label from rec_, shows the
 * window and, for anything but a master, checks that each account has its posting. Shared actions
 * run through a TxnMenu that reads rec_ and reports back through txn_changed; the dialog's own
 * actions commit and refresh through done. The first instance is kept in Fdptxn and hooked into
 * main_hooks and the core.
 */
#include "forms/posting/dptxn.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "core/db/not_found.h"
#include "core/db/runstate.h"
#include "core/db/transactions.h"
#include "core/maintenance/batches.h"
#include "core/maintenance/templates.h"
#include "core/maintenance/txn_cancel.h"
#include "core/maintenance/txn_delete.h"
#include "core/maintenance/txn_edit.h"
#include "core/maintenance/unstraddle.h"
#include "core/repeaters/repeater_delete.h"
#include "core/repeaters/repeater_make.h"
#include "core/repeaters/repeaters.h"
#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "core/store/postings.h"
#include "core/store/repeaters_store.h"
#include "core/store/rptr_record.h"
#include "core/store/txnrows.h"
#include "core/store/txntypes.h"
#include "forms/accounts/chdets.h"
#include "forms/common/clicklabel.h"
#include "forms/common/mydbgridb.h"
#include "forms/common/named_action.h"
#include "forms/common/named_widget.h"
#include "forms/common/placement.h"
#include "forms/common/run_hook.h"
#include "forms/common/txn_actions.h"
#include "forms/common/uitext.h"
#include "forms/common/window_life.h"
#include "forms/main/fcore.h"
#include "forms/main/mainhooks.h"
#include "forms/posting/ttemplates.h"
#include "forms/reports/searchr.h"
#include "qwellib/amounts.h"
#include "qwellib/dialogs.h"

namespace mintor::forms {

using namespace qwel;

// The registered dialog, set by the first constructor and cleared by its destructor. dptxn_window
// makes the dialog when this is null.
Tfdptxn* Fdptxn = nullptr;

namespace {

// Background of the status panel when a posting is missing.
constexpr unsigned kAqua = 0x00FFFF;

QLabel* plain_label(QWidget* parent, const char* name, const QString& text = QString()) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);  // an ampersand is shown as it is
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, const QString& hint = QString()) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    // Not auto-default, so Enter in the dialog does not press the button.
    b->setAutoDefault(false);
    if (!hint.isEmpty()) b->setToolTip(hint);
    return b;
}

// An edit stamp with a null date shows as empty text.
QString stamp_set_text(const Stamp& s) { return is_null_date(s.date) ? QString() : format_stamp(s, 1); }

}  // namespace

// For example, ('M', 3) gives "Every 3 months" and ('W', 1) gives "Every week". Any other letter
// shows "?".
QString repeat_step_text(QChar freq, int rptinc) {
    if (freq == QLatin1Char('X')) return QStringLiteral("Master not found");
    QString unit;
    switch (freq.toLatin1()) {
        case 'D': unit = QStringLiteral("day"); break;
        case 'W': unit = QStringLiteral("week"); break;
        case 'M': unit = QStringLiteral("month"); break;
        case 'Y': unit = QStringLiteral("year"); break;
        default: unit = QStringLiteral("?"); break;
    }
    QString s = QStringLiteral("Every ");
    if (rptinc > 1) s += QString::number(rptinc) + QLatin1Char(' ');
    s += unit;
    if (rptinc > 1) s += QLatin1Char('s');
    return s;
}

// Gives five decimals. For example, 1.234567 scales to 123457, which splits into 1 and 23457 and
// shows as "1.23457".
QString rate_five_text(double rate) {
    const qint64 scaled = qint64(std::llround(rate * 100000.0));
    const qint64 whole = scaled / 100000;
    const qint64 frac = std::llabs(scaled % 100000);
    // the whole part in the amounts' thousands style
    QString w = format_amount(whole * 100);
    // Drops the last three characters of the formatted amount, so only the whole-number part
    // remains.
    w.chop(3);
    return w + QLatin1Char('.') + QStringLiteral("%1").arg(frac, 5, 10, QLatin1Char('0'));
}

// For P and C, slot 0 is FROM and slot 1 is TO; slot 2 is FROM for P and blank for C. For R, slot
// 1 is FROM and the other slots are TO. Other types are blank.
QString Tfdptxn::direction(QChar type, int slot) {
    const char t = type.toLatin1();
    if (t == 'P' || t == 'C') {
        if (slot == 0) return QStringLiteral("( FROM )");
        if (slot == 1) return QStringLiteral("( TO )");
        return t == 'P' ? QStringLiteral("( FROM )") : QString();
    }
    if (t == 'R') {
        if (slot == 1) return QStringLiteral("( FROM )");
        return QStringLiteral("( TO )");
    }
    return QString();
}

Tfdptxn::Tfdptxn(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Fdptxn"));
    setWindowTitle(QStringLiteral("Transaction details"));

    auto* top = new QVBoxLayout(this);
    MainMenu1 = main_menu_bar(this, top);
    Close1 = named_action(MainMenu1, "Close1", QStringLiteral("&Close"));
    Refresh1 = named_action(MainMenu1, "Refresh1", QStringLiteral("&Refresh"));
    Edit1 = MainMenu1->addMenu(QStringLiteral("&Edit"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // the actions on the transaction are the ones every window shares
    Txn = new TxnMenu(TxnWindow::Details, this);
    // Resolved on each call, so a core attached later is the one used.
    Txn->core = [this] { return core(); };
    // Built from rec_ at the time of the call. The record pointer refers to this dialog's rec_.
    Txn->target = [this] {
        TxnTarget t;
        t.id = rec_.id;
        t.type = rec_.type;
        t.cancelled = rec_.cancelled;
        t.batchnum = rec_.batchnum;
        t.narrative = rec_.narrative;
        t.ref = rec_.ref;
        t.date = rec_.txndate;
        t.record = &rec_;
        return t;
    };
    // Every change the menu reports comes back to txn_changed.
    Txn->changed = [this](const TxnChange& c) { txn_changed(c); };
    EditQuick1 = Edit1->addMenu(QStringLiteral("Edit transaction - &Quick"));
    EditQuick1->setObjectName(QStringLiteral("EditQuick1"));
    Amount1 = Txn->add(EditQuick1, TxnAction::QuickAmount, "Amount1", QStringLiteral("&Amount"));
    Description1 = Txn->add(EditQuick1, TxnAction::QuickDescription, "Description1", QStringLiteral("&Description"));
    Reference1 = Txn->add(EditQuick1, TxnAction::QuickReference, "Reference1", QStringLiteral("&Reference"));
    EditFull1 = Txn->add(Edit1, TxnAction::EditFull, "EditFull1", QStringLiteral("Edit transaction - &Full"));
    Edit1->addSeparator();
    AddToBatch1 = Txn->add(Edit1, TxnAction::AddToBatch, "AddToBatch1", QStringLiteral("Add to &batch"));
    RemoveFromBatch1 = Txn->add(Edit1, TxnAction::RemoveFromBatch, "RemoveFromBatch1", QStringLiteral("Remove from batch"));
    Unstraddle1 = named_action(Edit1, "Unstraddle1", QStringLiteral("&Unstraddle"));
    Edit1->addSeparator();
    CancelTxn1 = Txn->add(Edit1, TxnAction::Cancel, "CancelTxn1", cancel_txn_caption(false));
    Repeat1 = MainMenu1->addMenu(QStringLiteral("Re&peat"));
    Repeat1->setObjectName(QStringLiteral("Repeat1"));
    Monthly1 = named_action(Repeat1, "Monthly1", QStringLiteral("&Monthly"));
    Yearly1 = named_action(Repeat1, "Yearly1", QStringLiteral("&Yearly"));
    Justnextyear1 = named_action(Repeat1, "Justnextyear1", QStringLiteral("&Just next year"));
    New1 = Txn->add(MainMenu1, TxnAction::NewFrom, "New1", QStringLiteral("&New"));
    Templates1 = named_action(MainMenu1, "Templates1", QStringLiteral("&Templates"));
    Delete1 = Txn->add(MainMenu1, TxnAction::Delete, "Delete1", QStringLiteral("&Delete"));

    // the transaction
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(10);
    int row = 0;
    IdLbl = plain_label(this, "IdLbl", QStringLiteral("Txn id "));
    IdVal = plain_label(this, "IdVal");
    // The id can be selected with the mouse for copying.
    IdVal->setTextInteractionFlags(Qt::TextSelectableByMouse);
    g->addWidget(IdLbl, row, 0);
    g->addWidget(IdVal, row, 1);
    auto* batch_row = new QHBoxLayout;
    batch_row->setSpacing(8);
    batch_row->addWidget(plain_label(this, "BatchLbl", QStringLiteral("Batch")));
    BatchVal = plain_label(this, "BatchVal");
    batch_row->addWidget(BatchVal);
    ViewBatchBtn = button(this, "ViewBatchBtn", QStringLiteral("View batch"));
    batch_row->addWidget(ViewBatchBtn);
    batch_row->addStretch(1);
    g->addLayout(batch_row, row, 2, 1, 2);
    ++row;
    g->addWidget(plain_label(this, "TypeLbl", QStringLiteral("Txn type")), row, 0);
    TypeVal = plain_label(this, "TypeVal");
    g->addWidget(TypeVal, row++, 1, 1, 3);
    g->addWidget(plain_label(this, "TxnDateLbl", QStringLiteral("Txn date")), row, 0);
    TxnDateVal = plain_label(this, "TxnDateVal");
    g->addWidget(TxnDateVal, row, 1);
    JournalBtn = button(this, "JournalBtn", QStringLiteral("Journal"),
                        QStringLiteral("View transaction Journal around this date"));
    g->addWidget(JournalBtn, row++, 2, Qt::AlignLeft);
    g->addWidget(plain_label(this, "PstgDateLbl", QStringLiteral("Posting date")), row, 0);
    PstgDateVal = plain_label(this, "PstgDateVal");
    g->addWidget(PstgDateVal, row++, 1);
    g->addWidget(plain_label(this, "ActDateLbl", QStringLiteral("Actual txn date")), row, 0);
    ActDateVal = plain_label(this, "ActDateVal");
    g->addWidget(ActDateVal, row++, 1);
    ChanLbl = plain_label(this, "ChanLbl", QStringLiteral("Channel  / Ref "));
    ChanVal = new ClickLabel(this);
    ChanVal->setObjectName(QStringLiteral("ChanVal"));
    ChanVal->setTextFormat(Qt::PlainText);
    ChanVal->setCursor(Qt::PointingHandCursor);
    g->addWidget(ChanLbl, row, 0);
    g->addWidget(ChanVal, row++, 1, 1, 3);
    g->addWidget(plain_label(this, "DescLbl", QStringLiteral("Description ")), row, 0);
    DescVal = plain_label(this, "DescVal");
    DescVal->setTextInteractionFlags(Qt::TextSelectableByMouse);
    g->addWidget(DescVal, row++, 1, 1, 3);
    // A fixed-pitch font, so the digits of the amount and the value line up.
    const QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    g->addWidget(plain_label(this, "AmtLbl", QStringLiteral("Amount")), row, 0);
    AmtVal = plain_label(this, "AmtVal");
    AmtVal->setFont(digits);
    g->addWidget(AmtVal, row++, 1, 1, 3);
    ValueLbl = plain_label(this, "ValueLbl", QStringLiteral("Value"));
    ValueVal = plain_label(this, "ValueVal");
    ValueVal->setFont(digits);
    g->addWidget(ValueLbl, row, 0);
    g->addWidget(ValueVal, row++, 1, 1, 3);
    g->setColumnStretch(3, 1);
    top->addLayout(g);

    // the accounts
    auto* accs = new QGroupBox(QStringLiteral("Accounts"), this);
    accs->setObjectName(QStringLiteral("AccBox"));
    auto* ag = new QGridLayout(accs);
    // Makes three account slots. Each slot takes two grid rows: the name above and the type below,
    // with the Postings button spanning both.
    for (int i = 0; i < 3; ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        Mark[i] = plain_label(accs, ("Mark" + n).constData(), QStringLiteral("!!"));
        Mark[i]->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
        AccName[i] = new ClickLabel(accs);
        AccName[i]->setObjectName(QLatin1String("AccName" + n));
        AccName[i]->setTextFormat(Qt::PlainText);
        AccName[i]->setCursor(Qt::PointingHandCursor);
        QFont bold = AccName[i]->font();
        bold.setBold(true);
        AccName[i]->setFont(bold);
        AccType[i] = plain_label(accs, ("AccType" + n).constData());
        PstgsBtn[i] = button(accs, ("PstgsBtn" + n).constData(), QStringLiteral("Postings"),
                             QStringLiteral("View account postings"));
        ag->addWidget(Mark[i], i * 2, 0);
        ag->addWidget(AccName[i], i * 2, 1);
        ag->addWidget(PstgsBtn[i], i * 2, 2, 2, 1, Qt::AlignVCenter);
        ag->addWidget(AccType[i], i * 2 + 1, 1);
        // The slot index is captured by value, so each label and button acts on its own slot.
        connect(AccName[i], &ClickLabel::clicked, this, [this, i] { AccNameClick(i); });
        connect(PstgsBtn[i], &QPushButton::clicked, this, [this, i] { PstgsBtnClick(i); });
    }
    ag->setColumnStretch(1, 1);
    top->addWidget(accs);

    // the repeater
    RptBox = named_widget<QGroupBox>(this, "RptBox", QStringLiteral("Repeat"));
    auto* rg = new QGridLayout(RptBox);
    MasterLbl = plain_label(RptBox, "MasterLbl");
    GenLbl = plain_label(RptBox, "GenLbl");
    RemdrLbl = plain_label(RptBox, "RemdrLbl");
    StepLbl = plain_label(RptBox, "StepLbl");
    StartLbl = plain_label(RptBox, "StartLbl");
    EndLbl = plain_label(RptBox, "EndLbl");
    CountLbl = plain_label(RptBox, "CountLbl");
    rg->addWidget(MasterLbl, 0, 0);
    rg->addWidget(StepLbl, 0, 1);
    rg->addWidget(GenLbl, 1, 0);
    rg->addWidget(StartLbl, 1, 1);
    rg->addWidget(RemdrLbl, 2, 0);
    rg->addWidget(EndLbl, 2, 1);
    rg->addWidget(CountLbl, 3, 1);
    auto* rb = new QHBoxLayout;
    RptEditBtn = button(RptBox, "RptEditBtn", QStringLiteral("Edit"), QStringLiteral("Edit the repeater master"));
    MoreBtn = button(RptBox, "MoreBtn", QStringLiteral("+"), QStringLiteral("Add more instances"));
    // Sized to fit three "+" characters plus a margin.
    MoreBtn->setFixedWidth(MoreBtn->fontMetrics().horizontalAdvance(QStringLiteral("+++")) + 16);
    DeactivateBtn = button(RptBox, "DeactivateBtn", QStringLiteral("Deactivate"));
    InstsBtn = button(RptBox, "InstsBtn", QStringLiteral("Instances"), QStringLiteral("View transaction instances"));
    rb->addWidget(RptEditBtn);
    rb->addWidget(MoreBtn);
    rb->addWidget(DeactivateBtn);
    rb->addWidget(InstsBtn);
    rb->addStretch(1);
    rg->addLayout(rb, 4, 0, 1, 2);
    top->addWidget(RptBox);

    top->addStretch(1);
    auto* stamp_row = new QHBoxLayout;
    StampLbl = plain_label(this, "StampLbl");
    InpDateBtn = button(this, "InpDateBtn", QStringLiteral("Input day"),
                        QStringLiteral("List the transactions input on the same day"));
    stamp_row->addWidget(StampLbl, 1);
    stamp_row->addWidget(InpDateBtn);
    top->addLayout(stamp_row);
    StatusPanel = plain_label(this, "StatusPanel");
    StatusPanel->setFrameShape(QFrame::StyledPanel);
    StatusPanel->setMargin(3);
    StatusPanel->setAutoFillBackground(true);
    // The panel keeps one line's height whether or not it has text.
    StatusPanel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    StatusPanel->setMinimumHeight(StatusPanel->fontMetrics().height() + 10);
    top->addWidget(StatusPanel);

    connect(Close1, &QAction::triggered, this, &QDialog::reject);
    connect(Refresh1, &QAction::triggered, this, &Tfdptxn::refresh);
    connect(Unstraddle1, &QAction::triggered, this, &Tfdptxn::UnstraddleClick);
    connect(Monthly1, &QAction::triggered, this, [this] { RepeatClick(QLatin1Char('M')); });
    connect(Yearly1, &QAction::triggered, this, [this] { RepeatClick(QLatin1Char('Y')); });
    connect(Justnextyear1, &QAction::triggered, this, [this] { RepeatClick(QLatin1Char('Y')); });
    connect(Templates1, &QAction::triggered, this, &Tfdptxn::TemplatesClick);
    connect(RptEditBtn, &QPushButton::clicked, this, &Tfdptxn::RptEditBtnClick);
    connect(MoreBtn, &QPushButton::clicked, this, &Tfdptxn::MoreBtnClick);
    connect(DeactivateBtn, &QPushButton::clicked, this, &Tfdptxn::DeactivateBtnClick);
    connect(InstsBtn, &QPushButton::clicked, this, &Tfdptxn::InstsBtnClick);
    connect(ViewBatchBtn, &QPushButton::clicked, this, [this] { Txn->run(TxnAction::ViewBatch); });
    connect(JournalBtn, &QPushButton::clicked, this, [this] { Txn->run(TxnAction::Journal); });
    connect(InpDateBtn, &QPushButton::clicked, this, &Tfdptxn::InpDateBtnClick);
    connect(ChanVal, &ClickLabel::clicked, this, &Tfdptxn::ChanValClick);

    resize(560, 600);
    life_ = std::make_unique<WindowLife>(this);
    // Only the first instance registers. The hooks read Fdptxn when called, so they follow the
    // registered dialog.
    if (!Fdptxn) {
        Fdptxn = this;
        main_hooks().show_txn_details = [](int id) {
            if (Core* c = Fdptxn ? Fdptxn->core() : nullptr) forms::show_txn_details(*c, id);
        };
        main_hooks().show_record_details = [](const TTxn& rec) {
            if (Core* c = Fdptxn ? Fdptxn->core() : nullptr) forms::show_record_details(*c, rec);
        };
        // The core's hook is set only if a core can be reached, through app_core, while this is
        // being built.
        if (Core* c = core()) {
            c->show_txn_details = [](Core& core, int id) { forms::show_txn_details(core, id); };
        }
    }
}

Tfdptxn::~Tfdptxn() {
    // An instance that was never registered leaves the hooks and Fdptxn alone.
    if (Fdptxn == this) {
        main_hooks().show_txn_details = nullptr;
        main_hooks().show_record_details = nullptr;
        if (Core* c = core()) c->show_txn_details = nullptr;
        Fdptxn = nullptr;
    }
}

// An attached core wins; otherwise the application's core, which may be null.
Core* Tfdptxn::core() const { return core_ ? core_ : app_core(); }

bool Tfdptxn::show_txn_details(int id) {
    Core* c = core();
    if (!c) return false;
    // busy_off is called on both paths. A missing id is reported and leaves rec_ and the labels as
    // they were.
    busy_on();
    TTxn t;
    const bool found = read_txn(*c, id, t);
    if (!found) {
        busy_off();
        report_not_found(QStringLiteral("Txn"), id);
        return false;
    }
    rec_ = t;
    fill();
    busy_off();
    return true;
}

void Tfdptxn::show_record_details(const TTxn& rec) {
    rec_ = rec;
    fill();
}

void Tfdptxn::refresh() {
    Core* c = core();
    if (!c) return;
    // A master has no transaction row, so refresh reads the repeater again and rebuilds the record
    // with txn_from_rptr. Anything else is read again by id.
    if (rec_.kind == TxnKind::Master) {
        TRptr m;
        if (!read_rptr(*c, rec_.masterid, m)) {
            report_not_found(QStringLiteral("Repeater master"), rec_.masterid);
            return;
        }
        show_record_details(txn_from_rptr(*c, m));
    } else {
        show_txn_details(rec_.id);
    }
}

void Tfdptxn::fill() {
    Core* c = core();
    if (!c) return;
    const TTxn& t = rec_;
    const bool master = t.kind == TxnKind::Master;
    setWindowTitle(master ? QStringLiteral("Repeater Master details") : QStringLiteral("Transaction details"));

    // For an instance, shows "txn / master-instance". For example, id 42 of master 7, instance 3,
    // shows "42 / 7-3".
    if (t.masterid > 0) {
        IdLbl->setText(QStringLiteral("Txn / Instance id "));
        IdVal->setText(QString::number(t.id) + QStringLiteral(" / ") + QString::number(t.masterid) + QLatin1Char('-') +
                       QString::number(t.instance));
    } else {
        IdLbl->setText(QStringLiteral("Txn id "));
        IdVal->setText(QString::number(t.id));
    }
    BatchVal->setText(QString::number(t.batchnum));
    ViewBatchBtn->setEnabled(t.batchnum > 0);
    // With id 0 both menus are disabled, as is their title entry in the menu bar.
    Edit1->setEnabled(t.id != 0);
    Edit1->menuAction()->setEnabled(t.id != 0);
    Repeat1->setEnabled(t.id != 0);
    Repeat1->menuAction()->setEnabled(t.id != 0);

    InstsBtn->setEnabled(t.masterid > 0);
    if (t.masterid > 0) {
        // A repeater carrying only the start date, frequency and step, passed to instance_date for
        // the date of instance gento.
        TRptr r;
        r.startdate = t.startdate;
        r.freq = t.freq;
        r.rptinc = t.rptinc;
        MasterLbl->setText(QStringLiteral("Master ") + QString::number(t.masterid));
        GenLbl->setText(QStringLiteral("Generated ") + QString::number(t.gento) + QStringLiteral("  ") +
                        format_date(instance_date(r, t.gento)));
        RemdrLbl->setText(QStringLiteral("Reminder ") + (t.rmdays == 0 ? QStringLiteral("none")
                                                                        : QString::number(t.rmdays) +
                                                                              QStringLiteral(" days before")));
    } else {
        MasterLbl->clear();
        GenLbl->clear();
        RemdrLbl->clear();
    }

    TypeVal->setText(txn_type_long_name(t.type));
    TxnDateVal->setText(format_date_dayname(t.txndate));
    PstgDateVal->setText(is_null_date(t.date2) ? QString() : format_date_dayname(t.date2));
    ActDateVal->setText(is_null_date(t.actualtxndate) ? QString() : format_date_dayname(t.actualtxndate));

    // The channel name is shown only when chnum is set; the reference always follows. The caption
    // is hidden when both are empty.
    const QString chan = (t.chnum != 0 ? t.chname : QString()) + t.ref;
    ChanVal->setText(chan);
    ChanLbl->setVisible(!chan.isEmpty());
    DescVal->setText(t.narrative);

    QString amt = format_amount(t.amt) + QStringLiteral("  ") + t.ccy;
    if (t.cancelled) amt += QStringLiteral("   cancelled");
    AmtVal->setText(amt);
    // Value, base currency and rate are shown only for P and R that are not a master.
    const bool valued = (t.type == QLatin1Char('P') || t.type == QLatin1Char('R')) && !master;
    ValueLbl->setVisible(valued);
    ValueVal->setVisible(valued);
    if (valued)
        ValueVal->setText(format_amount(t.val) + QStringLiteral("  ") + c->run.base_ccy + QStringLiteral(" @ ") +
                          rate_five_text(t.rate));

    static const char* const slot_names[3] = {"Account 1 = ", "Account 2 = ", "Account 3 = "};
    // The three slots show accid1, accid2 and accid4.
    const int ids[3] = {t.accid1, t.accid2, t.accid4};
    for (int i = 0; i < 3; ++i) {
        // Reset before each read, and again when a read fails, so no slot keeps the account of an
        // earlier record.
        accs_[i] = Tacc{};
        if (ids[i] != 0 && !read_acc(*c, ids[i], accs_[i])) accs_[i] = Tacc{};
        const Tacc& a = accs_[i];
        AccName[i]->setText(a.name);
        AccName[i]->setToolTip(QStringLiteral("Account #") + QString::number(ids[i]));
        QString dir = direction(t.type, i);
        AccType[i]->setText(QLatin1String(slot_names[i]) + acc_type_name(a.type2, true) + QLatin1Char(' ') + dir);
        const bool named = !a.name.isEmpty();
        AccType[i]->setVisible(named);
        PstgsBtn[i]->setVisible(named);
        // Every mark is hidden here; check_postings shows those whose posting is missing.
        Mark[i]->setVisible(false);
    }
    // Clears the status panel and returns it to the window's palette without fill, undoing a
    // missing-posting highlight.
    StatusPanel->clear();
    StatusPanel->setPalette(palette());
    StatusPanel->setAutoFillBackground(false);

    // The repeat box and its Edit button apply only to masters and instances.
    RptEditBtn->setEnabled(t.kind != TxnKind::Plain);
    RptBox->setVisible(t.kind != TxnKind::Plain);
    if (t.kind != TxnKind::Plain) {
        RptBox->setTitle(t.rptactive ? QStringLiteral("Repeat - Active ") : QStringLiteral("Repeat - Inactive "));
        StepLbl->setText(repeat_step_text(t.freq, t.rptinc));
        StartLbl->setText(QStringLiteral("Start date ") + format_date(t.startdate));
        EndLbl->setText(QStringLiteral("End date ") + format_date(t.enddate));
        CountLbl->setText(QStringLiteral("End count ") + QString::number(t.rptct));
    }
    // Deactivate shows only for an active repeat.
    DeactivateBtn->setVisible(t.kind != TxnKind::Plain && t.rptactive);

    QString stamp;
    // createtime is read as hhmmss. For example, 93005 becomes 9:30:05. The edit stamp is added
    // only to an input stamp.
    if (t.createdate > 0) {
        stamp = QStringLiteral("Input: ") + format_date_int(t.createdate) + QLatin1Char(' ') +
                format_time_hms(Time{quint16(t.createtime / 10000), quint16(t.createtime / 100 % 100),
                                     quint16(t.createtime % 100)});
        if (!is_null_date(t.editts.date)) stamp += QStringLiteral("  Edited: ") + stamp_set_text(t.editts);
    }
    StampLbl->setText(stamp);
    // The button's visibility follows createts, while InpDateBtnClick uses createdate.
    InpDateBtn->setVisible(!is_null_date(t.createts.date));

    // Runs after rec_ is set, so the menu's actions reflect the record now shown.
    Txn->update();
    // Unstraddle is enabled only when the record has a posting date and it differs from the
    // transaction date.
    Unstraddle1->setEnabled(!is_null_date(t.date2) && t.date2 != t.txndate);

    if (!isVisible()) show_near_pointer(this);
    raise();
    activateWindow();
    // FCore, when present, is told that this window was shown.
    if (FCore) FCore->simclick_after_show(this);
    // Masters are not checked for postings.
    if (!master) check_postings();
}

// For each filled slot, looks for the posting of this transaction on that account. Each missing
// posting sets the same status text, tints the panel, and shows that slot's mark.
void Tfdptxn::check_postings() {
    Core* c = core();
    const int ids[3] = {rec_.accid1, rec_.accid2, rec_.accid4};
    for (int i = 0; i < 3; ++i) {
        if (ids[i] == 0) continue;
        TPstg p;
        if (read_pstg(*c, rec_.id, ids[i], p)) continue;
        StatusPanel->setText(QStringLiteral(" !! - Posting not found"));
        QPalette pal = StatusPanel->palette();
        pal.setColor(QPalette::Window, rgb_colour(kAqua));
        StatusPanel->setPalette(pal);
        StatusPanel->setAutoFillBackground(true);
        Mark[i]->setVisible(true);
    }
}

// A false result does nothing. A true one commits and then shows the record again.
void Tfdptxn::done(bool changed) {
    if (!changed) return;
    if (Core* c = core()) commit_work(*c);
    refresh();
}

// ---- the actions on the transaction

void Tfdptxn::txn_changed(const TxnChange& c) {
    // A full edit is shown again only if it was saved; that form commits for itself. A new
    // transaction made from this one is shown in its place, a delete closes the dialog, and any
    // other change refreshes.
    switch (c.action) {
    case TxnAction::EditFull:
        // the form committed what it saved
        if (c.saved) show_txn_details(c.txnid);
        return;
    case TxnAction::NewFrom: show_txn_details(c.txnid); return;
    case TxnAction::Delete: close(); return;
    default: refresh(); return;
    }
}

// ---- Edit menu

void Tfdptxn::UnstraddleClick() {
    Core* c = core();
    if (!c || rec_.id == 0) return;
    QString q = QStringLiteral("Unstraddle transaction ?");
    // The note about the split is added only for a transaction that is not cancelled.
    if (!rec_.cancelled) q += QStringLiteral("\r") + QStringLiteral("(the txn will be split into two, one for each date)");
    if (!ask_yes(q)) return;
    done(unstraddle_txn(*c, rec_.id));
}

void Tfdptxn::RepeatClick(QChar freq) {
    Core* c = core();
    if (!c || rec_.id == 0) return;
    // An instance asks once more first. A blank or 'X' frequency means its master was not found,
    // so a new master will be started.
    if (rec_.masterid > 0) {
        const QString q = (rec_.freq == QLatin1Char(' ') || rec_.freq == QLatin1Char('X'))
                              ? QStringLiteral("Missing Repeater Master #") + QString::number(rec_.masterid) +
                                    QStringLiteral(" will not be reinstated, instead a new one will be started - OK?")
                              : QStringLiteral("Transaction is already an instance, OK to re-repeat?");
        if (!ask_yes(q)) return;
    }
    const QString which = freq == QLatin1Char('M') ? QStringLiteral("monthly") : QStringLiteral("yearly");
    if (!ask_yes(QStringLiteral("Make transaction a ") + which + QStringLiteral(" repeater ?"))) return;
    // Works on a copy, so rec_ is not changed. The id is kept to read the transaction again after
    // the commit.
    TTxn r = rec_;
    const int id = rec_.id;
    if (!make_rptr_from_txn(*c, r, freq)) return;
    commit_work(*c);
    show_txn_details(id);
}

// ---- main menu

void Tfdptxn::TemplatesClick() {
    if (Core* c = core()) show_templates_for(*c, rec_.id);
}

// ---- the repeat box

void Tfdptxn::RptEditBtnClick() {
    Core* c = core();
    // A plain transaction has no repeater to edit.
    if (!c || rec_.kind == TxnKind::Plain) return;
    TTxn m;
    // For an instance, its master is read and edited; when a master is shown, rec_ is edited
    // directly.
    if (rec_.kind == TxnKind::Instance) {
        TRptr r;
        if (!read_rptr(*c, rec_.masterid, r)) {
            report_not_found(QStringLiteral("Repeater master"), rec_.masterid);
            return;
        }
        m = txn_from_rptr(*c, r);
    } else {
        m = rec_;
    }
    const MainHooks& h = main_hooks();
    if (!h.edit_txn_record) {
        not_supported(QStringLiteral("Edit repeater master"));
        return;
    }
    // A cancelled or failed edit commits nothing and leaves the view as it was.
    if (!h.edit_txn_record(m)) return;
    commit_work(*c);
    refresh();
    // Marks the balances as needing a rebalance after the commit and refresh.
    set_rebalance_needed(*c, true);
}

void Tfdptxn::MoreBtnClick() {
    // Commits only when instances were generated. The view is not refreshed.
    if (Core* c = core(); c && rec_.masterid > 0 && gen_more_insts(*c, rec_.masterid)) commit_work(*c);
}

void Tfdptxn::DeactivateBtnClick() {
    // The commit and refresh happen only if deactivation succeeded.
    if (Core* c = core(); c && rec_.masterid > 0) done(deactivate_rptr(*c, rec_.masterid));
}

void Tfdptxn::InstsBtnClick() {
    if (Core* c = core(); c && rec_.masterid > 0) search_master_insts(*c, rec_.masterid, rec_.id);
}

void Tfdptxn::InpDateBtnClick() {
    if (Core* c = core(); c && rec_.createdate > 0) search_input_day(*c, int_to_date(rec_.createdate));
}

void Tfdptxn::PstgsBtnClick(int slot) {
    Core* c = core();
    if (!c) return;
    const Tacc& a = accs_[slot];
    // A slot with no account does nothing.
    if (a.name.isEmpty()) return;
    // categories and pots are kept in the base currency, whatever the transaction's
    c->run.bals_ccy = (a.type2 == 3 || a.type2 == 6) ? c->run.base_ccy : rec_.ccy;
    // The postings view opens at this transaction, on the currency set just above.
    call_hook(main_hooks().open_postings_at, QStringLiteral("View account postings"), a.id, rec_.id);
}

void Tfdptxn::AccNameClick(int slot) {
    // Acts only for a slot that holds an account.
    if (accs_[slot].id != 0) call_hook(main_hooks().acc_details, QStringLiteral("Account details"), accs_[slot].id);
}

void Tfdptxn::ChanValClick() {
    if (Core* c = core(); c && rec_.chnum != 0) view_channel(*c, rec_.chnum);
}

// ---- the program's window

Tfdptxn* dptxn_window(Core& core) {
    // Makes the dialog on first use. Each call attaches the given core.
    if (!Fdptxn) new Tfdptxn;
    Fdptxn->attach_core(&core);
    return Fdptxn;
}

// Fills and raises the dialog. Returns false when no core is available or the id is not found.
bool show_txn_details(Core& core, int id) { return dptxn_window(core)->show_txn_details(id); }

void show_record_details(Core& core, const TTxn& rec) { dptxn_window(core)->show_record_details(rec); }

}  // namespace mintor::forms
