// The menu walk: on a small ledger every item of the main form's menus and of the popup menu of
// every window they open is triggered. Modal dialogs are closed as they appear, questions are
// answered "no", windows an item opened are walked in turn and then closed. The walk fails on
// any "not currently supported" and on any "Program error".
#include <QAbstractItemView>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QContextMenuEvent>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <iostream>
#include <map>
#include <set>

#include "core/db/transactions.h"
#include "core/maintenance/templates.h"
#include "core/repeaters/repeaters.h"
#include "core/store/acctypes.h"
#include "core/store/repeaters_store.h"
#include "core/store/accounts.h"
#include "forms/accounts/channels.h"
#include "forms/main/ctrl.h"
#include "forms/main/mainhooks.h"
#include "forms/posting/acc_box.h"
#include "forms/posting/txnip3.h"
#include "tests/journeys/journey_fixture.h"

using namespace mintor;

namespace journeys {
namespace {

// Items left out of the walk, because they end the program or switch, close, archive or make a
// ledger: walking them would take the walk's own ledger away.
bool ends_the_ledger(const QString& name) {
    static const std::set<QString> names = {
        "Exitprogram1",  // ends the program
        "Browse1",       // opens another ledger
        "Archive1",      // archives the ledger and starts its repair
    };
    return names.count(name) > 0 || name.startsWith("dbfn");  // the recent ledgers: switch to one
}

// Closes whatever modal window or popup menu appears, for as long as it lives.
class ModalCloser {
public:
    ModalCloser() {
        timer_.setInterval(30);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (QWidget* p = QApplication::activePopupWidget()) p->close();
            if (QWidget* m = QApplication::activeModalWidget()) {
                closed.push_back(m->objectName());
                if (auto* d = qobject_cast<QDialog*>(m))
                    d->reject();
                else
                    m->close();
            }
        });
        timer_.start();
    }
    QStringList closed;  // the modal windows closed, by object name

private:
    QTimer timer_;
};

class MenuWalk : public Journey {
protected:
    void small_ledger() {
        enter_currency("GBP", "Pound sterling");
        enter_currency("EUR", "Euro");
        enter_rate("EUR", qwel::days_before(qwel::today(), 30), "1.15");
        const int current = account(kTypeExternal, "Current account");
        current_ = current;
        const int savings = account(kTypeExternal, "Savings account");
        const int food = account(kTypeCategory, "Groceries");
        const int rent = account(kTypeCategory, "Rent");
        const int pay = account(kTypeCategory, "Salary");
        const int holiday = account(kTypePot, "Holiday fund");
        const int shop = account(kTypeCounterparty, "Supermarket");
        shop_ = shop;
        const int landlord = account(kTypeCounterparty, "Parkside Lettings");
        const int employer = account(kTypeCounterparty, "Employer");
        const qwel::Date t = qwel::today();
        receipt(current, employer, pay, 250000, qwel::days_before(t, 20), "Salary");
        const int bill = payment(current, shop, food, 8734, qwel::days_before(t, 12), "Weekly shop");
        // one bill through the input form, which also keeps the supermarket's categories
        on_next_modal([&](QWidget* w) {
            auto* f = qobject_cast<forms::TFtxnip3*>(w);
            ASSERT_NE(f, nullptr);
            f->PaymentRB->setChecked(true);
            f->ActualCB->setChecked(true);
            f->ActualEd->setText(qwel::format_date(qwel::days_before(t, 5)));
            f->PostingCB->setChecked(false);
            f->AmountEd->setText("61.20");
            for (auto [box, text] : {std::pair{f->ExtAccBox, "Current"}, std::pair{f->CptyBox, "Supermarket"},
                                     std::pair{f->IntAccBox, "Groceries"}}) {
                box->Ed->setText(QString::fromLatin1(text));
                QTest::keyClick(box->Ed, Qt::Key_Return);
            }
            f->DescEd->setText("Weekly shop");
            f->AddBtn->click();
            if (f->isVisible()) f->CancelBtn->click();
        });
        const int before = forms::main_hooks().last_txn_id;
        trigger(main_form(), "New1");
        ASSERT_NE(forms::main_hooks().last_txn_id, before) << host.messages().join(" | ").toStdString();
        payment(current, landlord, holiday, 20000, qwel::days_before(t, 4), "Holiday deposit");
        transfer(current, savings, 50000, qwel::days_before(t, 3), "To savings");
        TRptr m;
        m.freq = QLatin1Char('M');
        m.rptinc = 1;
        m.startdate = qwel::days_before(t, 40);
        m.type = QLatin1Char('P');
        m.amt = 115000;
        m.ccy = QStringLiteral("GBP");
        m.narrative = QStringLiteral("Rent");
        m.accid1 = current;
        m.accid2 = landlord;
        m.accid4 = rent;
        m.rptactive = true;
        m.rmdays = 7;
        ASSERT_TRUE(insert_rptr(books(), m));
        books().run.horizon = t;
        ASSERT_GT(gen_rptr_insts(books(), m), 0);
        host.answer_yes();
        host.answer(QStringLiteral("Weekly shop"));
        ASSERT_TRUE(make_template(books(), bill));
        commit_work(books());
        host.clear();
    }

    static bool is_window(QWidget* w) {
        return w->isWindow() && w->isVisible() && !qobject_cast<QMenu*>(w) && w->windowType() != Qt::ToolTip &&
               w->windowType() != Qt::Popup;
    }
    static std::set<QWidget*> open_windows() {
        std::set<QWidget*> s;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (is_window(w)) s.insert(w);
        return s;
    }
    // Every list of the window stands on its first row, so that row items have a row to act on,
    // and its pop-up menu is opened from the keyboard and closed again, as a person would before
    // choosing an item: the window sets which of its items are enabled.
    static void pop_up_menus(QWidget* w) {
        for (auto* v : w->findChildren<QAbstractItemView*>()) {
            if (!v->isVisible()) continue;
            if (v->model() && v->model()->rowCount() > 0 && !v->currentIndex().isValid())
                v->setCurrentIndex(v->model()->index(0, 0));
            QContextMenuEvent e(QContextMenuEvent::Keyboard, QPoint(4, 4), v->viewport()->mapToGlobal(QPoint(4, 4)));
            QApplication::sendEvent(v->viewport(), &e);
            while (QWidget* p = QApplication::activePopupWidget()) p->close();
        }
    }

    // Before an item is chosen, its menu is shown: the window enables what applies.
    static void prepare(QWidget* win, QAction* a) {
        pop_up_menus(win);
        for (QObject* o : a->associatedObjects())
            if (auto* m = qobject_cast<QMenu*>(o)) emit m->aboutToShow();
    }

    // Triggers every item of the window's menus, walking the windows they open (up to depth 2).
    void walk(QWidget* win, int depth) {
        const QString wname = win->objectName();
        walked_.insert(wname);
        walked_items_[wname] += 0;
        std::vector<QPointer<QAction>> items;
        for (QAction* a : win->findChildren<QAction*>())
            if (!a->isSeparator() && !a->menu() && !a->objectName().isEmpty()) items.push_back(a);
        // the items that close the window itself come last
        std::stable_partition(items.begin(), items.end(),
                              [](const QPointer<QAction>& a) { return !a->objectName().startsWith("Close"); });
        for (const QPointer<QAction>& a : items) {
            if (!a) continue;
            const QString name = a->objectName();
            const QString where = wname + "/" + name + " (\"" + a->text() + "\")";
            if (depth == 0 && ends_the_ledger(name)) continue;
            if (!win->isVisible()) win->show();
            prepare(win, a);
            if (!a->isEnabled() || !a->isVisible()) {
                disabled_[wname] << name;
                continue;
            }
            const std::set<QWidget*> before = open_windows();
            const size_t said = host.events().size();
            a->trigger();
            QTest::qWait(20);
            // the exchange rates of a currency turn the lists to it: every item starts again from
            // the base currency, so that the lists show the books
            books().run.bals_ccy = books().run.base_ccy;
            ++walked_items_[wname];
            for (size_t i = said; i < host.events().size(); ++i) {
                const QString& text = host.events()[i].text;
                if (text.contains("not currently supported") || text.startsWith("Program error"))
                    ADD_FAILURE() << where.toStdString() << ": " << text.toStdString();
            }
            for (QWidget* w : open_windows()) {
                if (before.count(w)) continue;
                QPointer<QWidget> opened = w;
                opened_[where] << w->objectName();
                if (depth < 2 && !walked_.count(w->objectName())) walk(w, depth + 1);
                if (opened && opened->isVisible()) opened->close();
                QTest::qWait(10);
            }
        }
    }

    // Runs act and walks the windows it opens (even when a window of that name was walked
    // before: prefix tells the walks apart in the record). Fails unless one window opened.
    void walk_opened(const std::function<void()>& act, const QString& prefix) {
        const std::set<QWidget*> before = open_windows();
        const size_t said = host.events().size();
        act();
        QTest::qWait(20);
        int opened = 0;
        for (QWidget* w : open_windows()) {
            if (before.count(w)) continue;
            ++opened;
            const QString name = w->objectName();
            QPointer<QWidget> keep = w;
            w->setObjectName(prefix + name);
            walk(w, 1);
            if (keep) {
                keep->setObjectName(name);
                keep->close();
            }
        }
        QStringList texts;
        for (size_t i = said; i < host.events().size(); ++i) texts << host.events()[i].text;
        EXPECT_EQ(opened, 1) << prefix.toStdString() << ' ' << texts.join(" | ").toStdString();
    }
    // The same for one item of a window.
    void walk_what(QWidget* win, const char* item, const QString& prefix) {
        QAction* a = in<QAction>(win, item);
        ASSERT_NE(a, nullptr);
        prepare(win, a);
        EXPECT_TRUE(a->isEnabled()) << item;
        walk_opened([a] { a->trigger(); }, prefix + item + ":");
    }

    int current_ = 0;
    int shop_ = 0;
    std::set<QString> walked_;
    std::map<QString, int> walked_items_;
    std::map<QString, QStringList> disabled_;
    std::map<QString, QStringList> opened_;
};

TEST_F(MenuWalk, EveryMenuItemOfEveryWindowOpensWhatItOpens) {
    small_ledger();
    host.set_default_answer(false);  // every question answered "no"
    ModalCloser closer;
    walk(main_form(), 0);
    main_form()->showNormal();
    // the account lists and the balances view of each kind of account (the pop-up's type items
    // choose the kind the lists open on)
    for (const char* type : {"External1", "Internal1", "Counterparties1"}) {
        for (const char* list : {"select1", "balancesmovements1"}) {
            trigger(main_form(), type);
            walk_what(main_form(), list, QString::fromLatin1(type) + "/");
        }
    }
    // the exchange rates of the other currency
    trigger(main_form(), "Currencies1");
    {
        QWidget* list = window("Fccies");
        ASSERT_NE(list, nullptr);
        auto* grid = in<QAbstractItemView>(list, "DBGrid1");
        const QModelIndexList eur =
            grid->model()->match(grid->model()->index(0, 0), Qt::DisplayRole, "EUR", 1, Qt::MatchExactly);
        ASSERT_EQ(eur.size(), 1);
        grid->setCurrentIndex(eur.first());
        walk_what(list, "Rates1", QString());
        books().run.bals_ccy = books().run.base_ccy;
        list->close();
    }
    // the values of the external accounts (after the rebalance the walk's items asked for), and
    // the account search for a text
    if (books().run.rebal_needed) click(main_form(), "rebalbtn");
    EXPECT_FALSE(books().run.rebal_needed);
    trigger(main_form(), "External1");
    walk_what(main_form(), "values1", QString());
    host.answer(QStringLiteral("account"));
    walk_what(main_form(), "Search2", QString());
    // the analysis the analysis form opens
    walk_opened(
        [&] {
            trigger(main_form(), "Analysis1");
            QWidget* form = window("Fanlsys");
            ASSERT_NE(form, nullptr);
            click(form, "OKBtn");
            if (form->isVisible()) form->close();
        },
        QString());
    // the journal from a date the calendar gives
    host.answer(qwel::days_before(qwel::today(), 10));
    walk_what(main_form(), "Journal1", QString());
    // the statement of an external account (the transfer items apply to it), and the
    // categories of a counterparty that has some
    walk_opened([&] { forms::main_hooks().open_postings(current_); }, QStringLiteral("current:"));
    walk_opened([&] { forms::main_hooks().cpty_ctgies(shop_); }, QStringLiteral("shop:"));
    // the channels of an account (opened from the account's details)
    {
        Tacc acc;
        ASSERT_TRUE(read_acc(books(), current_, acc));
        walk_opened([&] { forms::show_channels(books(), acc); }, QString());
    }

    // what the walk went through, for the record of the run
    for (const auto& [w, n] : walked_items_) {
        std::string line = w.toStdString() + ": " + std::to_string(n) + " items";
        if (disabled_.count(w)) line += ", disabled: " + disabled_[w].join(' ').toStdString();
        std::cout << "[walk] " << line << '\n';
    }
    for (const auto& [item, ws] : opened_) std::cout << "[walk] " << item.toStdString() << " opened " << ws.join(' ').toStdString() << '\n';
    std::cout << "[walk] modal windows closed: " << closer.closed.join(' ').toStdString() << '\n';
    // the windows every list and form of the program lives in were reached
    std::set<QString> reached;  // the windows walked, without the record's prefixes
    for (const QString& w : walked_) reached.insert(w.section(':', -1));
    for (const char* w : {"FCtrl", "Fccies", "FRates", "FRptrs", "FRemdrs", "Fttemplates", "FTxnInpDays", "FSearchR", "FPstgs",
                          "Fdptxn", "FBals", "FMonthly", "FChannels"})
        EXPECT_TRUE(reached.count(w)) << w;
    EXPECT_GE(walked_.size(), 12u);
}

}  // namespace
}  // namespace journeys
