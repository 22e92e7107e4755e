/*
 * Starts the real program on the test's own ledger and drives it as a person would: windows are
 * found by object name, buttons clicked, menu actions triggered, and the currency and rate dialogs
 * filled through a hook that acts on the next modal window. Accounts and transactions go straight
 * through the core instead, each committed before its new id is returned. SetUp must run first,
 * since main_form and books both reach through program_, and TearDown releases the program before
 * the ledger fixture's own teardown.
 */
#include "tests/journeys/journey_fixture.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "core/db/transactions.h"
#include "core/posting/txn_save.h"
#include "core/posting/txn_value.h"
#include "core/store/accounts.h"
#include "core/store/txnrows.h"
#include "forms/main/ctrl.h"
#include "forms/main/fcore.h"
#include "qwellib/inifile.h"

namespace journeys {

void Journey::SetUp() {
    LedgerTest::SetUp();
    // The ini goes into the folder later handed to start; it names the database user, the password
    // and this test's ledger as DB00.
    qwel::IniFile ini(folder + QStringLiteral("mintor.ini"));
    ini.write_string(QStringLiteral("main"), QStringLiteral("FBUSERNAME"), QStringLiteral("SYSDBA"));
    ini.write_string(QStringLiteral("main"), QStringLiteral("FBPASSWORD"), testing_support::fb_password());
    ini.write_string(QStringLiteral("main"), QStringLiteral("DB00"), ledger_path);
    ASSERT_TRUE(ini.save());
    program_ = std::make_unique<mintor::forms::Program>();
    // If start fails, the host's messages are joined into the failure text to show why.
    ASSERT_TRUE(program_->start(folder)) << host.messages().join(QStringLiteral(" | ")).toStdString();
    main_form()->show();
    // the start-of-database tasks
    QTRY_VERIFY_WITH_TIMEOUT(!main_form()->Timer1->isActive(), 10000);
    // The start-up messages are kept and then cleared, so later checks of host see only what the
    // journey itself caused.
    start_messages = host.messages();
    host.clear();
}

void Journey::TearDown() {
    program_.reset();
    LedgerTest::TearDown();
}

mintor::forms::TFCtrl* Journey::main_form() const { return program_->main_form(); }

mintor::Core& Journey::books() const { return program_->core_form()->core; }

QWidget* Journey::window(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name)) return w;
    return nullptr;
}

// A missing widget has already failed the test inside in, so click and trigger simply skip it;
// trigger also expects the action to be enabled.
void Journey::click(QWidget* window, const char* name) {
    auto* b = in<QAbstractButton>(window, name);
    if (b) b->click();
}

void Journey::trigger(QWidget* window, const char* name) {
    auto* a = in<QAction>(window, name);
    if (a) {
        EXPECT_TRUE(a->isEnabled()) << name;
        a->trigger();
    }
}

void Journey::on_next_modal(std::function<void(QWidget*)> act) { forms_testing::on_next_modal(std::move(act)); }

void Journey::enter_currency(const QString& code, const QString& name) {
    trigger(main_form(), "Currencies1");
    QWidget* list = window("Fccies");
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    bool shown = false;
    // The hook is registered before New1 is triggered because the details dialog is modal; shown
    // proves the hook actually ran.
    on_next_modal([&](QWidget* dets) {
        shown = true;
        EXPECT_EQ(dets->objectName(), "Fccydets");
        QTest::keyClicks(in<QLineEdit>(dets, "CodeBx"), code);
        QTest::keyClicks(in<QLineEdit>(dets, "NameBx"), name);
        click(dets, "OKBtn");
        // If the dialog is still visible, OK was refused, and the host's messages say why.
        EXPECT_FALSE(dets->isVisible()) << host.messages().join(" | ").toStdString();
    });
    trigger(list, "New1");
    EXPECT_TRUE(shown);
}

void Journey::enter_rate(const QString& code, qwel::Date date, const QString& rate) {
    trigger(main_form(), "Currencies1");
    QWidget* list = window("Fccies");
    ASSERT_NE(list, nullptr);
    auto* grid = in<QTableView>(list, "DBGrid1");
    ASSERT_NE(grid, nullptr);
    const QModelIndexList found =
        grid->model()->match(grid->model()->index(0, 0), Qt::DisplayRole, code, 1, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << code.toStdString();
    grid->setCurrentIndex(found.first());
    trigger(list, "Rates1");
    QWidget* rates = window("FRates");
    ASSERT_NE(rates, nullptr);
    ASSERT_TRUE(rates->isVisible());
    bool shown = false;
    on_next_modal([&](QWidget* dets) {
        shown = true;
        EXPECT_EQ(dets->objectName(), "Fratedets");
        // The date is set as formatted text, while the rate is typed key by key.
        in<QLineEdit>(dets, "DateBx")->setText(qwel::format_date(date));
        QTest::keyClicks(in<QLineEdit>(dets, "RateBx"), rate);
        click(dets, "OKBtn");
        EXPECT_FALSE(dets->isVisible()) << host.messages().join(" | ").toStdString();
    });
    trigger(rates, "New1");
    EXPECT_TRUE(shown);
}

int Journey::account(int type2, const QString& name, const QString& ccy) {
    mintor::Tacc a;
    a.type2 = type2;
    // init_acc fills the defaults for the type, so the name and currency are set after it; an
    // empty ccy keeps the default currency.
    mintor::init_acc(books(), a);
    a.name = name;
    if (!ccy.isEmpty()) a.ccy = ccy;
    EXPECT_TRUE(mintor::insert_acc(books(), a)) << name.toStdString();
    mintor::commit_work(books());
    return a.id;
}

int Journey::entered(QChar type, int ext, int cpty, int ctgy, qint64 amt, qwel::Date date, const QString& narrative,
                     const QString& ccy) {
    mintor::TxnEntry e;
    mintor::init_txn(books(), e.rec);
    e.rec.type = type;
    if (!ccy.isEmpty()) e.rec.ccy = ccy;
    e.rec.accid1 = ext;
    e.rec.accid2 = cpty;
    e.rec.accid4 = ctgy;
    e.rec.amt = amt;
    e.rec.txndate = date;
    e.rec.actualtxndate = date;
    e.rec.narrative = narrative;
    // The transaction is valued before it is saved, matching the input form's order.
    EXPECT_TRUE(mintor::calc_txn_val(books(), e.rec)) << narrative.toStdString();  // as the input form values it
    EXPECT_EQ(mintor::save_entered_txn(books(), e), mintor::EntrySave::Saved) << narrative.toStdString();
    mintor::commit_work(books());
    return e.rec.id;
}

int Journey::payment(int ext, int cpty, int ctgy, qint64 amt, qwel::Date date, const QString& narrative) {
    return entered(QLatin1Char('P'), ext, cpty, ctgy, amt, date, narrative);
}

int Journey::receipt(int ext, int cpty, int ctgy, qint64 amt, qwel::Date date, const QString& narrative,
                     const QString& ccy) {
    return entered(QLatin1Char('R'), ext, cpty, ctgy, amt, date, narrative, ccy);
}

int Journey::transfer(int from, int to, qint64 amt, qwel::Date date, const QString& narrative) {
    // A transfer has no category, so accid4 is 0.
    return entered(QLatin1Char('C'), from, to, 0, amt, date, narrative);
}

}  // namespace journeys
