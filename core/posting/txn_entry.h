#pragma once
// Building a transaction from what the user typed into the input form: the form gathers its
// boxes, ticks and picked accounts into an EntryForm, and build_entry checks them in order and
// fills the record (and the cashback, split, FX and batch parts) that save_entered_txn stores.
// Each refusal is told to the user and gives false; nothing here writes to the ledger except
// the counterparty's credit account that a "Credit" payment or receipt needs (credit.h) and
// the open and close dates chk_acc_open may be told to change.

#include <QChar>
#include <QString>

#include "core/db/core.h"
#include "core/posting/txn_save.h"
#include "core/store/records.h"

namespace mintor {

// The widths of the txn row's text columns, in bytes of UTF-8.
constexpr int kTxnRefBytes = 20;
constexpr int kTxnNarrativeBytes = 40;

enum class EntryType { Payment, Receipt, Transfer, FX };

// The input form's boxes, as the user left them.
struct EntryForm {
    bool edit_mode = false;
    bool editing_master = false;  // edit mode on a repeater master
    int old_batchnum = 0;         // edit mode: the batch the transaction is in

    EntryType type = EntryType::Payment;
    bool credit = false;        // payment type "Credit" (payments and receipts)
    bool internal_tfr = false;  // transfer type "Internal"
    bool fx_buy = true;         // FX: "I buy foreign currency" (else "I sell")

    bool actual_on = false;  // "Actual txn date" ticked
    QString actual_text;
    bool posting_offered = true;  // the posting-date panel is shown
    bool posting_on = false;      // "Posting date" ticked
    QString posting_text;

    QString ccy;  // the form's currency
    QString amount_text;

    // payments, receipts and FX
    int ext_acc = 0, ext_chnum = 0, cpty = 0, int_acc = 0;
    // transfers (external or internal)
    int from_acc = 0, from_chnum = 0, to_acc = 0;

    QString description, reference;
    bool cancelled = false;

    // "Repeat" page
    bool repeat = false;
    QChar freq = QLatin1Char(' ');  // 'D', 'W', 'M', 'Y'; ' ' = none chosen
    QString increment_text = QStringLiteral("1");
    QString until_text, count_text, reminder_text;
    bool active = true;

    // "Cashback" page (the cash account is the CashbackAccId setting)
    bool cashback = false;
    QString cashback_text;

    // FX
    int fx_acc = 0, fx_chnum = 0;
    QString fx_ccy, fx_amount_text, commission_text, rate_text;

    // "Batch" page
    BatchChoice batch = BatchChoice::None;
    QString batch_text;

    // "Split" page: the first internal account is int_acc
    bool split = false;
    QString split_total_text, split1_text, split2_text;
    int split_acc2 = 0;
};

// The split check ("Calculate", and the save): empty boxes may be worked out — a missing total
// is the sum of the parts, a missing part the total less the other; every amount must be a
// valid amount of 0 or more, part 1 + part 2 must equal the total and both internal accounts
// be chosen. Refusals: "Internal account not specified" (no first internal account) or
// "Invalid / incomplete Split details". On success the three texts are the normalised amounts.
bool check_split(QString& total_text, QString& part1_text, QString& part2_text, int acc1, int acc2,
                 qint64* part1 = nullptr, qint64* part2 = nullptr);

// What building the record leaves for the form's next entry.
struct EntryBuilt {
    TxnEntry entry;          // the record and its parts, ready for save_entered_txn
    bool batch_reset = false;  // the batch choice goes back to None after the save
    int credit_acc = 0;      // the credit account that replaced the external account (0 = none)
};

// Builds and checks the record from the form, in the order the user meets the refusals:
// dates, period, amount and value, accounts (the counterparty before its credit account),
// FX, type, cashback, texts, repeat and batch. False after the refusal has been told.
bool build_entry(Core& core, const EntryForm& form, EntryBuilt& out);

// The foreign amount at the rate ("calc fgn"), and the home amount from it ("calc home"),
// rounded to the minor unit; false when the rate is not above 0.
bool fx_foreign_amount(qint64 home, double rate, qint64& foreign);
bool fx_home_amount(qint64 foreign, double rate, qint64& home);

}  // namespace mintor
