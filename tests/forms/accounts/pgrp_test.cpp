// The group dialog driven through its widgets on a real ledger: the three kinds and their
// currencies, a new group, regrouping with its checks (never under itself or one of its own
// subgroups), back-dating the parent, a name taken, and closing through close_group_date.
#include <gtest/gtest.h>

#include <QLabel>
#include <QToolButton>

#include "core/store/acctypes.h"
#include "tests/forms/accounts/accdets_fixture.h"

using namespace mintor;
using namespace mintor::forms;

namespace accdets_testing {
namespace {

class GroupForm : public AccDetsTest {};

TEST_F(GroupForm, ANewGroupOfEachKindTakesItsCurrency) {
    core().run.bals_ccy = "USD";
    struct Case {
        int kind;
        const char* name;
        QString caption, ccy_label, stored_ccy;
    };
    // The external group takes the selected USD. The internal group takes GBP. The counterparty
    // group shows no currency label and stores three spaces.
    const std::vector<Case> cases = {
        {kTypeExternalGroup, "Dollar banks", "Account group - External", "Currency = USD", "USD"},
        // an internal account group is in the base currency whatever is selected
        {kTypeInternalGroup, "Food", "Account group - Internal", "Currency = GBP", "GBP"},
        {kTypeCptyGroup, "Shops", "Account group - Counterparty", "", "   "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.clear();
        // The callback is registered first and runs when acc_add opens the dialog below.
        on_dialog<TFPgrp>([&](TFPgrp* d) {
            EXPECT_EQ(d->windowTitle(), c.caption);
            EXPECT_EQ(d->CcyLbl->text(), c.ccy_label);
            EXPECT_EQ(d->OKBtn->text(), "Insert");
            EXPECT_EQ(d->OpenDateLbl->text(), "Opened");
            // A new group's open date defaults to run.from.
            EXPECT_EQ(d->OpenDateBox->text(), qwel::format_date(core().run.from));
            EXPECT_EQ(d->GrpCombo->currentText(), "<none>");
            EXPECT_TRUE(d->OpeningBalLbl->isHidden());
            EXPECT_GE(d->height(), 439);
            d->NameBox->setText(c.name);
            d->OKBtn->click();
        });
        const int id = acc_add(core(), c.kind);
        ASSERT_GT(id, 0);
        // Each new group gives the same rebalance message.
        EXPECT_EQ(host.messages(), QStringList{"Rebalance now to make new Group(s) visible"});
        EXPECT_EQ(text_of("select ccy || '|' || type2 || '|' || isgrp || '|' || fav from account where id = " +
                          QString::number(id)),
                  c.stored_ccy + "|" + QString::number(c.kind) + "|1|0");
    }
    // new_acc refuses a counterparty group with 0 and a message, unlike acc_add above.
    EXPECT_EQ(new_acc(core(), kTypeCptyGroup, "x"), 0) << "new_acc makes no counterparty group";
    EXPECT_EQ(host.messages().last(), "Invalid account type 9 - run DB Healthcheck!");
}

TEST_F(GroupForm, AnInternalGroupEditedUnderAForeignSelectionStaysInTheBaseCurrency) {
    const int food = group(kTypeInternalGroup, "Food");
    const int banks = group(kTypeExternalGroup, "Banks");
    core().run.bals_ccy = "USD";
    // Each group is renamed with " 2" and saved while USD is selected.
    for (int id : {food, banks}) {
        details<TFPgrp>(id, [](TFPgrp* d) {
            d->NameBox->setText(d->NameBox->text() + " 2");
            d->OKBtn->click();
        });
    }
    // The internal group stays in GBP; only the external group takes the selection.
    EXPECT_EQ(acc(food).ccy, "GBP");
    EXPECT_EQ(acc(banks).ccy, "USD") << "an external account group takes the selected currency";
}

TEST_F(GroupForm, AGroupIsNeverPlacedUnderItselfOrOneOfItsSubgroups) {
    // The chain a > b > c, so b and c are a's subgroup and sub-subgroup.
    const int a = group(kTypeInternalGroup, "Spending");
    const int b = group(kTypeInternalGroup, "Food", 20000101, a);
    const int c = group(kTypeInternalGroup, "Eating out", 20000101, b);
    // Placing a under itself, under b or under c is each refused with the same message, and a
    // stays at the top level.
    for (int parent : {a, b, c}) {
        SCOPED_TRACE(parent);
        host.clear();
        EXPECT_FALSE(details<TFPgrp>(a, [&](TFPgrp* d) {
            select_group(d->GrpCombo, parent);
            d->OKBtn->click();
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(host.messages(), QStringList{"An Account Group must not contain itself"});
            // Answers the discard question so that Cancel closes the dialog.
            host.answer_yes();
            d->CancelBtn->click();
        }));
        EXPECT_EQ(acc(a).grpid, 0);
    }
    // the other way round is fine: the subgroup moves to the top's parent level
    EXPECT_TRUE(details<TFPgrp>(c, [&](TFPgrp* d) {
        EXPECT_EQ(d->GrpCombo->currentData().toInt(), b);
        select_group(d->GrpCombo, a);
        d->OKBtn->click();
    }));
    EXPECT_EQ(acc(c).grpid, a);
    EXPECT_EQ(acc(c).path, "  Spending :");
}

TEST_F(GroupForm, AParentOpenedLaterIsBackDatedOnYes) {
    const int parent = group(kTypeExternalGroup, "Banks", 20240101);
    const int child = group(kTypeExternalGroup, "Savings", 20200101);
    // Unlike the wording in the external account dialog, this question has a space before "?".
    const QString question = " Group " + QString::number(parent) +
                             " \"Banks\" opened too late for Account / Sub-Group \"Savings\" - back-date ?";
    details<TFPgrp>(child, [&](TFPgrp* d) {
        EXPECT_EQ(d->OpenDateBox->text(), "2020-01-01");
        select_group(d->GrpCombo, parent);
        // The first save is answered no and refused; the dialog stays open for the second,
        // answered yes.
        host.answer_no();
        d->OKBtn->click();
        EXPECT_TRUE(d->isVisible());
        host.answer_yes();  // back-date
        d->OKBtn->click();
    });
    // Both saves asked the same question.
    EXPECT_EQ(host.questions(), (QStringList{question, question}));
    EXPECT_EQ(acc(parent).opendate, (qwel::Date{2020, 1, 1}));
    EXPECT_EQ(acc(child).grpid, parent);
}

TEST_F(GroupForm, ANewGroupNameMustBeFreeInItsKind) {
    group(kTypeInternalGroup, "Food");
    group(kTypeCptyGroup, "Shops");
    // The callback runs when new_acc at the end opens the dialog. The empty name passed there
    // gives the first silent refusal.
    on_dialog<TFPgrp>([&](TFPgrp* d) {
        d->OKBtn->click();  // no name: refused without a word
        EXPECT_EQ(host.events().size(), 0u);
        d->NameBox->setText("FOOD");
        d->OKBtn->click();
        // "FOOD" matches "Food" regardless of case within the same kind.
        EXPECT_EQ(host.messages(), QStringList{"Internal Account Group \"Food\"already exists"});
        // Shops exists only as a counterparty group, so an internal group may use the name.
        d->NameBox->setText("Shops");  // another kind's name is free
        d->OKBtn->click();
    });
    // new_acc returns the new id once the callback's save succeeds.
    EXPECT_GT(new_acc(core(), kTypeInternalGroup, ""), 0);
}

TEST_F(GroupForm, TheClosedButtonProposesTheMembersLatestCloseDate) {
    const int g = group(kTypeInternalGroup, "Old");
    const int m = add_acc(kTypeCategory, "Gone");
    // The only member closes on 2023-06-30; the group has no close date yet.
    sql(QStringLiteral("update account set grpid = %1, closedate = 20230630 where id = %2").arg(g).arg(m));
    EXPECT_TRUE(details<TFPgrp>(g, [&](TFPgrp* d) {
        // Queued for the question that the Closed button asks before filling the date.
        host.answer('Y');
        d->ClosedBtn->click();
        // The box is filled with the member's close date, the latest among the group's members.
        EXPECT_EQ(d->ClosedBox->text(), "2023-06-30");
        d->OKBtn->click();
    }));
    EXPECT_EQ(acc(g).closedate, (qwel::Date{2023, 6, 30}));
}

}  // namespace
}  // namespace accdets_testing
