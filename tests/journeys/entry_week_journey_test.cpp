// Entry that keeps going, through the real program: a card payment made from the main form
// with the keyboard alone (keys counted, one window), and a week of a household's entries
// made through "Add and new", the home view read after each day against the ledger.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include "core/db/flow_options.h"
#include "core/db/sql.h"
#include "core/db/transactions.h"
#include "core/posting/txn_write.h"
#include "core/store/acctypes.h"
#include "core/store/channels.h"
#include "core/store/txnrows.h"
#include "forms/main/ctrl.h"
#include "forms/main/home_view.h"
#include "forms/main/mainhooks.h"
#include "forms/posting/acc_box.h"
#include "forms/posting/txnip3.h"
#include "qwellib/amounts.h"
#include "qwellib/dates.h"
#include "support/ledger_invariants.h"
#include "tests/journeys/journey_fixture.h"
#include "tests/journeys/starter_accounts_step.h"

using namespace mintor;
using namespace mintor::forms;

namespace journeys {
namespace {

// Counts the top-level windows that open while it lives (not menus, drop-downs or notices).
class WindowsOpened : public QObject {
public:
    WindowsOpened() { qApp->installEventFilter(this); }
    ~WindowsOpened() override { qApp->removeEventFilter(this); }
    QStringList names;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            const Qt::WindowType t = w->windowType();
            if (w->isWindow() && t != Qt::Popup && t != Qt::ToolTip && t != Qt::Tool) names << w->objectName();
        }
        return false;
    }
};

class EntryJourney : public Journey {
protected:
    void SetUp() override {
        Journey::SetUp();
        enter_currency("GBP", "Pound sterling");
        a = make_starter_accounts(main_form(), books(), host);
        ASSERT_GT(a.tesco, 0);
        TChannel card;
        init_channel(card);
        card.accid = a.current;
        card.chname = "Debit card";
        card.chtype = 'P';
        ASSERT_TRUE(write_channel(books(), card));
        commit_work(books());
        debit_card = card.chnum;
        // a ledger the first start made: no details window after each Add
        if (details_after_add()) trigger(main_form(), "DetailsAfterAdd1");
        ASSERT_FALSE(details_after_add());
        host.clear();
    }

    // The widget a key goes to: the drop-down that is open, else the focus of the window in
    // front (the modal dialog, else the main form).
    QWidget* focus() const {
        if (QWidget* p = QApplication::activePopupWidget()) return p;
        QWidget* win = QApplication::activeModalWidget();
        if (!win) win = main_form();
        return win->focusWidget();
    }
    // A key as a person presses it, counted.
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* to = focus();
        ASSERT_NE(to, nullptr);
        QTest::keyClick(to, Qt::Key(k), mods);
        ++keys;
    }
    void type(const QString& text) {
        for (QChar c : text) {
            QWidget* to = focus();
            ASSERT_NE(to, nullptr);
            QTest::keyClicks(to, QString(c));
            ++keys;
        }
    }

    // An external account's balance today from its postings, as the home view must show it.
    qint64 balance_today(int id) {
        return sql_int(QStringLiteral("select a.bfdbal + coalesce((select sum(p.amt) from pstg p where p.objid = a.id "
                                      "and p.ccy = a.ccy and p.pstgdate <= %2 and p.txntype in ('P','R','C','F')), 0) "
                                      "from account a where a.id = %1")
                           .arg(id)
                           .arg(qwel::date_to_int(qwel::today())));
    }
    qint64 sql_int(const QString& sql) { return query_int64(books(), sql); }
    // The text the home view shows in a column of an account's row.
    QString home_cell(const QString& account, int col) {
        QTreeWidget* t = main_form()->HomeView->AccountsTree;
        for (int g = 0; g < t->topLevelItemCount(); ++g)
            for (int i = 0; i < t->topLevelItem(g)->childCount(); ++i)
                if (t->topLevelItem(g)->child(i)->text(0) == account) return t->topLevelItem(g)->child(i)->text(col);
        return QStringLiteral("(not shown)");
    }

    StarterAccounts a;
    int debit_card = 0;
    int keys = 0;
};

TEST_F(EntryJourney, ACardPaymentFromTheMainFormInTwelveKeysAndOneWindow) {
    // the shop is known with its one category; the last entry was a card payment elsewhere
    payment(a.current, a.tesco, a.groceries, 3150, qwel::days_before(qwel::today(), 9), "Weekly shop");
    on_next_modal([&](QWidget* w) {
        auto* f = qobject_cast<TFtxnip3*>(w);
        ASSERT_NE(f, nullptr);
        f->PaymentRB->setChecked(true);
        f->ActualCB->setChecked(true);
        f->ActualEd->setText(qwel::format_date(qwel::today()));
        f->AmountEd->setText("2.80");
        f->ExtAccBox->Ed->setText("Current");
        QTest::keyClick(f->ExtAccBox->Ed, Qt::Key_Return);
        f->ExtChCombo->setCurrentIndex(f->ExtChCombo->findData(debit_card));
        emit f->ExtChCombo->activated(f->ExtChCombo->currentIndex());
        f->CptyBox->Ed->setText("Acme");
        QTest::keyClick(f->CptyBox->Ed, Qt::Key_Return);
        f->IntAccBox->Ed->setText("Eating out");
        QTest::keyClick(f->IntAccBox->Ed, Qt::Key_Return);
        f->DescEd->setText("Coffee");
        f->AddBtn->click();
    });
    trigger(main_form(), "New1");
    const int before = main_hooks().last_txn_id;
    ASSERT_GT(before, 0);
    host.clear();

    // now by the keyboard alone, from the main form
    main_form()->activateWindow();
    main_form()->HomeView->AccountsTree->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main_form()));
    WindowsOpened opened;
    on_next_modal([&](QWidget* w) {
        auto* f = qobject_cast<TFtxnip3*>(w);
        ASSERT_NE(f, nullptr);
        // keys go to the window in front, as a person's do: wait until it is
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        EXPECT_EQ(focus(), f->AmountEd);
        type("4.20");
        key(Qt::Key_Tab);  // the external account: the last entry's, kept
        EXPECT_EQ(focus(), f->ExtAccBox->Ed);
        key(Qt::Key_Tab);  // its channel: the last entry's, kept
        EXPECT_EQ(focus(), f->ExtChCombo);
        key(Qt::Key_Tab);  // the counterparty
        EXPECT_EQ(focus(), f->CptyBox->Ed);
        type("te");
        key(Qt::Key_Return);  // takes Tesco, and with it its category; on to the category
        EXPECT_EQ(f->CptyBox->id(), a.tesco);
        EXPECT_EQ(f->IntAccBox->id(), a.groceries);
        EXPECT_EQ(focus(), f->IntAccBox->Ed);
        key(Qt::Key_Return);  // saves
        EXPECT_FALSE(f->isVisible()) << host.messages().join(" | ").toStdString();
        if (f->isVisible()) f->CancelBtn->click();
    });
    key(Qt::Key_Insert);  // Transactions > New

    EXPECT_LE(keys, 12);
    EXPECT_EQ(keys, 12) << "Insert, 4 . 2 0, Tab x3, t e, Enter, Enter";
    EXPECT_EQ(opened.names, QStringList{"Ftxnip3"}) << "one window";
    EXPECT_TRUE(host.messages().isEmpty()) << host.messages().join(" | ").toStdString();
    const int id = main_hooks().last_txn_id;
    ASSERT_NE(id, before);
    TTxn t;
    ASSERT_TRUE(read_txn(books(), id, t));
    EXPECT_EQ(t.type, QChar('P'));
    EXPECT_EQ(t.amt, 420);
    EXPECT_EQ(t.accid1, a.current);
    EXPECT_EQ(t.chnum, debit_card);
    EXPECT_EQ(t.accid2, a.tesco);
    EXPECT_EQ(t.accid4, a.groceries);
    EXPECT_EQ(t.narrative, "Weekly shop") << "the shop's last description, not the coffee's";
    EXPECT_EQ(qwel::date_to_int(t.txndate), qwel::date_to_int(qwel::today()));
    EXPECT_TRUE(testing_support::ledger_invariants_hold(books()));
}

TEST_F(EntryJourney, AWeekOfEntriesWithAddAndNewAndTheHomeViewAfterEachDay) {
    const int savings = account(kTypeExternal, "Savings account");
    const int salary = account(kTypeCategory, "Salary");
    const int cafe = account(kTypeCounterparty, "Cafe Nero");
    // the rent falls due in ten days, from a repeater not generated yet
    const int landlord = account(kTypeCounterparty, "Landlord");
    const int rent = account(kTypeCategory, "Rent");
    TTxn master;
    init_txn(books(), master);
    master.kind = TxnKind::Master;
    master.type = 'P';
    master.ccy = "GBP";
    master.amt = 85000;
    master.narrative = "Rent";
    master.accid1 = a.current;
    master.accid2 = landlord;
    master.accid4 = rent;
    master.freq = 'M';
    master.rptinc = 1;
    master.rptactive = true;
    master.startdate = qwel::today();
    for (int i = 0; i < 10; ++i) master.startdate = qwel::next_day(master.startdate);
    master.txndate = master.actualtxndate = master.startdate;
    ASSERT_TRUE(write_txn(books(), master));
    commit_work(books());
    host.clear();

    struct Entry {
        QRadioButton* TFtxnip3::*type;
        const char* amount;
        const char* from;
        const char* cpty;  // empty for a transfer
        const char* to;
        const char* description;
    };
    using F = TFtxnip3;
    const std::vector<std::vector<Entry>> week{
        {{&F::ReceiptRB, "2,100.00", "Current", "Acme", "Salary", "Salary"},
         {&F::PaymentRB, "45.60", "Current", "Tesco", "Groceries", "Weekly shop"}},
        {{&F::PaymentRB, "3.20", "Current", "Cafe", "Eating out", "Coffee"},
         {&F::PaymentRB, "12.99", "Visa", "Tesco", "Groceries", "Top-up shop"}},
        {{&F::PaymentRB, "2.90", "Current", "Cafe", "Eating out", "Coffee"}},
        {{&F::TransferRB, "300.00", "Current", "", "Savings", "To savings"},
         {&F::TransferRB, "50.00", "Current", "", "Visa", "Card repayment"}},
        {{&F::PaymentRB, "61.15", "Current", "Tesco", "Groceries", "Big shop"},
         {&F::PaymentRB, "3.20", "Current", "Cafe", "Eating out", "Coffee"},
         {&F::PaymentRB, "8.40", "Visa", "Cafe", "Eating out", "Lunch"}},
        {{&F::PaymentRB, "19.99", "Visa", "Tesco", "Groceries", "Shop"}},
        {{&F::PaymentRB, "4.10", "Current", "Cafe", "Eating out", "Cake"}},
    };
    auto type_acc = [](AccBox* box, const QString& text) {
        if (box->id() > 0 && box->account_name().startsWith(text, Qt::CaseInsensitive)) return;
        box->Ed->setText(text);
        QTest::keyClick(box->Ed, Qt::Key_Return);
    };
    int entries = 0;
    for (size_t d = 0; d < week.size(); ++d) {
        SCOPED_TRACE(d);
        const qwel::Date day = qwel::days_before(qwel::today(), int(week.size() - 1 - d));
        const qint64 txns_before = sql_int("select count(*) from txn");
        on_next_modal([&, d](QWidget* w) {
            auto* f = qobject_cast<TFtxnip3*>(w);
            ASSERT_NE(f, nullptr);
            f->ActualCB->setChecked(true);
            f->ActualEd->setText(qwel::format_date(day));
            for (size_t i = 0; i < week[d].size(); ++i) {
                const Entry& e = week[d][i];
                (f->*e.type)->setChecked(true);
                if (i > 0) {
                    // the next entry keeps the date and the accounts, with no amount or description
                    EXPECT_EQ(f->ActualEd->text(), qwel::format_date(day));
                    EXPECT_TRUE(f->AmountEd->text().isEmpty());
                    EXPECT_TRUE(f->DescEd->text().isEmpty());
                    EXPECT_EQ(f->focusWidget(), f->AmountEd);
                }
                host.clear();
                QTest::keyClicks(f->AmountEd, QString::fromLatin1(e.amount));
                type_acc(f->ExtAccBox, QString::fromLatin1(e.from));
                if (*e.cpty) type_acc(f->CptyBox, QString::fromLatin1(e.cpty));
                type_acc(f->IntAccBox, QString::fromLatin1(e.to));
                f->DescEd->setFocus();
                f->DescEd->setText(QString::fromLatin1(e.description));
                const bool last = i + 1 == week[d].size();
                // Ctrl+Enter: Add and new; the day's last with Enter: Add
                QTest::keyClick(f->DescEd, Qt::Key_Return, last ? Qt::NoModifier : Qt::ControlModifier);
                if (!last) EXPECT_TRUE(f->isVisible()) << host.messages().join(" | ").toStdString();
                ++entries;
            }
            EXPECT_FALSE(f->isVisible()) << host.messages().join(" | ").toStdString() << " (focus on "
                                         << (f->focusWidget() ? f->focusWidget()->objectName().toStdString() : "none")
                                         << ")";
            if (f->isVisible()) f->CancelBtn->click();
        });
        trigger(main_form(), "New1");
        EXPECT_EQ(sql_int("select count(*) from txn"), txns_before + qint64(week[d].size()));

        // the home view that evening: pending figures are said, then current once rebalanced
        THomeView* home = main_form()->HomeView;
        if (books().run.rebal_needed) {
            EXPECT_TRUE(home->StaleLbl->isVisible());
            click(main_form(), "rebalbtn");
        }
        EXPECT_FALSE(books().run.rebal_needed) << host.messages().join(" | ").toStdString();
        EXPECT_FALSE(home->StaleLbl->isVisible());
        qint64 worth = 0;
        for (const auto& [name, id] : std::vector<std::pair<QString, int>>{
                 {"Current account", a.current}, {"Visa card", a.visa}, {"Savings account", savings}}) {
            EXPECT_EQ(home_cell(name, 1), qwel::format_amount(balance_today(id))) << name.toStdString();
            worth += balance_today(id);
        }
        EXPECT_EQ(home->NetWorthLbl->text(), "Net worth  " + qwel::format_amount(worth) + " GBP");
        // the rent still to come
        ASSERT_GE(home->DueTree->topLevelItemCount(), 1);
        EXPECT_EQ(home->DueTree->topLevelItem(0)->text(0), "Rent");
        EXPECT_EQ(home->DueTree->topLevelItem(0)->text(3), "-850.00");
    }
    EXPECT_EQ(entries, 12);
    EXPECT_EQ(balance_today(savings), 30000);
    EXPECT_EQ(sql_int("select count(*) from txn where narrative = 'Coffee' and accid2 = " + QString::number(cafe)), 3);
    EXPECT_EQ(sql_int("select count(*) from txn where accid4 = " + QString::number(salary)), 1);
    EXPECT_TRUE(testing_support::ledger_invariants_hold(books()));
}

}  // namespace
}  // namespace journeys
