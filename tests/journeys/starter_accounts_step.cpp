/*
 * Makes a household's starter accounts by driving the main form's Accounts pop-up as a person
 * would. For each kind of account it first picks the type radio, then triggers "Newaccount1" or
 * "Newgroup1" and fills in the modal details dialog that opens. The dialog is handled by a polling
 * timer armed before the trigger, because the trigger does not return until the modal dialog
 * closes. Answers to the questions a dialog asks are queued on the host just before its OK press.
 * Once all dialogs are done, the ids are read back from the account table by type and name.
 */
#include "tests/journeys/starter_accounts_step.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>
#include <memory>

#include "core/db/sql.h"
#include "core/db/sqlvalues.h"
#include "core/store/acctypes.h"
#include "forms/accounts/cpty.h"
#include "forms/accounts/ctgy.h"
#include "forms/accounts/extacc.h"
#include "forms/accounts/pgrp.h"
#include "forms/main/ctrl.h"

using namespace mintor;
using namespace mintor::forms;

namespace journeys {

namespace {

// Triggers the menu item and acts on the modal dialog it opens, as a person would; a dialog
// left open afterwards fails the test and is cancelled.
template <class D>
void through_dialog(QAction* item, std::function<void(D*)> act) {
    // ASSERT_NE returns from this void function on failure, so a null item is never triggered.
    ASSERT_NE(item, nullptr);
    bool acted = false;
    // The timer has no parent and deletes itself with deleteLater after its last useful tick. Its
    // ticks run inside the modal dialog's event loop while item->trigger() below is still blocked.
    auto* timer = new QTimer;
    // The clock is shared so that it lives as long as the copy of the lambda held by the
    // connection.
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, started, act, &acted] {
        QWidget* w = QApplication::activeModalWidget();
        // Each 10 ms tick waits for a visible modal widget. After 15 seconds it stops waiting and
        // goes on with whatever is active, possibly nothing, which the cast below turns into a
        // failure.
        if (!(w && w->isVisible()) && started->elapsed() < 15000) return;
        timer->stop();
        timer->deleteLater();
        // qobject_cast yields null both for no widget and for a modal of another class, such as a
        // message box shown in place of the expected dialog.
        auto* d = qobject_cast<D*>(w);
        if (!d) {
            ADD_FAILURE() << "no " << D::staticMetaObject.className() << " showed";
            return;
        }
        acted = true;
        act(d);
        // If act's OK press did not close the dialog, rejecting it ends the dialog's loop so that
        // trigger() returns and the test does not hang.
        if (d->isVisible()) {
            ADD_FAILURE() << "the dialog stayed open";
            d->done(QDialog::Rejected);
        }
    });
    timer->start();
    item->trigger();
    // acted stays false when no dialog of type D showed; the action's object name identifies which
    // step failed.
    EXPECT_TRUE(acted) << item->objectName().toStdString();
}

QAction* action(TFCtrl* main_form, const char* name) {
    // Looks the action up by object name among the main form's children. A missing action is
    // reported here with its name.
    auto* a = main_form->findChild<QAction*>(QString::fromLatin1(name));
    EXPECT_NE(a, nullptr) << name;
    return a;
}

// The Accounts pop-up's type radio; the pop-up it reopens is put away again.
void choose_type(TFCtrl* main_form, const char* name) {
    // The radio picks the kind of account the next "New account" or "New group" makes, as the
    // dialog types used after each call show.
    action(main_form, name)->trigger();
    main_form->PopupMenu1->hide();
}

int id_of(Core& books, int type2, const QString& name) {
    // Reads back the id by type and quoted name, giving 0 when no row matches, so an account that
    // was not made shows up as 0.
    return int(query_int64(books,
                           QStringLiteral("select id from account where type2 = ") + QString::number(type2) +
                               QStringLiteral(" and name = ") + sql_text(name),
                           0));
}

void select_group(QComboBox* combo, const QString& name) {
    // findText gives -1 for a name that is not listed; the ASSERT then leaves the combo unchanged.
    const int at = combo->findText(name);
    ASSERT_GE(at, 0) << name.toStdString();
    combo->setCurrentIndex(at);
}

}  // namespace

StarterAccounts make_starter_accounts(TFCtrl* main_form, Core& books, testing_support::ScriptedHost& host) {
    StarterAccounts made;
    QAction* new_account = action(main_form, "Newaccount1");
    QAction* new_group = action(main_form, "Newgroup1");

    choose_type(main_form, "External1");
    through_dialog<TFExtAcc>(new_account, [&](TFExtAcc* d) {
        d->NameBox->setText("Current account");
        d->DesigBox->setText("20-00-00 12345678");
        // The answer is queued before the click because the question is asked during OKBtn's
        // handling.
        host.answer_yes();  // "Account is not in a group - OK ?"
        d->OKBtn->click();
    });
    through_dialog<TFExtAcc>(new_account, [&](TFExtAcc* d) {
        d->NameBox->setText("Visa card");
        d->DesigBox->setText("4929 **** 1234");
        d->NegBox->setChecked(true);  // a card is expected to be owed
        d->PosBox->setChecked(false);
        host.answer_yes();
        d->OKBtn->click();
    });

    choose_type(main_form, "Internal1");
    // The group is made before the categories so that "Food" is listed in their GrpCombo.
    through_dialog<TFPgrp>(new_group, [&](TFPgrp* d) {
        d->NameBox->setText("Food");
        d->OKBtn->click();  // "Rebalance now to make new Group(s) visible"
    });
    for (const char* name : {"Groceries", "Eating out"}) {
        // The lambda captures name by reference; this is sound because act runs before
        // through_dialog returns.
        through_dialog<TFCtgy>(new_account, [&](TFCtgy* d) {
            d->NameBox->setText(QString::fromLatin1(name));
            select_group(d->GrpCombo, "Food");
            d->OKBtn->click();
        });
    }
    through_dialog<TFCtgy>(new_account, [&](TFCtgy* d) {
        d->NameBox->setText("Holiday fund");
        // Choosing the pot radio saves the account with kTypePot, the type used to read it back
        // below.
        d->PotRdio->click();
        host.answer_yes();
        d->OKBtn->click();
    });

    choose_type(main_form, "Counterparties1");
    through_dialog<TFCpty>(new_account, [&](TFCpty* d) {
        d->NameBox->setText("Tesco");
        d->OKBtn->click();
    });
    through_dialog<TFCpty>(new_account, [&](TFCpty* d) {
        d->NameBox->setText("Acme Ltd");
        // Checking PayerBox makes Acme a payer as well as a payee.
        d->PayerBox->setChecked(true);
        d->OKBtn->click();
    });

    made.current = id_of(books, kTypeExternal, "Current account");
    made.visa = id_of(books, kTypeExternal, "Visa card");
    made.food = id_of(books, kTypeInternalGroup, "Food");
    made.groceries = id_of(books, kTypeCategory, "Groceries");
    made.eating_out = id_of(books, kTypeCategory, "Eating out");
    made.holiday = id_of(books, kTypePot, "Holiday fund");
    made.tesco = id_of(books, kTypeCounterparty, "Tesco");
    made.acme = id_of(books, kTypeCounterparty, "Acme Ltd");
    // Every answer queued on the host must have been consumed by a question; an unused one means a
    // dialog asked less than expected.
    EXPECT_FALSE(host.answers_left());
    return made;
}

}  // namespace journeys
