#include "tests/journeys/journey_fixture.h"

#include <QAbstractButton>
#include <QTest>
#include <QTimer>

#include "core/db/transactions.h"
#include "core/posting/txn_save.h"
#include "core/store/accounts.h"
#include "core/store/currencies.h"
#include "core/store/txnrows.h"
#include "forms/main/ctrl.h"
#include "forms/main/fcore.h"
#include "qwellib/inifile.h"

namespace journeys {

void Journey::SetUp() {
    LedgerTest::SetUp();
    qwel::IniFile ini(folder + QStringLiteral("mintor.ini"));
    ini.write_string(QStringLiteral("main"), QStringLiteral("FBUSERNAME"), QStringLiteral("SYSDBA"));
    ini.write_string(QStringLiteral("main"), QStringLiteral("FBPASSWORD"), testing_support::fb_password());
    ini.write_string(QStringLiteral("main"), QStringLiteral("DB00"), ledger_path);
    ASSERT_TRUE(ini.save());
    program_ = std::make_unique<mintor::forms::Program>();
    ASSERT_TRUE(program_->start(folder)) << host.messages().join(QStringLiteral(" | ")).toStdString();
    main_form()->show();
    // the start-of-database tasks
    QTRY_VERIFY_WITH_TIMEOUT(!main_form()->Timer1->isActive(), 10000);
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

void Journey::base_currency(const QString& code, const QString& name) {
    ASSERT_TRUE(mintor::insert_ccy(books(), code, name));
    mintor::commit_work(books());
}

int Journey::account(int type2, const QString& name) {
    mintor::Tacc a;
    a.type2 = type2;
    mintor::init_acc(books(), a);
    a.name = name;
    EXPECT_TRUE(mintor::insert_acc(books(), a)) << name.toStdString();
    mintor::commit_work(books());
    return a.id;
}

int Journey::entered(QChar type, int ext, int cpty, int ctgy, qint64 amt, qwel::Date date, const QString& narrative) {
    mintor::TxnEntry e;
    mintor::init_txn(books(), e.rec);
    e.rec.type = type;
    e.rec.accid1 = ext;
    e.rec.accid2 = cpty;
    e.rec.accid4 = ctgy;
    e.rec.amt = amt;
    e.rec.val = amt;
    e.rec.txndate = date;
    e.rec.actualtxndate = date;
    e.rec.narrative = narrative;
    EXPECT_EQ(mintor::save_entered_txn(books(), e), mintor::EntrySave::Saved) << narrative.toStdString();
    mintor::commit_work(books());
    return e.rec.id;
}

int Journey::payment(int ext, int cpty, int ctgy, qint64 amt, qwel::Date date, const QString& narrative) {
    return entered(QLatin1Char('P'), ext, cpty, ctgy, amt, date, narrative);
}

int Journey::receipt(int ext, int cpty, int ctgy, qint64 amt, qwel::Date date, const QString& narrative) {
    return entered(QLatin1Char('R'), ext, cpty, ctgy, amt, date, narrative);
}

}  // namespace journeys
