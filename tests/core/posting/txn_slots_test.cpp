// The accounts a transaction's slots take: every write of a transaction or repeater master
// refuses accounts that do not fit its type and kind, with the refusal's own words and
// nothing written, and takes those that do; the instance generation and the reassignment
// refuse the same way whatever their caller names.
#include <gtest/gtest.h>

#include "core/maintenance/reassign.h"
#include "core/posting/txn_slots.h"
#include "core/posting/txn_write.h"
#include "core/repeaters/repeaters.h"
#include "core/store/repeaters_store.h"
#include "support/maintenance_fixture.h"

using namespace mintor;

namespace posting_testing {
namespace {

// Fixture that adds two group accounts, one external and one internal, on top of the maintenance
// fixture's accounts, so the case table can name a group in any slot.
class TxnSlotsTest : public MaintenanceTest {
protected:
    void SetUp() override {
        MaintenanceTest::SetUp();
        banks = add_acc(kTypeExternalGroup, "Banks");
        pots = add_acc(kTypeInternalGroup, "All pots");
        // The host is cleared after the groups are added, so their messages do not count against
        // the first case.
        host.clear();
    }

public:  // the case table names them
    // Public so that the case table can take `&F::banks` and `&F::pots` as member pointers. Both
    // stay 0 until SetUp fills them.
    int banks = 0, pots = 0;
};

// One row of the case table. a1, a2 and a4 point to fixture members that become accid1, accid2 and
// accid4 when the case runs, and a null pointer there means no account (0). refusal is the exact
// single message expected, or null when the record must be stored.
struct SlotCase {
    const char* name;
    QChar type;
    int TxnSlotsTest::*a1;
    int TxnSlotsTest::*a2;
    int TxnSlotsTest::*a4;
    const char* refusal;  // nullptr: stored
};

// member pointers for the table; none = no account
int TxnSlotsTest::*const none = nullptr;

}  // namespace

// Each case first tries a plain save. One that must be refused is then written again as a repeater
// master, and that write must give the same words and add no rptr row.
TEST_F(TxnSlotsTest, EveryTypeAndKindTakesOnlyTheAccountsItsSlotsTake) {
    using F = TxnSlotsTest;
    const std::vector<SlotCase> cases{
        // payments and receipts: external account, counterparty, internal account (or none)
        {"payment", 'P', &F::bank, &F::shop, &F::food, nullptr},
        {"payment to a pot", 'P', &F::bank, &F::shop, &F::savings, nullptr},
        {"payment without internal account", 'P', &F::bank, &F::shop, none, nullptr},
        {"receipt", 'R', &F::bank, &F::employer, &F::salary, nullptr},
        {"payment from a category", 'P', &F::food, &F::shop, &F::fees,
         "Cannot save this Payment: its External account \"Food\" is a category, where an external account belongs"},
        {"payment to an external account as counterparty", 'P', &F::bank, &F::cash, &F::food,
         "Cannot save this Payment: its Counterparty \"Cash\" is an external account, where a counterparty belongs"},
        {"payment charged to a counterparty", 'P', &F::bank, &F::shop, &F::employer,
         "Cannot save this Payment: its Internal account \"Employer\" is a counterparty, where a category or a pot "
         "belongs"},
        {"receipt into a group", 'R', &F::banks, &F::employer, &F::salary,
         "Cannot save this Receipt: its External account \"Banks\" is a group, where an external account belongs"},
        {"payment charged to a group", 'P', &F::bank, &F::shop, &F::pots,
         "Cannot save this Payment: its Internal account \"All pots\" is a group, where a category or a pot belongs"},
        {"payment without external account", 'P', none, &F::shop, &F::food,
         "Cannot save this Payment: no External account given"},
        {"receipt without counterparty", 'R', &F::bank, none, &F::salary,
         "Cannot save this Receipt: no Counterparty given"},
        // external transfers: two external accounts
        {"external transfer", 'C', &F::bank, &F::cash, none, nullptr},
        {"external transfer into a category", 'C', &F::bank, &F::food, none,
         "Cannot save this Transfer: its To account \"Food\" is a category, where an external account belongs (the "
         "From account is external)"},
        {"external transfer to a counterparty", 'C', &F::bank, &F::shop, none,
         "Cannot save this Transfer: its To account \"Shop\" is a counterparty, where an external account belongs "
         "(the From account is external)"},
        {"external transfer with an internal account", 'C', &F::bank, &F::cash, &F::food,
         "Cannot save this Transfer: it takes no third account"},
        {"external transfer to itself", 'C', &F::bank, &F::bank, none,
         "Cannot save this Transfer: its From account and To account are the same account"},
        {"transfer without To account", 'C', &F::bank, none, none, "Cannot save this Transfer: no To account given"},
        // internal transfers: two categories or pots
        {"internal transfer", 'C', &F::food, &F::savings, none, nullptr},
        {"internal transfer into an external account", 'C', &F::savings, &F::bank, none,
         "Cannot save this Transfer: its To account \"Bank\" is an external account, where a category or a pot belongs "
         "(the From account is internal)"},
        {"transfer from a counterparty", 'C', &F::shop, &F::bank, none,
         "Cannot save this Transfer: its From account \"Shop\" is a counterparty, where an external account belongs"},
        // FX gain/loss: one or two posting accounts
        {"FX gain or loss to a category", 'F', &F::fees, none, none, nullptr},
        {"FX gain or loss on two accounts", 'F', &F::fees, &F::bank, none, nullptr},
        {"FX gain or loss to a group", 'F', &F::pots, none, none,
         "Cannot save this FX Gain/Loss: its first account \"All pots\" is a group, where an account that takes "
         "postings belongs"},
        {"FX gain or loss with a third account", 'F', &F::fees, none, &F::food,
         "Cannot save this FX Gain/Loss: it takes no third account"},
        {"FX gain or loss without account", 'F', none, none, none,
         "Cannot save this FX Gain/Loss: no first account given"},
        // diary entries: no account
        {"diary entry", 'D', none, none, none, nullptr},
        {"diary entry with an account", 'D', &F::bank, none, none,
         "Cannot save this Diary entry: it takes no accounts"},
        // reconciled balances: the one account reconciled
        {"reconciled balance", 'Z', &F::bank, none, none, nullptr},
        {"reconciled balance of a group", 'Z', &F::banks, none, none,
         "Cannot save this Reconciled Balance: its reconciled account \"Banks\" is a group, where an account that "
         "takes postings belongs"},
        {"reconciled balance with a contra", 'Z', &F::bank, &F::cash, none,
         "Cannot save this Reconciled Balance: it takes no second account"},
        // no such type
        {"unknown type", 'Q', &F::bank, &F::shop, &F::food,
         "Cannot save a transaction of type \"Q\": there is no such type"},
    };
    // Each case starts with a clear host and a fresh transaction count, so one case's messages and
    // writes cannot pass as another's.
    for (const SlotCase& c : cases) {
        SCOPED_TRACE(c.name);
        host.clear();
        const qint64 before = txns();
        // A null member pointer gives account 0, so `none` in the table reaches the record as "no
        // account given". Every case uses amount 1000.
        TTxn t = txn(c.type, c.a1 ? this->*c.a1 : 0, c.a2 ? this->*c.a2 : 0, c.a4 ? this->*c.a4 : 0, 1000);
        const bool saved = save_txn(core(), t);
        if (!c.refusal) {
            EXPECT_TRUE(saved);
            EXPECT_TRUE(host.messages().isEmpty()) << host.messages().join("|").toStdString();
            EXPECT_EQ(txns(), before + 1);
            // Stored cases are not retried as masters. If they were, they would add rptr rows and
            // the master check's count of 0 would no longer hold across the loop.
            continue;
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(host.messages(), QStringList{QString::fromUtf8(c.refusal)});
        EXPECT_EQ(txns(), before) << "nothing written";
        // An id still 0 shows that the refused save did not give the record one.
        EXPECT_EQ(t.id, 0);

        // a repeater master of the same accounts is refused in the same words
        host.clear();
        // The copy keeps t's type, accounts and amount, and becomes a monthly master with
        // increment 1 starting on t's date, so only the master path differs from the plain save.
        TTxn m = t;
        m.kind = TxnKind::Master;
        m.freq = 'M';
        m.rptinc = 1;
        m.startdate = t.txndate;
        // write_txn is called directly here, so the refusal must come from the write itself and
        // not only from save_txn.
        EXPECT_FALSE(write_txn(core(), m));
        EXPECT_EQ(host.messages(), QStringList{QString::fromUtf8(c.refusal)});
        // The count is across the whole loop, so it stays 0 only if no refused master of any
        // earlier case left a row.
        EXPECT_EQ(sql_int("select count(*) from rptr"), 0);
    }
    // After some thirty stores and refusals, the ledger must still be consistent as a whole.
    EXPECT_TRUE(testing_support::ledger_invariants_hold(core()));
}

// 9999 names no account in the fixture, so the refusal gives the id with "#" where other refusals
// quote a name.
TEST_F(TxnSlotsTest, AnUnknownAccountIsRefused) {
    TTxn t = txn('C', bank, 9999, 0, 500);
    EXPECT_FALSE(save_txn(core(), t));
    EXPECT_EQ(host.messages(), QStringList{"Cannot save this Transfer: its To account (#9999) does not exist"});
    EXPECT_EQ(txns(), 0);
}

// A stored external transfer whose To slot is changed to a category must be refused on re-save.
// The snapshot comparison shows that neither the transaction nor its postings changed.
TEST_F(TxnSlotsTest, AnExistingTransactionCannotBeChangedIntoAMisfit) {
    TTxn t = txn('C', bank, cash, 0, 500);
    ASSERT_TRUE(save_txn(core(), t));
    const QString before = snapshot();
    t.accid2 = food;  // what the faulty picker used to give
    EXPECT_FALSE(save_txn(core(), t));
    // The count is checked and not the words, because the words for this misfit are already pinned
    // by the case table.
    EXPECT_EQ(host.messages().size(), 1);
    EXPECT_EQ(snapshot(), before);
}

// reassign_acc takes the type the caller names for the slot. The check still goes by the kind of
// the account actually given, and the refusal matches the one a save would give.
TEST_F(TxnSlotsTest, TheReassignmentRefusesAnAccountOfAnotherKindWhateverTypeTheCallerNames) {
    const int id = stored(payment(1000, {2024, 3, 1}));
    // The payment is committed before the snapshot, so that a refused reassignment has a settled
    // state to be compared with.
    commit_work(core());
    const QString before = snapshot();
    // a category named as the external account
    EXPECT_FALSE(reassign_acc(core(), id, fees, kTypeExternal));
    EXPECT_EQ(host.messages(), QStringList{"Cannot save this Payment: its External account \"Fees\" is a category, "
                                           "where an external account belongs"});
    EXPECT_EQ(snapshot(), before);
    // a group as the category
    host.clear();
    // A group named as a category is refused too. Only the unchanged snapshot is checked here, not
    // the words.
    EXPECT_FALSE(reassign_acc(core(), id, pots, kTypeCategory));
    EXPECT_EQ(snapshot(), before);
    // the right kind goes through
    EXPECT_TRUE(reassign_acc(core(), id, savings, kTypePot));
    EXPECT_EQ(read(id).accid4, savings);
}

// The master is inserted by SQL, which bypasses the write checks. This shows that generating an
// instance checks the slots again and writes nothing for a misfit.
TEST_F(TxnSlotsTest, AMasterWhoseAccountsDoNotFitGeneratesNoInstance) {
    // a transfer master stored by an older program from the current account into a category
    sql("insert into rptr (id, ccy, gento, freq, startdate, enddate, rptactive, rptinc, rptct, rmdays, amt, \"type\", "
        "accid1, accid2, accid4, chnum) values (5, 'GBP', 1, 'M', 20240101, 0, 1, 1, 0, 0, 2500, 'C', " +
        QString::number(bank) + ", " + QString::number(food) + ", 0, 0)");
    TRptr m;
    ASSERT_TRUE(read_rptr(core(), 5, m));
    // A result of 0 means no instance was generated. The refusal gives the same words as saving
    // such a transfer would.
    EXPECT_EQ(gen_inst(core(), 1, m), 0);
    EXPECT_EQ(host.messages(), QStringList{"Cannot save this Transfer: its To account \"Food\" is a category, where "
                                           "an external account belongs (the From account is external)"});
    EXPECT_EQ(txns(), 0);
}

// slot_types lists the account types an input box may offer for a transaction type, a flag and a
// slot. For 'C' the flag switches the To box from external accounts to categories and pots. An
// empty list means the slot takes no account.
TEST(TxnSlotTypes, EachBoxOfTheInputFormListsTheKindItsSlotTakes) {
    const std::vector<int> ext{kTypeExternal}, cpty{kTypeCounterparty}, internal{kTypeCategory, kTypePot};
    EXPECT_EQ(slot_types('P', false, TxnSlot::Accid1), ext);
    EXPECT_EQ(slot_types('R', false, TxnSlot::Accid2), cpty);
    EXPECT_EQ(slot_types('P', false, TxnSlot::Accid4), internal);
    EXPECT_EQ(slot_types('C', false, TxnSlot::Accid1), ext);
    EXPECT_EQ(slot_types('C', false, TxnSlot::Accid2), ext) << "the To account of an external transfer";
    EXPECT_EQ(slot_types('C', true, TxnSlot::Accid2), internal);
    EXPECT_TRUE(slot_types('C', false, TxnSlot::Accid4).empty());
    EXPECT_TRUE(slot_types('D', false, TxnSlot::Accid1).empty());
}

}  // namespace posting_testing
