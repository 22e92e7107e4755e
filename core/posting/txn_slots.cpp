// The accounts each slot of a transaction takes (see txn_slots.h).
#include "core/posting/txn_slots.h"

#include <QSqlRecord>
#include <algorithm>

#include "core/db/bulk.h"
#include "core/store/acctypes.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor {

namespace {

// what_it_wants compares a slot's list against these vectors for exact equality. Any list not
// equal to kExternal, kCounterparty or kInternal, kPosting included, gets the phrase "an account
// that takes postings".
const std::vector<int> kExternal{kTypeExternal};
const std::vector<int> kCounterparty{kTypeCounterparty};
const std::vector<int> kInternal{kTypeCategory, kTypePot};
const std::vector<int> kPosting{kTypeExternal, kTypeCategory, kTypeCounterparty, kTypePot};

// An empty title is how txn_accounts_refusal spots an unknown type letter. A new letter therefore
// needs a title here as well as its slots in slot_types.
QString type_title(QChar type) {
    switch (type.unicode()) {
    case 'P': return QStringLiteral("Payment");
    case 'R': return QStringLiteral("Receipt");
    case 'C': return QStringLiteral("Transfer");
    case 'F': return QStringLiteral("FX Gain/Loss");
    case 'D': return QStringLiteral("Diary entry");
    case 'Z': return QStringLiteral("Reconciled Balance");
    default: return QString();
    }
}

// The index is 0, 1 or 2 for Accid1, Accid2 or Accid4, and the name list is chosen by type letter.
// For example, type 'C' with Accid2 gives "To account". 'F', 'D' and unknown letters use the
// generic ordinal names.
QString role(QChar type, TxnSlot slot) {
    const int i = slot == TxnSlot::Accid1 ? 0 : slot == TxnSlot::Accid2 ? 1 : 2;
    static const char* const pr[] = {"External account", "Counterparty", "Internal account"};
    static const char* const c[] = {"From account", "To account", "third account"};
    static const char* const z[] = {"reconciled account", "second account", "third account"};
    static const char* const other[] = {"first account", "second account", "third account"};
    const char* const* names = type == QLatin1Char('P') || type == QLatin1Char('R') ? pr
                               : type == QLatin1Char('C')                           ? c
                               : type == QLatin1Char('Z')                           ? z
                                                                                    : other;
    return QString::fromLatin1(names[i]);
}

// "an external account", "a category", ... for one account type.
QString what_it_is(int type2) {
    switch (type2) {
    case kTypeExternal: return QStringLiteral("an external account");
    case kTypeCategory: return QStringLiteral("a category");
    case kTypePot: return QStringLiteral("a pot");
    case kTypeCounterparty: return QStringLiteral("a counterparty");
    case kTypeExternalGroup:
    case kTypeCptyGroup:
    case kTypeInternalGroup: return QStringLiteral("a group");
    case kTypeDiary: return QStringLiteral("the diary");
    default: return QStringLiteral("an account of type ") + QString::number(type2);
    }
}

// What a slot taking these types wants.
QString what_it_wants(const std::vector<int>& types) {
    if (types == kExternal) return QStringLiteral("an external account");
    if (types == kCounterparty) return QStringLiteral("a counterparty");
    if (types == kInternal) return QStringLiteral("a category or a pot");
    return QStringLiteral("an account that takes postings");
}

bool takes(const std::vector<int>& types, int type2) {
    return std::find(types.begin(), types.end(), type2) != types.end();
}

struct Found {
    bool exists = false;
    int type2 = 0;
    QString name;
};

// exists stays false when no row is read. The name is trimmed only for use in messages.
Found find_account(Core& core, int id) {
    Found f;
    QSqlRecord row;
    if (!read_first_row(core, QStringLiteral("select type2, name from account where id=") + QString::number(id), row))
        return f;
    f.exists = true;
    f.type2 = row.value(0).toInt();
    f.name = row.value(1).toString().trimmed();
    return f;
}

}  // namespace

// For 'C' both Accid1 and Accid2 take the same list, chosen by internal_tfr: an internal
// transfer's Accid2 takes a category or pot. 'D' and any other letter fall to the default, so none
// of their slots take an account.
std::vector<int> slot_types(QChar type, bool internal_tfr, TxnSlot slot) {
    switch (type.unicode()) {
    case 'P':
    case 'R':
        return slot == TxnSlot::Accid1 ? kExternal : slot == TxnSlot::Accid2 ? kCounterparty : kInternal;
    case 'C':
        if (slot == TxnSlot::Accid4) return {};
        return internal_tfr ? kInternal : kExternal;
    case 'F':
        return slot == TxnSlot::Accid4 ? std::vector<int>{} : kPosting;
    case 'Z':
        return slot == TxnSlot::Accid1 ? kPosting : std::vector<int>{};
    default:
        return {};
    }
}

QString txn_accounts_refusal(Core& core, const TTxn& rec, bool posted_only) {
    const QString title = type_title(rec.type);
    if (title.isEmpty())
        return QStringLiteral("Cannot save a transaction of type ") + qwel::dquote(QString(rec.type)) +
               QStringLiteral(": there is no such type");
    const QString head = QStringLiteral("Cannot save this ") + title + QStringLiteral(": ");
    const QChar t = rec.type;

    // a transfer is of the kind of its first account
    bool internal_tfr = false;
    // The transfer kind comes from the first account. When accid1 is 0 or does not exist,
    // internal_tfr stays false, and the loop reports that slot as missing or nonexistent before
    // any kind mismatch.
    Found first;
    if (rec.accid1 > 0) {
        first = find_account(core, rec.accid1);
        internal_tfr = first.exists && is_internal_type(first.type2);
    }

    // which slots must be filled
    const bool need2 = t == QLatin1Char('P') || t == QLatin1Char('R') || t == QLatin1Char('C');
    const bool need1 = need2 || t == QLatin1Char('F') || t == QLatin1Char('Z');

    // The slots are checked in order, so only the first problem found is reported.
    const struct {
        TxnSlot slot;
        int id;
        bool needed;
    } checks[] = {{TxnSlot::Accid1, rec.accid1, need1}, {TxnSlot::Accid2, rec.accid2, need2},
                 {TxnSlot::Accid4, rec.accid4, false}};
    for (const auto& s : checks) {
        const std::vector<int> types = slot_types(t, internal_tfr, s.slot);
        const QString r = role(t, s.slot);
        if (s.id == 0) {
            if (s.needed) return head + QStringLiteral("no ") + r + QStringLiteral(" given");
            continue;
        }
        // A filled slot the type does not take is skipped under posted_only. Otherwise it is
        // refused, with a separate wording for a diary entry, which takes no accounts at all.
        if (types.empty()) {
            if (posted_only) continue;
            if (t == QLatin1Char('D')) return head + QStringLiteral("it takes no accounts");
            return head + QStringLiteral("it takes no ") + r;
        }
        // The Accid1 lookup made for the transfer kind is reused, so that slot needs no second
        // query.
        const Found f = s.slot == TxnSlot::Accid1 ? first : find_account(core, s.id);
        if (!f.exists || s.id < 0)
            return head + QStringLiteral("its ") + r + QStringLiteral(" (#") + QString::number(s.id) +
                   QStringLiteral(") does not exist");
        // An example message: a payment whose counterparty slot holds a category gives "Cannot
        // save this Payment: its Counterparty "Food" is a category, where a counterparty belongs".
        if (!takes(types, f.type2)) {
            QString why = head + QStringLiteral("its ") + r + QStringLiteral(" ") + qwel::dquote(f.name) +
                          QStringLiteral(" is ") + what_it_is(f.type2) + QStringLiteral(", where ") +
                          what_it_wants(types) + QStringLiteral(" belongs");
            // A transfer's second slot depends on the From account's kind, so the refusal says
            // which kind was assumed.
            if (t == QLatin1Char('C') && s.slot == TxnSlot::Accid2)
                why += internal_tfr ? QStringLiteral(" (the From account is internal)")
                                    : QStringLiteral(" (the From account is external)");
            return why;
        }
    }
    // This runs only after every slot has passed. For 'C' and 'F' the same id in both slots is
    // refused; accid1 is nonzero here, since both types require it.
    if ((t == QLatin1Char('C') || t == QLatin1Char('F')) && rec.accid1 == rec.accid2)
        return head + QStringLiteral("its ") + role(t, TxnSlot::Accid1) + QStringLiteral(" and ") +
               role(t, TxnSlot::Accid2) + QStringLiteral(" are the same account");
    return QString();
}

// The message is shown and false is returned on any refusal. An empty refusal means the accounts
// fit.
bool chk_txn_accounts(Core& core, const TTxn& rec, bool posted_only) {
    const QString why = txn_accounts_refusal(core, rec, posted_only);
    if (why.isEmpty()) return true;
    qwel::show_msg(why);
    return false;
}

}  // namespace mintor
