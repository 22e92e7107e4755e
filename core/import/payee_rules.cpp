/*
 * Stores payee rules in the imprule table and proposes a counterparty and category for a statement
 * line. PayeeProposer reads the rules (longest pattern first) and the counterparty and external
 * account names once, when it is built. propose() then tries the rules against the payee and memo,
 * and falls back to an exact name match. For a counterparty's category it asks best_ctgy(), whose
 * answers are cached per counterparty and direction.
 */
#include "core/import/payee_rules.h"

#include <QHash>
#include <algorithm>

#include "core/db/sql.h"
#include "core/import/import_tables.h"
#include "core/store/acctypes.h"
#include "qwellib/text.h"

namespace mintor {

std::vector<PayeeRule> read_payee_rules(Core& core) {
    std::vector<PayeeRule> out;
    // With no rules table yet there are no rules, and no query is run.
    if (!import_table_exists(core, QStringLiteral("imprule"))) return out;
    QSqlQuery q = open_query(core, QStringLiteral("select id, pattern, cptyid, ctgyid, learned from imprule"));
    while (q.next()) {
        PayeeRule r;
        r.id = q.value(0).toInt();
        r.pattern = q.value(1).toString().trimmed().toLower();
        r.cptyid = q.value(2).toInt();
        r.ctgyid = q.value(3).toInt();
        r.learned = q.value(4).toInt() != 0;
        out.push_back(r);
    }
    // Longest pattern first, so "amazon prime" is tried before "amazon". The sort is stable, so
    // patterns of equal length keep the order the query returned.
    std::stable_sort(out.begin(), out.end(),
                     [](const PayeeRule& a, const PayeeRule& b) { return a.pattern.size() > b.pattern.size(); });
    return out;
}

bool save_payee_rule(Core& core, PayeeRule& rule) {
    // Normalised as read_payee_rules() does and cut to 80 characters before the checks, so a
    // pattern of only spaces is refused without touching the database.
    rule.pattern = rule.pattern.trimmed().toLower().left(80);
    if (rule.pattern.isEmpty() || rule.cptyid <= 0) return false;
    ensure_import_tables(core);
    if (rule.id <= 0) {
        // A new id is one above the highest (1 in an empty table) and is written back into rule
        // for the caller.
        rule.id = int(query_int64(core, QStringLiteral("select coalesce(max(id), 0) + 1 from imprule")));
        exec_sql(core, QStringLiteral("insert into imprule (id, pattern, cptyid, ctgyid, learned) values (%1, %2, %3, %4, %5)")
                           .arg(rule.id)
                           .arg(qwel::sql_quote(rule.pattern))
                           .arg(rule.cptyid)
                           .arg(rule.ctgyid)
                           .arg(rule.learned ? 1 : 0));
    } else {
        exec_sql(core, QStringLiteral("update imprule set pattern=%2, cptyid=%3, ctgyid=%4, learned=%5 where id=%1")
                           .arg(rule.id)
                           .arg(qwel::sql_quote(rule.pattern))
                           .arg(rule.cptyid)
                           .arg(rule.ctgyid)
                           .arg(rule.learned ? 1 : 0));
    }
    return true;
}

void delete_payee_rule(Core& core, int id) {
    if (!import_table_exists(core, QStringLiteral("imprule"))) return;
    exec_sql(core, QStringLiteral("delete from imprule where id=") + QString::number(id));
}

// Names are matched trimmed and in lower case; accounts with an empty name are skipped.
PayeeProposer::PayeeProposer(Core& core) : core_(core), rules_(read_payee_rules(core)) {
    QSqlQuery q = open_query(core, QStringLiteral("select id, name, type2 from account where type2 in (1, 4)"));
    while (q.next()) {
        const QString name = q.value(1).toString().trimmed().toLower();
        if (name.isEmpty()) continue;
        auto& map = q.value(2).toInt() == kTypeCounterparty ? cpty_by_name_ : ext_by_name_;
        // When two accounts share a name in lower case, the first row returned keeps it.
        if (!map.contains(name)) map.insert(name, q.value(0).toInt());
    }
}

int PayeeProposer::best_ctgy(int cptyid, bool money_in) {
    // Puts the direction in the low bit: counterparty 7 gives 14 for payments and 15 for receipts.
    const qint64 key = qint64(cptyid) * 2 + (money_in ? 1 : 0);
    auto it = ctgy_cache_.find(key);
    if (it != ctgy_cache_.end()) return it.value();
    // the category the counterparty was first linked with in that direction
    const int best = int(query_int64(core_, QStringLiteral("select first 1 ctgyid from cptyctgy where cptyid=%1 and "
                                                           "purchsale='%2' and coalesce(hidden, 0)=0")
                                                .arg(cptyid)
                                                .arg(money_in ? QStringLiteral("S") : QStringLiteral("P")),
                                     0));
    // The result is cached whatever the query gave, so each counterparty and direction is queried
    // at most once; receipts look up purchsale 'S' and payments 'P'.
    ctgy_cache_.insert(key, best);
    return best;
}

PayeeProposal PayeeProposer::propose(const QString& payee, const QString& memo, bool money_in) {
    PayeeProposal p;
    // Rules match anywhere in the payee and memo joined by a space, in lower case. The first hit
    // in longest-first order wins, and the ledger is not consulted.
    const QString text = (payee + QLatin1Char(' ') + memo).toLower();
    for (const PayeeRule& r : rules_) {
        if (!r.pattern.isEmpty() && text.contains(r.pattern)) {
            p.cptyid = r.cptyid;
            p.ctgyid = r.ctgyid;
            p.from_rule = true;
            return p;
        }
    }
    // Without a rule, only an exact name match counts: a counterparty first, then an external
    // account, whose proposal keeps ctgyid 0.
    const QString name = payee.trimmed().toLower();
    if (name.isEmpty()) return p;
    if (const auto it = cpty_by_name_.find(name); it != cpty_by_name_.end()) {
        p.cptyid = it.value();
        p.ctgyid = best_ctgy(p.cptyid, money_in);
    } else if (const auto e = ext_by_name_.find(name); e != ext_by_name_.end()) {
        p.cptyid = e.value();  // one of the user's own accounts: a transfer
    }
    return p;
}

}  // namespace mintor
