// The main form's home view (see home_view.h).
#include "forms/main/home_view.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/db/connection.h"
#include "core/db/ledger_events.h"
#include "core/db/not_found.h"
#include "core/db/sql.h"
#include "core/store/repeaters_store.h"
#include "core/store/rptr_record.h"
#include "core/store/txntypes.h"
#include "forms/common/run_hook.h"
#include "forms/main/mainhooks.h"
#include "qwellib/amounts.h"
#include "qwellib/dialogs.h"

namespace mintor::forms {

using namespace qwel;

namespace {

// What a row stands for.
constexpr int kRoleKind = Qt::UserRole;      // 0 group, 1 account; or the DueKind of a due row
// For due rows this is an index into figures_.due, so it holds only until the next refresh
// replaces figures_; open_due_row checks its range.
constexpr int kRoleId = Qt::UserRole + 1;    // the account; or the due item's index
const QColor kNegative(190, 0, 0);

// Builds a flat single-select tree whose first column stretches and whose other columns fit their
// contents; AccountsTree turns the root decoration back on.
QTreeWidget* tree(QWidget* parent, const char* name, const QStringList& headers) {
    auto* t = new QTreeWidget(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setHeaderLabels(headers);
    t->setRootIsDecorated(false);
    t->setUniformRowHeights(true);
    t->setAllColumnsShowFocus(true);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->header()->setStretchLastSection(false);
    t->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < headers.size(); ++c) t->header()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    return t;
}

// Zero and positive amounts keep the default colour; only negative ones turn red.
void set_amount(QTreeWidgetItem* item, int col, qint64 amt, const QFont& font) {
    item->setText(col, format_amount(amt));
    item->setTextAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
    item->setFont(col, font);
    if (amt < 0) item->setForeground(col, kNegative);
}

QLabel* heading(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// The words of a due item: its description, or what it is.
QString due_text(const DueItem& d) {
    // The fallback order is the description, then the counterparty, then the long name of the type
    // unless the type is a space; all missing gives an empty string.
    QString what = d.text;
    if (what.isEmpty()) what = d.counterparty;
    if (what.isEmpty() && d.type != QLatin1Char(' ')) what = txn_type_long_name(d.type);
    return what;
}

}  // namespace

THomeView::THomeView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("HomeView"));
    // The holdings column takes three parts of the width and the due column two.
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);

    auto* left = new QVBoxLayout;
    HoldingsLbl = heading(this, "HoldingsLbl", QStringLiteral("Accounts today"));
    StaleLbl = new QLabel(this);
    StaleLbl->setObjectName(QStringLiteral("StaleLbl"));
    StaleLbl->setText(QStringLiteral("As at the last rebalance: Rebalance needed"));
    StaleLbl->setStyleSheet(QStringLiteral("color: rgb(190,0,0)"));
    // Stays hidden until show_holdings sets it from figures_.stale.
    StaleLbl->hide();
    auto* top = new QHBoxLayout;
    top->addWidget(HoldingsLbl);
    top->addStretch(1);
    top->addWidget(StaleLbl);
    left->addLayout(top);
    AccountsTree = tree(this, "AccountsTree", {QStringLiteral("Account"), QStringLiteral("Balance"),
                                                QStringLiteral("Ccy"), QStringLiteral("Value")});
    AccountsTree->setRootIsDecorated(true);
    AccountsTree->setToolTip(QStringLiteral("Enter or double click: the account's statement, standing on today"));
    left->addWidget(AccountsTree, 1);
    NetWorthLbl = new QLabel(this);
    NetWorthLbl->setObjectName(QStringLiteral("NetWorthLbl"));
    NetWorthLbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont big = NetWorthLbl->font();
    big.setBold(true);
    NetWorthLbl->setFont(big);
    left->addWidget(NetWorthLbl);
    h->addLayout(left, 3);

    auto* right = new QVBoxLayout;
    DueLbl = heading(this, "DueLbl", QStringLiteral("Due in the next 14 days"));
    right->addWidget(DueLbl);
    DueTree = tree(this, "DueTree", {QStringLiteral("Due"), QStringLiteral("Date"), QStringLiteral("Account"),
                                      QStringLiteral("Amount")});
    DueTree->setToolTip(QStringLiteral("Enter or double click: the transaction, repeater or reminder"));
    right->addWidget(DueTree, 1);
    h->addLayout(right, 2);

    connect(AccountsTree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* i) { open_account_row(i); });
    connect(DueTree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* i) { open_due_row(i); });
    // Lets Enter and Return open the current row through eventFilter.
    AccountsTree->installEventFilter(this);
    DueTree->installEventFilter(this);
}

void THomeView::attach_core(Core* core) {
    // Drops the old core's signals only when the core changes; UniqueConnection keeps a repeated
    // attach of the same core from connecting twice.
    if (core_ && core_ != core) disconnect(&core_->events(), nullptr, this, nullptr);
    core_ = core;
    // live: read again after every completed change to the ledger
    if (core_) {
        connect(&core_->events(), &LedgerEvents::ledger_changed, this, &THomeView::refresh, Qt::UniqueConnection);
        connect(&core_->events(), &LedgerEvents::ledger_closed, this, &THomeView::refresh, Qt::UniqueConnection);
    }
    refresh();
}

void THomeView::clear_figures() {
    // Emptying figures_ makes open_due_row's range check refuse any row left over from before.
    figures_ = HomeFigures{};
    AccountsTree->clear();
    DueTree->clear();
    NetWorthLbl->clear();
    StaleLbl->hide();
}

void THomeView::refresh() {
    // Without a core, an open database or a base currency there is nothing to read, so the view is
    // emptied.
    if (!core_ || !database_open(*core_) || core_->run.base_ccy.isEmpty()) {
        clear_figures();
        return;
    }
    try {
        // If read_home_figures throws, figures_ is not assigned here and clear_figures empties it
        // before the report.
        figures_ = read_home_figures(*core_, today());
    } catch (const DbError& e) {
        clear_figures();
        show_msg(e.report());
        return;
    }
    show_holdings();
    show_due();
}

void THomeView::show_holdings() {
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    QFont fixed_bold = fixed;
    fixed_bold.setBold(true);
    // keep the row the user stands on
    int at_kind = -1, at_id = 0;
    if (QTreeWidgetItem* cur = AccountsTree->currentItem()) {
        at_kind = cur->data(0, kRoleKind).toInt();
        at_id = cur->data(0, kRoleId).toInt();
    }
    AccountsTree->clear();
    // The fourth column's header carries the base currency, so a base of EUR reads "Value EUR".
    AccountsTree->headerItem()->setText(3, QStringLiteral("Value ") + figures_.base_ccy);
    QTreeWidgetItem* restore = nullptr;
    for (const HomeGroup& g : figures_.groups) {
        auto* gi = new QTreeWidgetItem(AccountsTree);
        gi->setText(0, g.caption);
        QFont bold = gi->font(0);
        bold.setBold(true);
        gi->setFont(0, bold);
        // Group rows carry kind 0 with the group's id, and account rows kind 1 with the account's
        // id.
        gi->setData(0, kRoleKind, 0);
        gi->setData(0, kRoleId, g.id);
        set_amount(gi, 3, g.base_total, fixed_bold);
        for (const HomeAccount& a : g.accounts) {
            auto* ai = new QTreeWidgetItem(gi);
            ai->setText(0, a.closed ? a.name + QStringLiteral(" (closed)") : a.name);
            ai->setData(0, kRoleKind, 1);
            ai->setData(0, kRoleId, a.id);
            set_amount(ai, 1, a.balance, fixed);
            ai->setText(2, a.ccy);
            if (a.base) set_amount(ai, 3, *a.base, fixed);
            else ai->setText(3, QStringLiteral("no rate"));
            ai->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
            if (at_kind == 1 && at_id == a.id) restore = ai;
        }
        // at_kind is either 0 or 1, so only one of the two matches can set restore.
        if (at_kind == 0 && at_id == g.id && !restore) restore = gi;
    }
    AccountsTree->expandAll();
    // With nothing to restore, the first account of the first group is selected; with no groups,
    // or an empty first group, nothing is.
    if (restore) AccountsTree->setCurrentItem(restore);
    else if (AccountsTree->topLevelItemCount() > 0 && AccountsTree->topLevelItem(0)->childCount() > 0)
        AccountsTree->setCurrentItem(AccountsTree->topLevelItem(0)->child(0));

    QString worth = QStringLiteral("Net worth  ") + format_amount(figures_.net_worth) + QStringLiteral(" ") +
                    figures_.base_ccy;
    // Currencies without a rate are listed after the total, as "(without USD, JPY: no rate)".
    if (!figures_.missing_rates.isEmpty())
        worth += QStringLiteral("  (without ") + figures_.missing_rates.join(QStringLiteral(", ")) +
                 QStringLiteral(": no rate)");
    NetWorthLbl->setText(worth);
    // Red when the net worth is negative; otherwise the style sheet is cleared, so an earlier red
    // does not stay.
    NetWorthLbl->setStyleSheet(figures_.net_worth < 0 ? QStringLiteral("color: rgb(190,0,0)") : QString());
    StaleLbl->setVisible(figures_.stale);
}

void THomeView::show_due() {
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    DueTree->clear();
    DueLbl->setText(QStringLiteral("Due in the next 14 days (to ") + format_date(figures_.due_until) + QStringLiteral(")"));
    for (size_t i = 0; i < figures_.due.size(); ++i) {
        const DueItem& d = figures_.due[i];
        auto* item = new QTreeWidgetItem(DueTree);
        QString what = due_text(d);
        // Reminder items get a prefix; other items with a reminder get a suffix instead.
        if (d.kind == DueKind::Reminder) what = QStringLiteral("Reminder: ") + what;
        else if (d.reminded) what += QStringLiteral(" (reminder)");
        item->setText(0, what);
        item->setText(1, format_date(d.date));
        item->setFont(1, fixed);
        item->setText(2, d.account);
        item->setData(0, kRoleKind, int(d.kind));
        // Row i stores i, so open_due_row reads figures_.due[i] back.
        item->setData(0, kRoleId, int(i));
        // A zero amount leaves the amount column blank.
        if (d.amt != 0) {
            // as it moves the account: a payment out, a receipt in
            const qint64 signed_amt = d.type == QLatin1Char('P') ? -d.amt : d.amt;
            set_amount(item, 3, signed_amt, fixed);
            // Amounts in a currency other than the base get the currency code after them.
            if (d.ccy != figures_.base_ccy) item->setText(3, item->text(3) + QStringLiteral(" ") + d.ccy);
        }
        // Only scheduled rows get a tooltip, naming the repeater and the instance number.
        item->setToolTip(0, d.kind == DueKind::Scheduled ? QStringLiteral("Repeater #") + QString::number(d.master_id) +
                                                                QStringLiteral(", instance ") + QString::number(d.instance) +
                                                                QStringLiteral(" (not generated yet)")
                                                          : QString());
    }
    if (DueTree->topLevelItemCount() > 0) DueTree->setCurrentItem(DueTree->topLevelItem(0));
}

void THomeView::open_account_row(QTreeWidgetItem* item) {
    // Only account rows open a statement; group rows do nothing.
    if (!item || item->data(0, kRoleKind).toInt() != 1) return;
    call_hook(main_hooks().open_statement_at, QStringLiteral("Postings"), item->data(0, kRoleId).toInt(), today());
}

void THomeView::open_due_row(QTreeWidgetItem* item) {
    if (!item || !core_) return;
    const int i = item->data(0, kRoleId).toInt();
    // Guards against a row whose index no longer fits the figures read since.
    if (i < 0 || size_t(i) >= figures_.due.size()) return;
    const DueItem& d = figures_.due[size_t(i)];
    MainHooks& h = main_hooks();
    // A scheduled instance has no transaction yet, so its details are built from the repeater
    // master.
    if (d.kind == DueKind::Scheduled) {
        // the repeater the instance will come from
        TRptr m;
        try {
            // A master that cannot be read is reported as not found, and nothing opens.
            if (!read_rptr(*core_, d.master_id, m)) {
                report_not_found(QStringLiteral("Repeater master"), d.master_id);
                return;
            }
        } catch (const DbError& e) {
            show_msg(e.report());
            return;
        }
        call_hook(h.show_record_details, QStringLiteral("Transaction details"), txn_from_rptr(*core_, m));
        return;
    }
    // Any other row with a transaction id opens that transaction; a row without one opens the
    // reminders list.
    if (d.txnid > 0) {
        call_hook(h.show_txn_details, QStringLiteral("Transaction details"), d.txnid);
        return;
    }
    call_hook(h.reminders, QStringLiteral("Reminders"));
}

bool THomeView::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Both keys are consumed here, so the tree does not handle them as well.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (o == AccountsTree) open_account_row(AccountsTree->currentItem());
            else if (o == DueTree) open_due_row(DueTree->currentItem());
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

}  // namespace mintor::forms
