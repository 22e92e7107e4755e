// A person sets up a household's accounts through the windows on a fresh ledger: two
// external accounts, two categories in a group, a pot and two counterparties, made from the
// main form's Accounts pop-up; then edits one, regroups another and looks at a
// counterparty's categories.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QPushButton>
#include <QTimer>

#include "core/db/sql.h"
#include "core/store/acctypes.h"
#include "forms/accounts/acc_details.h"
#include "forms/accounts/cptypots.h"
#include "forms/main/ctrl.h"
#include "forms/main/mainhooks.h"
#include "tests/journeys/journey_fixture.h"
#include "tests/journeys/starter_accounts_step.h"

using namespace mintor;
using namespace mintor::forms;

namespace journeys {
namespace {

class AccountsJourney : public Journey {
protected:
    QString row(int id) {
        return query_value(books(), "select type2 || '|' || ccy || '|' || grpid || '|' || trim(path) || '|' || fav || '|' "
                                    "|| cptypays || cptyrcvs || '|' || allownegbal || allowposbal from account where id = " +
                                        QString::number(id))
            .toString();
    }
};

TEST_F(AccountsJourney, AHouseholdsAccountsMadeThroughTheWindows) {
    enter_currency("GBP", "Pound sterling");
    const StarterAccounts a = make_starter_accounts(main_form(), books(), host);
    for (int id : {a.current, a.visa, a.food, a.groceries, a.eating_out, a.holiday, a.tesco, a.acme}) ASSERT_GT(id, 0);

    const QString food = QString::number(a.food);
    EXPECT_EQ(row(a.current), "1|GBP|0||1|00|11");
    EXPECT_EQ(row(a.visa), "1|GBP|0||1|00|10");
    EXPECT_EQ(row(a.food), "10|GBP|0||0|00|11");
    EXPECT_EQ(row(a.groceries), "3|GBP|" + food + "|Food :|1|00|11");
    EXPECT_EQ(row(a.eating_out), "3|GBP|" + food + "|Food :|1|00|11");
    EXPECT_EQ(row(a.holiday), "6|GBP|0||1|00|11");
    EXPECT_EQ(row(a.tesco), "4|GBP|0||0|01|11");
    EXPECT_EQ(row(a.acme), "4|GBP|0||0|11|11");
    // the first of each kind is the default one
    EXPECT_EQ(books().settings.default_cash_id, a.current);
    EXPECT_EQ(books().settings.default_ctgy_id, a.groceries);
    EXPECT_EQ(books().settings.default_cpty_id, a.tesco);
    EXPECT_EQ(host.messages(), QStringList{"Rebalance now to make new Group(s) visible"});
    EXPECT_TRUE(books().settings.reset_paths);

    // "Seek account by id" shows the card; its designation is corrected
    host.clear();
    host.answer(QString::number(a.visa));
    bool saved = false;
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->objectName(), "FExtAcc");
        EXPECT_EQ(in<QLineEdit>(w, "NameBox")->text(), "Visa card");
        in<QLineEdit>(w, "DesigBox")->setText("4929 **** 9876");
        host.answer_yes();  // not in a group
        click(w, "OKBtn");
        saved = !w->isVisible();
    });
    trigger(main_form(), "Seekaccount1");
    EXPECT_TRUE(saved);
    EXPECT_EQ(query_value(books(), "select desig from account where id = " + QString::number(a.visa)).toString(),
              "4929 **** 9876");

    // the counterparty categories window of Tesco, once a payment has linked Groceries
    payment(a.current, a.tesco, a.groceries, 2350, qwel::today(), "Weekly shop");
    main_hooks().cpty_ctgies(a.tesco);
    QWidget* pots = window("Fcptypots");
    ASSERT_NE(pots, nullptr);
    EXPECT_TRUE(pots->isVisible());
    auto* preferred = in<QTableView>(pots, "PreferredList");
    ASSERT_EQ(preferred->model()->rowCount(), 1);
    EXPECT_EQ(preferred->model()->index(0, 0).data().toString(), "Groceries");
    click(pots, "CancelBtn");
    EXPECT_FALSE(pots->isVisible());

    // regrouped, closed and deleted through the same dialogs: "Eating out" leaves Food for the
    // top level, the card is closed today, the unused counterparty is deleted
    auto through_details = [&](int id, const char* dialog, std::function<void(QWidget*)> act) {
        host.answer(QString::number(id));
        bool done = false;
        QTimer::singleShot(0, [&] {
            QWidget* w = QApplication::activeModalWidget();
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->objectName(), dialog);
            act(w);
            done = !w->isVisible();
        });
        trigger(main_form(), "Seekaccount1");
        EXPECT_TRUE(done) << dialog << " " << host.messages().join(" | ").toStdString();
    };
    host.clear();
    through_details(a.eating_out, "FCtgy", [&](QWidget* w) {
        auto* group = in<QComboBox>(w, "GrpCombo");
        group->setCurrentIndex(group->findText("<none>"));
        host.answer_yes();  // not in a group
        click(w, "OKBtn");
    });
    EXPECT_EQ(row(a.eating_out), "3|GBP|0||1|00|11");
    through_details(a.visa, "FExtAcc", [&](QWidget* w) {
        in<QLineEdit>(w, "ClosedBox")->setText(qwel::format_date(qwel::today()));
        host.answer_yes();  // not in a group
        click(w, "OKBtn");
    });
    EXPECT_EQ(query_value(books(), "select closedate from account where id = " + QString::number(a.visa)).toInt(),
              qwel::date_to_int(qwel::today()));
    through_details(a.acme, "FCpty", [&](QWidget* w) {
        host.answer_yes();  // the deletion's question
        trigger(w, "Delete1");
    });
    EXPECT_EQ(query_value(books(), "select count(*) from account where id = " + QString::number(a.acme)).toInt(), 0);
}

}  // namespace
}  // namespace journeys
