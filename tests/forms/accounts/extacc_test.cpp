// The external account dialog driven through its widgets on a real ledger: a new account and
// the default cash account, each save refusal with its words, the provider and its link back,
// "Generate", display without changes, "Discard changes", a row changed elsewhere while the
// dialog was open, the group checks, Delete and Esc in the notes.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "core/store/acctypes.h"
#include "tests/forms/accounts/accdets_fixture.h"

using namespace mintor;
using namespace mintor::forms;

namespace accdets_testing {
namespace {

// Counts external accounts, type2 = 1, so a refused save can be shown to add no row.
class ExtAccForm : public AccDetsTest {
protected:
    int accounts() { return int(sql_int("select count(*) from account where type2 = 1")); }
};

TEST_F(ExtAccForm, ANewAccountIsMadeInTheSelectedCurrencyAndTheFirstBecomesTheDefaultCashAccount) {
    // An external account takes the selected currency, unlike an internal one.
    core().run.bals_ccy = "USD";
    ASSERT_EQ(core().settings.default_cash_id, -1);
    // Queued before make, because the group question is asked during the OK click inside the
    // callback.
    host.answer_yes();  // not in a group
    const int id = make<TFExtAcc>(kTypeExternal, "Dollar account", [&](TFExtAcc* d) {
        EXPECT_EQ(d->windowTitle(), "External Account details");
        EXPECT_EQ(d->OKBtn->text(), "Insert");
        EXPECT_EQ(d->CancelBtn->text(), "Cancel");
        EXPECT_EQ(d->HeaderLbl->text(), "New Account");
        EXPECT_EQ(d->CcyLbl->text(), "Currency = USD");
        EXPECT_EQ(d->NameBox->text(), "Dollar account");
        // A new account shows "notyetposted" as its open date and first-used date.
        EXPECT_EQ(d->OpenDateBox->text(), "notyetposted");
        EXPECT_TRUE(d->FavBox->isChecked());
        // a new account has no postings yet; its status says so
        EXPECT_EQ(d->StatusLbl->text(), "Account has no postings- yet?");
        EXPECT_EQ(d->FirstUsedLbl->text(), "notyetposted");
        // Delete is disabled until the account exists.
        EXPECT_FALSE(d->Delete1->isEnabled());
        d->OKBtn->click();
    });
    ASSERT_GT(id, 0);
    EXPECT_EQ(host.questions(), QStringList{"Account is not in a group - OK ?"});
    // The stored row is checked field by field with '|' separators; path is a single space.
    EXPECT_EQ(text_of("select ccy || '|' || opendate || '|' || fav || '|' || closedate || '|' || path from account "
                      "where id = " + QString::number(id)),
              "USD|99999999|1|99999999| ");
    EXPECT_EQ(core().settings.default_cash_id, id);
    // Saving the new account also sets reset_paths.
    EXPECT_TRUE(core().settings.reset_paths);

    host.answer_yes();
    const int second = make<TFExtAcc>(kTypeExternal, "Cash", [](TFExtAcc* d) { d->OKBtn->click(); });
    ASSERT_GT(second, id);
    // A second new account leaves default_cash_id on the first.
    EXPECT_EQ(core().settings.default_cash_id, id) << "only the first becomes the default";
}

TEST_F(ExtAccForm, EachSaveRefusalKeepsTheDialogOpenWithItsWords) {
    add_acc(kTypeExternal, "Bank");
    // fill sets up the refusal. yes_answers counts the questions answered yes before it. An empty
    // message means the refusal came from a question answered no.
    struct Case {
        const char* what;
        std::function<void(TFExtAcc*)> fill;
        int yes_answers;  // questions answered yes before the refusal
        QString message;  // empty: refused by a question answered no
    };
    // The name of 21 é characters is 21 characters but 42 bytes, over the 40-byte limit. The
    // name-taken case needs one yes before its message appears.
    const std::vector<Case> cases = {
        {"no name", [](TFExtAcc* d) { d->NameBox->setText("  "); }, 0, "Account name must be specified"},
        {"open date", [](TFExtAcc* d) { d->OpenDateBox->setText("2024-13-01"); }, 0, "Opendate invalid"},
        {"closed", [](TFExtAcc* d) { d->ClosedBox->setText("soon"); }, 0, "Closed date invalid"},
        {"name taken", [](TFExtAcc* d) { d->NameBox->setText("bank"); }, 1,
         "External Account \"Bank\"already exists"},
        {"currency", [this](TFExtAcc*) { core().run.bals_ccy = "EU"; }, 0, "Invalid currency EU"},
        {"no group", [this](TFExtAcc*) { host.answer_no(); }, 0, QString()},
        {"name over 40 bytes", [](TFExtAcc* d) { d->NameBox->setText(QString(21, QChar(0xE9))); }, 0,
         "Account name too long (42 bytes) - at most 40 bytes, where an accented letter takes 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The host is cleared for each case, so messages and questions do not pile up across
        // cases.
        host.clear();
        // Resets the currency, which the "currency" case changes.
        core().run.bals_ccy = "GBP";
        const int before = accounts();
        const int id = make<TFExtAcc>(kTypeExternal, "Savings", [&](TFExtAcc* d) {
            c.fill(d);
            // The answers are queued right before OK, so questions asked at dialog open do not
            // consume them.
            host.answer_yes(c.yes_answers);
            d->OKBtn->click();
            EXPECT_TRUE(d->isVisible());
            // A refused save leaves a new dialog in mode 'N'.
            EXPECT_EQ(d->mode(), QLatin1Char('N'));
            if (c.message.isEmpty())
                EXPECT_EQ(host.messages(), QStringList{});
            else
                EXPECT_EQ(host.messages(), QStringList{c.message});
            // An edited dialog asks "Discard changes" on Cancel, answered yes so it closes. The
            // currency case edits no widget and is asked nothing.
            if (d->changed()) host.answer_yes();  // "Discard changes - OK ?"
            d->CancelBtn->click();
        });
        // make returns 0 when the dialog is cancelled.
        EXPECT_EQ(id, 0);
        // No answer is left over, so each case asked exactly the questions it queued for.
        EXPECT_FALSE(host.answers_left());
        EXPECT_EQ(accounts(), before);
    }
}

TEST_F(ExtAccForm, TheProviderPointsBackToItsFirstAccountAndSharesItsName) {
    const int barclays = add_acc(kTypeCounterparty, "Barclays");
    // The hook replaces the account picker. It is expected to ask for a counterparty at position
    // 0, and it returns Barclays.
    main_hooks().pick_account_at = [&](int type2, int at, int& id) {
        EXPECT_EQ(type2, kTypeCounterparty);
        EXPECT_EQ(at, 0);
        id = barclays;
        return true;
    };
    // Shared by both accounts below, so each goes through the same pick, generate and save steps.
    auto with_provider = [&](TFExtAcc* d) {
        d->ProviderPickBtn->click();
        EXPECT_EQ(d->ProviderBox->text(), "Barclays");
        d->DesigBox->setText("Current");
        // The name "x" is not empty, so Generate asks before overwriting it.
        host.answer_yes();  // overwrite the name
        d->GenerateBtn->click();
        // The generated name is the provider, a space and the designation.
        EXPECT_EQ(d->NameBox->text(), "Barclays Current");
        host.answer_yes();  // not in a group
        d->OKBtn->click();
    };
    const int first = make<TFExtAcc>(kTypeExternal, "x", with_provider);
    ASSERT_GT(first, 0);
    EXPECT_EQ(acc(first).accwith, barclays);
    // The provider's accwith points back at the external account, giving a link both ways.
    EXPECT_EQ(acc(barclays).accwith, first);

    // a second account with the same provider may share the name; the link stays with the first
    const int second = make<TFExtAcc>(kTypeExternal, "y", with_provider);
    ASSERT_GT(second, first);
    EXPECT_EQ(acc(second).name, "Barclays Current");
    // A second account with the same provider leaves the provider's link on the first.
    EXPECT_EQ(acc(barclays).accwith, first);
    // The duplicate name draws no message here.
    EXPECT_EQ(host.messages(), QStringList{});
}

TEST_F(ExtAccForm, GenerateProposesANameFromTheProviderAndTheDesignation) {
    // The provider name is exactly 40 characters, so the generated name is too long for the
    // column.
    const int shop = add_acc(kTypeCounterparty, "The Very Long Name Of A Building Society");
    main_hooks().pick_account_at = [&](int, int, int& id) {
        id = shop;
        return true;
    };
    make<TFExtAcc>(kTypeExternal, "", [&](TFExtAcc* d) {
        // An empty name with no provider generates "Notes & Coin".
        d->GenerateBtn->click();  // an empty name is overwritten without asking
        EXPECT_EQ(d->NameBox->text(), "Notes & Coin");
        d->ProviderPickBtn->click();
        host.answer_yes();
        d->GenerateBtn->click();
        // the box holds what the column takes, for the user to edit
        EXPECT_EQ(d->NameBox->text(), "The Very Long Name Of A Building Society");
        EXPECT_EQ(host.messages(), QStringList{"Account name too long - edit to <= 40 characters"});
        // Queued for the Generate click below, whose overwrite question is then refused.
        host.answer_no();  // keep the name
        d->NameBox->setText("Building Society");
        d->GenerateBtn->click();
        EXPECT_EQ(d->NameBox->text(), "Building Society");
        // NoProviderBtn clears the provider box.
        d->NoProviderBtn->click();
        EXPECT_EQ(d->ProviderBox->text(), "");
        host.answer_yes();
        d->CancelBtn->click();
    });
    // The first Generate asks nothing because the name was empty; each later Generate and the
    // Cancel ask one question.
    EXPECT_EQ(host.questions(), (QStringList{"Overwrite account name with defaults - OK?",
                                             "Overwrite account name with defaults - OK?", "Discard changes - OK ?"}));
}

TEST_F(ExtAccForm, ADisplayClosedWithoutAChangeAsksAndWritesNothingAndAChangeMustBeDiscarded) {
    const int id = add_acc(kTypeExternal, "Current");
    // The edit stamp is saved so the test can prove that nothing was written.
    const QString stamp = text_of("select editts from account where id = " + QString::number(id));
    // details returns false when the dialog closes without saving.
    EXPECT_FALSE(details<TFExtAcc>(id, [](TFExtAcc* d) {
        EXPECT_EQ(d->mode(), QLatin1Char('D'));
        EXPECT_EQ(d->OKBtn->text(), "Update");
        // In display mode 'D', OK stays disabled until something changes, and Cancel reads
        // "Close".
        EXPECT_FALSE(d->OKBtn->isEnabled());
        EXPECT_EQ(d->CancelBtn->text(), "Close");
        EXPECT_EQ(d->IdLbl->text(), "Id = " + QString::number(d->work().id));
        d->CancelBtn->click();
    }));
    EXPECT_EQ(host.events().size(), 0u);

    EXPECT_FALSE(details<TFExtAcc>(id, [&](TFExtAcc* d) {
        // An edit switches the mode to 'E', enables OK and renames Close to Cancel.
        d->DesigBox->setText("12345678");
        EXPECT_EQ(d->mode(), QLatin1Char('E'));
        EXPECT_TRUE(d->OKBtn->isEnabled());
        EXPECT_EQ(d->CancelBtn->text(), "Cancel");
        host.answer_no();
        d->CancelBtn->click();
        EXPECT_TRUE(d->isVisible()) << "no keeps the edits";
        EXPECT_EQ(d->DesigBox->text(), "12345678");
        host.answer_yes();
        // reject, as Esc or the close box would, asks the same discard question as Cancel.
        d->reject();  // Esc, the close box
    }));
    EXPECT_EQ(host.questions(), (QStringList{"Discard changes - OK ?", "Discard changes - OK ?"}));
    // The stamp and the designation are unchanged after the discard.
    EXPECT_EQ(text_of("select editts from account where id = " + QString::number(id)), stamp);
    EXPECT_EQ(acc(id).desig, "");
}

TEST_F(ExtAccForm, ARowChangedElsewhereIsNeitherOverwrittenNorReportedAsSaved) {
    const int id = add_acc(kTypeExternal, "Current");
    // Saves a rename through save_acc while the dialog is open, so the stored row changes after
    // the dialog read it.
    auto change_elsewhere = [&](const QString& name) {
        Tacc other = acc(id);
        other.name = name;
        ASSERT_TRUE(save_acc(core(), other));
    };
    // cancel the question: the edits stay and can be discarded
    EXPECT_FALSE(details<TFExtAcc>(id, [&](TFExtAcc* d) {
        d->NameBox->setText("Mine");
        change_elsewhere("Theirs");
        // Answer 0 cancels the question; the edits stay and the mode stays 'E'.
        host.answer(0);
        d->OKBtn->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->NameBox->text(), "Mine");
        EXPECT_EQ(d->mode(), QLatin1Char('E'));
        // Answer 2 discards: the dialog closes without saving, and details returns false.
        host.answer(2);  // discard
        d->OKBtn->click();
    }));
    EXPECT_EQ(host.questions(),
              (QStringList{"External Account \"Current\" was changed elsewhere after this window read it - your changes "
                           "are not saved yet [Reload/Discard]",
                           "External Account \"Current\" was changed elsewhere after this window read it - your changes "
                           "are not saved yet [Reload/Discard]"}));
    // The row keeps "Theirs"; "Mine" was never written.
    EXPECT_EQ(acc(id).name, "Theirs");

    // reload: the stored account is shown, and can then be edited and saved
    host.clear();
    EXPECT_TRUE(details<TFExtAcc>(id, [&](TFExtAcc* d) {
        d->DesigBox->setText("0001");
        change_elsewhere("Shared");
        host.answer(1);
        // Answer 1 reloads: the stored row replaces the edits, so the name is "Shared", the
        // designation is empty and the mode is back to 'D'.
        d->OKBtn->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->mode(), QLatin1Char('D'));
        EXPECT_EQ(d->NameBox->text(), "Shared");
        EXPECT_EQ(d->DesigBox->text(), "");
        // After the reload a fresh edit saves without the changed-elsewhere question.
        d->DesigBox->setText("0002");
        host.answer_yes();  // not in a group
        d->OKBtn->click();
    }));
    EXPECT_EQ(acc(id).name, "Shared");
    EXPECT_EQ(acc(id).desig, "0002");
}

TEST_F(ExtAccForm, TheGroupChecksBackDateRefuseAndAsk) {
    // Banks opens in 2024, after the account below, and Old is closed in 2023.
    const int banks = group(kTypeExternalGroup, "Banks", 20240101);
    const int old = group(kTypeExternalGroup, "Old", 20000101);
    sql("update account set closedate = 20231231 where id = " + QString::number(old));
    const int id = add_acc(kTypeExternal, "Savings");
    // The account opens in 2020 with a brought-forward balance, before Banks opened, so choosing
    // Banks asks about back-dating.
    sql("update account set opendate = 20200101, bfdbal = 500 where id = " + QString::number(id));
    const QString late = " Group " + QString::number(banks) +
                         " \"Banks\" opened too late for Account / Sub-Group \"Savings\" - back-date?";

    // no: refused, the group as it was
    EXPECT_FALSE(details<TFExtAcc>(id, [&](TFExtAcc* d) {
        select_group(d->GrpCombo, banks);
        host.answer_no();
        d->OKBtn->click();
        EXPECT_TRUE(d->isVisible());
        host.answer_yes();
        d->CancelBtn->click();
    }));
    EXPECT_EQ(host.questions(), (QStringList{late, "Discard changes - OK ?"}));
    // A refused save leaves the group's open date as it was.
    EXPECT_EQ(acc(banks).opendate, (qwel::Date{2024, 1, 1}));
    EXPECT_EQ(acc(id).grpid, 0);

    // closed before the account: refused with the check's words
    host.clear();
    details<TFExtAcc>(id, [&](TFExtAcc* d) {
        select_group(d->GrpCombo, old);
        // A closed group is listed with a "(closed) " prefix.
        EXPECT_EQ(d->GrpCombo->currentText(), "(closed) Old");
        // This refusal is a message and not a question, so no answer is queued.
        d->OKBtn->click();
        EXPECT_EQ(host.messages(), QStringList{" Group " + QString::number(old) +
                                               " \"Old\" closed too soon for Account / Sub-Group \"Savings\""});
        host.answer_yes();
        d->CancelBtn->click();
    });

    // across the freeze date: asked, no refuses
    host.clear();
    // Moving the freeze date to 2025 puts the 2020 back-date before it, which adds a second
    // question.
    core().settings.freeze_before = 20250101;
    details<TFExtAcc>(id, [&](TFExtAcc* d) {
        select_group(d->GrpCombo, banks);
        host.answer_yes();  // back-date
        // The answers go in the order of the questions: yes to the back-date, then no to the
        // freeze.
        host.answer_no();   // freeze
        d->OKBtn->click();
        EXPECT_TRUE(d->isVisible());
        host.answer_yes();
        d->CancelBtn->click();
    });
    EXPECT_EQ(host.questions()[1], "Regrouping will violate freeze date - are you sure ?");
    EXPECT_EQ(acc(banks).opendate, (qwel::Date{2024, 1, 1})) << "a refused save back-dates nothing";

    // yes to both: the group is back-dated and the account placed, with its path
    host.clear();
    // Cleared first, so the check at the end proves that the regroup set it again.
    core().settings.reset_paths = false;
    EXPECT_TRUE(details<TFExtAcc>(id, [&](TFExtAcc* d) {
        select_group(d->GrpCombo, banks);
        // Yes to both the back-date and the freeze questions.
        host.answer_yes(2);
        d->OKBtn->click();
    }));
    EXPECT_EQ(acc(banks).opendate, (qwel::Date{2020, 1, 1}));
    EXPECT_EQ(acc(id).grpid, banks);
    // The path is the group's name after two spaces, followed by " :".
    EXPECT_EQ(acc(id).path, "  Banks :");
    EXPECT_TRUE(core().settings.reset_paths);
}

TEST_F(ExtAccForm, TheGroupComboListsTheGroupsOfTheAccountsOwnCurrency) {
    const int usd_group = add_acc(kTypeExternalGroup, "Dollar banks", "USD");
    add_acc(kTypeExternalGroup, "Sterling banks", "GBP");
    const int id = add_acc(kTypeExternal, "Dollar account", "USD");
    sql(QStringLiteral("update account set grpid = %1 where id = %2").arg(usd_group).arg(id));
    details<TFExtAcc>(id, [&](TFExtAcc* d) {
        QStringList items;
        for (int i = 0; i < d->GrpCombo->count(); ++i) items << d->GrpCombo->itemText(i);
        EXPECT_EQ(items, (QStringList{"<none>", "Dollar banks"}));
        // The combo starts on the account's own group.
        EXPECT_EQ(d->GrpCombo->currentData().toInt(), usd_group);
        EXPECT_EQ(d->mode(), QLatin1Char('D'));
        d->CancelBtn->click();
    });
}

TEST_F(ExtAccForm, DeleteAsksAndDeletes) {
    const int id = add_acc(kTypeExternal, "Old wallet");
    host.answer_yes();
    EXPECT_TRUE(details<TFExtAcc>(id, [](TFExtAcc* d) { d->Delete1->trigger(); }));
    // Trigger asks one question, naming the account.
    EXPECT_EQ(host.questions(), QStringList{"Delete external account\"Old wallet\"?"});
    EXPECT_EQ(sql_int("select count(*) from account where id = " + QString::number(id)), 0);
}

TEST_F(ExtAccForm, EscInTheNotesSavesOrDiscardsWhenChanged) {
    const int id = add_acc(kTypeExternal, "Current");
    EXPECT_TRUE(details<TFExtAcc>(id, [&](TFExtAcc* d) {
        d->PageControl1->setCurrentWidget(d->NotesTab);
        d->NotesMemo->setPlainText("Sort code 12-34-56");
        EXPECT_EQ(d->PageControl1->tabText(d->PageControl1->indexOf(d->NotesTab)), "NOTES");
        // Answer 1 chooses Save in the [Save/Discard] question. The following yes answers the
        // group question of the save.
        host.answer(1);     // save
        host.answer_yes();  // not in a group
        // Esc in the changed notes asks to save or discard instead of just closing.
        QTest::keyClick(d->NotesMemo, Qt::Key_Escape);
    }));
    EXPECT_EQ(host.questions().first(), "Save changes, or discard ? [Save/Discard]");
    EXPECT_EQ(text_of("select note from account where id = " + QString::number(id)), "Sort code 12-34-56");

    // reopened on an account with notes, unchanged: Esc closes
    host.clear();
    // With unchanged notes, Esc closes without a question, and details returns false.
    EXPECT_FALSE(details<TFExtAcc>(id, [](TFExtAcc* d) {
        EXPECT_EQ(d->NotesMemo->toPlainText(), "Sort code 12-34-56");
        QTest::keyClick(d->NotesMemo, Qt::Key_Escape);
    }));
    EXPECT_EQ(host.events().size(), 0u);
}

TEST_F(ExtAccForm, TextBoxesTakeNoMoreThanTheirColumns) {
    make<TFExtAcc>(kTypeExternal, "", [&](TFExtAcc* d) {
        // 45 keys typed into the name leave 40 characters, and 25 typed into the designation leave
        // 20.
        QTest::keyClicks(d->NameBox, QString(45, 'n'));
        EXPECT_EQ(d->NameBox->text().size(), 40);
        QTest::keyClicks(d->DesigBox, QString(25, 'd'));
        EXPECT_EQ(d->DesigBox->text().size(), 20);
        // The typing is a change, so Cancel asks to discard, answered yes.
        host.answer_yes();
        d->CancelBtn->click();
    });
}

}  // namespace
}  // namespace accdets_testing
