#pragma once
// Payee rules: a statement line whose payee or memo contains a rule's text (letter case
// aside) gets the rule's counterparty and category. The rules are the user's (added and
// changed here) and those an import learns: a line the user completed by hand teaches a rule
// for its payee. Without a rule, a counterparty whose name is the payee is taken, with the
// category first linked with it in that direction (the counterparty-category links of earlier
// payments and receipts).

#include <QHash>
#include <QString>
#include <vector>

#include "core/db/core.h"

namespace mintor {

struct PayeeRule {
    int id = 0;
    QString pattern;  // kept in lower case
    int cptyid = 0;   // a counterparty, or an external account (the line is then a transfer)
    int ctgyid = 0;   // a category or pot; 0 none
    bool learned = false;
};

// All rules, longest pattern first (the most particular rule wins). Empty when the rules
// table does not exist yet.
std::vector<PayeeRule> read_payee_rules(Core& core);

// Adds a rule (id 0: a new id) or updates it; creates the import tables when needed. Not
// committed. False for an empty pattern or a counterparty of 0.
bool save_payee_rule(Core& core, PayeeRule& rule);
void delete_payee_rule(Core& core, int id);

// What the rules and the ledger propose for a line's text: cptyid and ctgyid (0 when nothing
// is known); from_rule tells whether a rule gave them.
struct PayeeProposal {
    int cptyid = 0;
    int ctgyid = 0;
    bool from_rule = false;
};

// Proposes from the rules, then from the ledger (the counterparty or external account named
// as the payee; a counterparty's linked category for payments (money_in false) or
// receipts). Reads what it needs once and keeps it for the next lines.
class PayeeProposer {
public:
    explicit PayeeProposer(Core& core);
    PayeeProposal propose(const QString& payee, const QString& memo, bool money_in);

private:
    Core& core_;
    std::vector<PayeeRule> rules_;
    QHash<QString, int> cpty_by_name_;        // lower-case name -> counterparty id
    QHash<QString, int> ext_by_name_;         // lower-case name -> external account id
    QHash<qint64, int> ctgy_cache_;           // cptyid * 2 + money_in -> category (or -1 none)
    int best_ctgy(int cptyid, bool money_in);
};

}  // namespace mintor
