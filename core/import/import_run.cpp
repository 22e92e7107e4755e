/*
 * Turns a parsed statement into a preview for one external account, then writes that preview to
 * the ledger. prepare_import checks the account and currencies, drops bank ids that occur more
 * than once, matches lines against the ledger, proposes counterparties from payee rules or QIF
 * transfer names, and looks up exchange rates. The user then picks accounts (pick_line_accounts),
 * or apply_unattended_defaults fills them in. import_problems and rate_problems list what blocks
 * the import. commit_import then writes everything as one abandonable bulk unit: new
 * counterparties, date questions, transactions, bank ids, reconciliation marks and learned payee
 * rules. The preview's accs map is shared by every step for names, types and currencies.
 */
#include "core/import/import_run.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <optional>

#include "core/balances/running_balances.h"
#include "core/db/abandon.h"
#include "core/db/bulk.h"
#include "core/db/dbstatus.h"
#include "core/db/sql.h"
#include "core/db/transactions.h"
#include "core/db/params.h"
#include "core/db/sqlvalues.h"
#include "core/import/import_tables.h"
#include "core/import/payee_rules.h"
#include "core/import/statement_amount.h"
#include "core/maintenance/txn_checks.h"
#include "core/store/base_value.h"
#include "core/store/ids.h"
#include "qwellib/dialogs.h"
#include "core/posting/txn_save.h"
#include "core/posting/txn_value.h"
#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "core/store/txnrows.h"
#include "qwellib/amounts.h"
#include "qwellib/text.h"

namespace mintor {

namespace {
// Replaces pv.accs with every account of type2 1, 3, 4 or 6, keyed by id, with name and currency
// trimmed; later lookups by type and currency depend on this map.
void read_import_accs(Core& core, ImportPreview& pv) {
    pv.accs.clear();
    QSqlQuery q = open_query(core, QStringLiteral("select id, type2, name, ccy from account where type2 in (1, 3, 4, 6)"));
    while (q.next())
        pv.accs.insert(q.value(0).toInt(),
                       {q.value(1).toInt(), q.value(2).toString().trimmed(), q.value(3).toString().trimmed()});
}

// An id missing from pv.accs is shown as "#" and its number, e.g. "#42", rather than an empty
// name.
QString name_of(const ImportPreview& pv, int id) {
    const auto it = pv.accs.find(id);
    return it == pv.accs.end() ? QStringLiteral("#") + QString::number(id) : it->name;
}

// The description a line's transaction gets.
QString line_narrative(const StatementLine& l) {
    // Starts from line_text and appends the memo only when payee and memo are both non-blank and
    // differ, so a memo repeating the payee is not doubled. The result is whitespace-collapsed and
    // cut to kImportNarrativeBytes.
    QString t = line_text(l);
    if (!l.payee.trimmed().isEmpty() && !l.memo.trimmed().isEmpty() && l.memo.trimmed() != l.payee.trimmed())
        t += QStringLiteral(" ") + l.memo.trimmed();
    return fit_utf8(t.simplified(), kImportNarrativeBytes);
}

// Records which transaction a bank id went to. Lines with no bank id record nothing, including
// those whose repeated id prepare_import cleared.
void store_bank_id(Core& core, int accid, const StatementLine& l, int txnid) {
    if (l.bank_id.isEmpty()) return;
    exec_write(core, QStringLiteral("insert into impbankid (accid, bankid, txnid) values (%1, %2, %3)")
                         .arg(accid)
                         .arg(qwel::sql_quote(fit_utf8(l.bank_id, kImportBankIdBytes)))
                         .arg(txnid));
}

// The account's postings of the transactions, marked reconciled a few hundred at a time.
// "objid+0" keeps the server on the transaction id index (a few hundred exact lookups)
// rather than the account's index (every posting of the account).
void mark_all_reconciled(Core& core, const QList<int>& txnids, int accid) {
    // Sends the ids 500 at a time, so 1200 ids make three updates (0–499, 500–999, 1000–1199).
    // Only postings still at reconcode 0 change.
    for (qsizetype from = 0; from < txnids.size(); from += 500) {
        QStringList ids;
        for (qsizetype i = from; i < qMin(from + 500, txnids.size()); ++i) ids << QString::number(txnids.at(i));
        exec_write(core, QStringLiteral("update pstg set reconcode=1 where objid+0=%1 and reconcode=0 and txnid in (%2)")
                             .arg(accid)
                             .arg(ids.join(QLatin1Char(','))));
    }
}
}  // namespace

// Text that already fits is returned as it is. Otherwise whole characters are copied until the
// next would pass the limit, keeping surrogate pairs together so no character is split. For
// example, "été" is 5 bytes; with a limit of 4 it becomes "ét" (3 bytes), because the final é
// needs 2 more. Copying stops at the first character that does not fit, even if later ones would.
QString fit_utf8(const QString& text, int bytes) {
    if (text.toUtf8().size() <= bytes) return text;
    QString out;
    int used = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size();
        const QString ch = pair ? text.mid(i, 2) : text.mid(i, 1);
        const int n = int(ch.toUtf8().size());
        if (used + n > bytes) break;
        out += ch;
        used += n;
        if (pair) ++i;
    }
    return out;
}

// ' ' marks a line that creates no transaction (not taken, or matched). 'C' marks a transfer, when
// the counterparty is an external account. Otherwise a negative amount gives 'P' and zero or
// positive gives 'R'.
QChar line_txn_type(const ImportPreview& pv, const ImportLine& l) {
    if (!l.take || l.match.status == LineStatus::Matched) return QLatin1Char(' ');
    const auto it = pv.accs.find(l.cptyid);
    if (it != pv.accs.end() && it->type2 == kTypeExternal) return QLatin1Char('C');
    return l.st.amount < 0 ? QLatin1Char('P') : QLatin1Char('R');
}

// The order of tests decides the wording: a zero line reads as skipped for its amount before any
// duplicate reason, and a matched line never reaches the counterparty text.
QString line_becomes(const ImportPreview& pv, const ImportLine& l) {
    if (l.zero) return QStringLiteral("skipped: amount 0");
    if (!l.take)
        return l.match.txnid ? QStringLiteral("skipped: duplicate of txn ") + QString::number(l.match.txnid)
                             : QStringLiteral("skipped");
    if (l.match.status == LineStatus::Matched) return QStringLiteral("reconciles txn ") + QString::number(l.match.txnid);
    const QChar type = line_txn_type(pv, l);
    const bool out = l.st.amount < 0;
    if (type == QLatin1Char('C'))
        return (out ? QStringLiteral("transfer to ") : QStringLiteral("transfer from ")) + name_of(pv, l.cptyid);
    QString who;
    if (l.cptyid > 0) who = name_of(pv, l.cptyid);
    else if (!l.new_cpty_name.isEmpty()) who = QStringLiteral("new counterparty \"") + l.new_cpty_name + QStringLiteral("\"");
    else return QStringLiteral("no counterparty yet");
    QString text = (out ? QStringLiteral("payment to ") : QStringLiteral("receipt from ")) + who;
    if (l.ctgyid > 0)
        text += (l.default_ctgy ? QStringLiteral(" (default category ") : QStringLiteral(" (")) + name_of(pv, l.ctgyid) +
                QStringLiteral(")");
    else
        text += QStringLiteral(" (no category)");
    return text;
}

// An index outside the lines is ignored. Picked ids missing from pv.accs are read in, so name_of
// and line_txn_type can see them. An id of 0 or less leaves that choice unchanged. The picked flag
// makes commit_import learn a payee rule from the line.
void pick_line_accounts(Core& core, ImportPreview& pv, int index, int cptyid, int ctgyid) {
    if (index < 0 || index >= int(pv.lines.size())) return;
    ImportLine& l = pv.lines[size_t(index)];
    for (int id : {cptyid, ctgyid}) {
        if (id > 0 && !pv.accs.contains(id)) {
            Tacc a;
            if (read_acc(core, id, a)) pv.accs.insert(id, {a.type2, a.name.trimmed(), a.ccy.trimmed()});
        }
    }
    if (cptyid > 0) {
        l.cptyid = cptyid;
        l.new_cpty_name.clear();
    }
    if (ctgyid > 0) {
        l.ctgyid = ctgyid;
        l.default_ctgy = false;
    }
    l.picked = true;
}

// Starts from an empty preview, so on refusal pv holds at most the account that was read.
bool prepare_import(Core& core, int accid, const Statement& st, ImportPreview& pv, QString& error) {
    pv = ImportPreview();
    if (!read_acc(core, accid, pv.acc)) {
        error = QStringLiteral("Account not found ") + QString::number(accid);
        return false;
    }
    if (pv.acc.type2 != kTypeExternal) {
        error = QStringLiteral("\"") + pv.acc.name.trimmed() + QStringLiteral("\" is not an external account");
        return false;
    }
    // An empty statement currency skips this check; otherwise the comparison ignores case.
    if (!st.ccy.isEmpty() && st.ccy.compare(pv.acc.ccy.trimmed(), Qt::CaseInsensitive) != 0) {
        error = QStringLiteral("Statement currency ") + st.ccy + QStringLiteral(" does not match the account's ") +
                pv.acc.ccy.trimmed();
        return false;
    }
    for (const StatementLine& l : st.lines) {
        if (!amount_ccy_fits(l.ccy, pv.acc.ccy)) {
            error = QStringLiteral("line %1: the amount is in %2, the account is in %3")
                        .arg(l.line_no)
                        .arg(l.ccy == QLatin1String("$") ? QStringLiteral("dollars") : l.ccy, pv.acc.ccy.trimmed());
            return false;
        }
    }
    // The statement is copied so that clearing repeated bank ids below leaves the caller's
    // statement untouched.
    pv.st = st;
    read_import_accs(core, pv);
    // Keys are lower-case names, so the QIF name lookup ignores case. If two such accounts share a
    // name, one of them wins in no set order.
    QHash<QString, int> ext_by_name;  // the user's other external accounts, for QIF transfers
    const QString acc_ccy = pv.acc.ccy.trimmed();
    for (auto it = pv.accs.cbegin(); it != pv.accs.cend(); ++it)
        if (it->type2 == kTypeExternal && it.key() != accid && it->ccy == acc_ccy) ext_by_name.insert(it->name.toLower(), it.key());
    // a transfer only with an account in the same currency (as the transaction form has it)
    auto other_currency = [&](int id) {
        const auto a = pv.accs.find(id);
        return a != pv.accs.end() && a->type2 == kTypeExternal && a->ccy != acc_ccy;
    };
    // a bank id written on two lines of the statement tells them apart from nothing: not used
    QHash<QString, int> id_count;
    for (const StatementLine& l : st.lines)
        if (!l.bank_id.isEmpty()) ++id_count[l.bank_id];
    for (StatementLine& l : pv.st.lines)
        if (id_count.value(l.bank_id, 0) > 1) l.bank_id.clear();
    // Indexed alongside pv.st.lines below, so it must hold one match per line.
    const std::vector<LineMatch> matches = match_statement(core, accid, pv.st.lines);
    PayeeProposer proposer(core);
    pv.lines.reserve(st.lines.size());
    for (size_t i = 0; i < st.lines.size(); ++i) {
        ImportLine l;
        l.st = pv.st.lines[i];
        l.match = matches[i];
        // Duplicates start untaken; the user may still take them.
        l.take = l.match.status != LineStatus::Duplicate;
        // A new line of amount 0 is skipped; a zero line that matched is still taken and
        // reconciled.
        if (l.st.amount == 0 && l.match.status == LineStatus::New) {
            l.zero = true;
            l.take = false;
        }
        if (l.match.status != LineStatus::Matched) {
            const PayeeProposal p = proposer.propose(l.st.payee, l.st.memo, l.st.amount > 0);
            // A proposal naming the account itself, or an external account in another currency, is
            // ignored. Proposed ids not in pv.accs become 0.
            if (p.cptyid != accid && !other_currency(p.cptyid)) {
                l.cptyid = pv.accs.contains(p.cptyid) ? p.cptyid : 0;
                l.ctgyid = pv.accs.contains(p.ctgyid) ? p.ctgyid : 0;
                l.from_rule = p.from_rule;
            }
            // The QIF transfer name is used only when no payee rule applied. A transfer carries no
            // category, so the category is cleared.
            if (!l.from_rule && !l.st.transfer_account.isEmpty()) {
                const int other = ext_by_name.value(l.st.transfer_account.toLower(), 0);
                if (other > 0) {
                    l.cptyid = other;
                    l.ctgyid = 0;
                }
            }
        }
        pv.lines.push_back(l);
    }
    // the rates of a foreign-currency account's lines, read once
    const QString ccy = pv.acc.ccy.trimmed();
    // Rates are read only when the account's currency differs from the base currency.
    pv.foreign = ccy != core.run.base_ccy.trimmed();
    if (pv.foreign && !pv.lines.empty()) {
        std::vector<std::pair<int, double>> rates;  // yyyymmdd, rate; in date order
        QSqlQuery q = open_query(core, QStringLiteral("select rdate, rate from rate where ccycode=") + qwel::sql_quote(ccy) +
                                           QStringLiteral(" order by rdate"));
        while (q.next()) rates.push_back({q.value(0).toInt(), q.value(1).toDouble()});
        for (ImportLine& l : pv.lines) {
            const int d = qwel::date_to_int(l.st.date);
            // rates is sorted by day. upper_bound finds the first rate after the line's day, and
            // the step back gives the latest on or before it. With rates on the 1st and 15th, a
            // line on the 10th takes the 1st's rate. A line before every rate keeps no rate.
            auto it = std::upper_bound(rates.begin(), rates.end(), d,
                                       [](int v, const std::pair<int, double>& r) { return v < r.first; });
            if (it == rates.begin()) continue;
            --it;
            l.rate = it->second;
            l.rate_date = qwel::int_to_date(it->first);
        }
    }
    return true;
}

// Only taken, unmatched lines are checked. A line with a rate dated exactly on its own day passes,
// as do lines of a base-currency account and transfers. any_without_rate reports whether some line
// has no rate on or before its date.
QStringList rate_problems(const ImportPreview& pv, bool* any_without_rate) {
    QStringList out;
    if (any_without_rate) *any_without_rate = false;
    for (const ImportLine& l : pv.lines) {
        if (!l.take || l.match.status == LineStatus::Matched) continue;
        if (l.rate > 0 && l.rate_date == l.st.date) continue;
        if (!pv.foreign || line_txn_type(pv, l) == QLatin1Char('C')) continue;
        QString t = QStringLiteral("line %1: no %2 rate on %3").arg(l.st.line_no).arg(pv.acc.ccy.trimmed(), qwel::format_date(l.st.date));
        if (l.rate > 0) {
            t += QStringLiteral(" (the closest is %1 of %2)").arg(QString::number(l.rate, 'f', 5), qwel::format_date(l.rate_date));
        } else {
            t += QStringLiteral(" (none on or before it)");
            if (any_without_rate) *any_without_rate = true;
        }
        out << t;
    }
    return out;
}

// Gives each taken, unmatched line without a counterparty a new one, named from line_text, else
// the QIF transfer name, else "Unknown payee". Non-transfer lines with no category get the default
// category, but only when that id is in pv.accs.
void apply_unattended_defaults(Core& core, ImportPreview& pv) {
    const int dflt = core.settings.default_ctgy_id;
    for (ImportLine& l : pv.lines) {
        if (!l.take || l.match.status == LineStatus::Matched) continue;
        if (l.cptyid <= 0 && l.new_cpty_name.isEmpty()) {
            QString name = fit_utf8(line_text(l.st).simplified(), kImportNameBytes);
            if (name.isEmpty()) name = fit_utf8(l.st.transfer_account.simplified(), kImportNameBytes);
            l.new_cpty_name = name.isEmpty() ? QStringLiteral("Unknown payee") : name;
        }
        if (line_txn_type(pv, l) != QLatin1Char('C') && l.ctgyid <= 0 && dflt > 0 && pv.accs.contains(dflt)) {
            l.ctgyid = dflt;
            l.default_ctgy = true;
        }
    }
}

// At most one problem per line, the first that applies. An empty list is what commit_import
// requires.
QStringList import_problems(Core& core, const ImportPreview& pv) {
    QStringList out;
    for (const ImportLine& l : pv.lines) {
        if (!l.take || l.match.status == LineStatus::Matched) continue;
        if (l.cptyid <= 0 && l.new_cpty_name.isEmpty())
            out << QStringLiteral("line %1: no counterparty").arg(l.st.line_no);
        else if (l.cptyid == pv.acc.id)
            out << QStringLiteral("line %1: the counterparty is the account itself").arg(l.st.line_no);
        else if (const auto a = pv.accs.find(l.cptyid);
                 a != pv.accs.end() && a->type2 == kTypeExternal && a->ccy != pv.acc.ccy.trimmed())
            out << QStringLiteral("line %1: a transfer with %2, an account in %3: Account in wrong currency for this "
                                  "transaction")
                       .arg(l.st.line_no)
                       .arg(a->name, a->ccy);
    }
    return out;
}

namespace {

// The counterparties the new lines name and the ledger does not hold, made together: their
// ids allocated once, their rows sent in blocks. Each opens on the earliest line naming it
// (what the input form's open-date check does silently for a new account). made: lower-case
// name -> id, for the names found or made.
bool make_counterparties(Core& core, ImportPreview& pv, QHash<QString, int>& made) {
    // The first counterparty met per lower-case name stands for it, in hash order.
    QHash<QString, int> existing;  // lower-case name -> counterparty
    for (auto it = pv.accs.cbegin(); it != pv.accs.cend(); ++it)
        if (it->type2 == kTypeCounterparty && !existing.contains(it->name.toLower())) existing.insert(it->name.toLower(), it.key());
    QStringList order;                // new names in the order first met
    QHash<QString, QString> display;  // lower-case -> name as written
    QHash<QString, int> first_day;    // lower-case -> earliest yyyymmdd
    // Lines already given a counterparty are passed over. A name matching an existing counterparty
    // maps to it; a new name is kept once, as first written, with its earliest day. For example,
    // "Cafe" dated the 12th and "CAFE" dated the 3rd make one "Cafe" that opens on the 3rd.
    for (const ImportLine& l : pv.lines) {
        if (!l.take || l.match.status == LineStatus::Matched || l.cptyid > 0) continue;
        const QString name = fit_utf8(l.new_cpty_name, kImportNameBytes);
        const QString key = name.toLower();
        if (const int id = existing.value(key, 0); id > 0) {
            made.insert(key, id);
            continue;
        }
        const int d = qwel::date_to_int(l.st.date);
        if (!display.contains(key)) {
            order << key;
            display.insert(key, name);
            first_day.insert(key, d);
        } else if (d < first_day.value(key)) {
            first_day.insert(key, d);
        }
    }
    // No new names: nothing is allocated and no parameter is written.
    if (order.isEmpty()) return true;
    // c serves only as a template: init_acc supplies the currency, rprts and path that every new
    // row shares. Ids run on consecutively from allocate_acc_id.
    Tacc c;
    c.type2 = kTypeCounterparty;
    init_acc(core, c);
    int id = allocate_acc_id(core);
    const QString stamp = sql_stamp(qwel::now_stamp());
    for (const QString& key : order) {
        const QString name = display.value(key);
        exec_write(core, QStringLiteral("insert into account (id, createts, editts, name, ccy, desig, type2, btype, isgrp, "
                                        "bfdbal, bfdval, grpid, reconciled, rprts, allownegbal, allowposbal, sweepto, "
                                        "accwith, cptypays, cptyrcvs, payerdftpot, payeedftpot, opendate, closedate, fav, "
                                        "path) values (%1, %2, %2, %3, %4, '', %5, %6, 0, 0, 0, 0, '', %7, 1, 1, 0, 0, 1, 1, "
                                        "0, 0, %8, 99999999, 0, %9)")
                             .arg(id)
                             .arg(stamp, sql_text(name), sql_text(c.ccy))
                             .arg(kTypeCounterparty)
                             .arg(base_type(kTypeCounterparty))
                             .arg(sql_stamp(c.rprts))
                             .arg(first_day.value(key))
                             .arg(sql_text(c.path)));
        // A movte row with both posting dates at 99999999, since the new counterparty has no
        // postings yet.
        exec_write(core, QStringLiteral("insert into movte (objid, firstpstgdate, lastpstgdate) values (%1, 99999999, 99999999)").arg(id));
        pv.accs.insert(id, {kTypeCounterparty, name, c.ccy.trimmed()});
        made.insert(key, id);
        ++id;
    }
    // The last id used is stored in both the parameter and core.params, so the next allocation
    // continues after it.
    write_param(core, kParamLastAccId, QStringLiteral("lastaccid"), id - 1);
    core.params.lastaccid = id - 1;
    return true;
}

// The input form's questions about the lines' dates, once for the statement: the ledger's
// start date, the period, and the open and close dates of every account posted to.
bool check_line_dates(Core& core, ImportPreview& pv, const QHash<QString, int>& made) {
    // Counts lines before the start date and outside the period, so each question is asked once,
    // naming the first offending line. It also collects each account's earliest and latest day.
    int before_start = 0, outside = 0;
    const ImportLine* first_before = nullptr;
    const ImportLine* first_outside = nullptr;
    QHash<int, std::pair<int, int>> span;  // account -> earliest, latest yyyymmdd
    QSet<int> new_cptys;
    for (int id : made) new_cptys.insert(id);
    auto note = [&](int acc, int d) {
        if (acc <= 0) return;
        auto it = span.find(acc);
        if (it == span.end()) span.insert(acc, {d, d});
        else it.value() = {qMin(it->first, d), qMax(it->second, d)};
    };
    for (const ImportLine& l : pv.lines) {
        if (!l.take || l.match.status == LineStatus::Matched) continue;
        const qwel::Date d = l.st.date;
        // The start-date question applies only when a valid start date is set.
        if (qwel::is_valid_date(core.params.start_date) && qwel::compare_date(d, core.params.start_date) < 0) {
            if (!first_before) first_before = &l;
            ++before_start;
        }
        if (qwel::compare_date(d, core.run.from) < 0 || qwel::compare_date(d, core.run.to) > 0) {
            if (!first_outside) first_outside = &l;
            ++outside;
        }
        const int day = qwel::date_to_int(d);
        note(pv.acc.id, day);
        note(l.cptyid, day);
        note(l.ctgyid, day);
    }
    // A refusal returns false, which commit_import turns into a declined import, not a failure.
    if (before_start > 0 &&
        !qwel::ask_ok(QStringLiteral("%1 line(s) dated before the ledger's start date %2 (the first on line %3, %4)\r")
                          .arg(before_start)
                          .arg(qwel::format_date(core.params.start_date))
                          .arg(first_before->st.line_no)
                          .arg(qwel::format_date(first_before->st.date)) +
                      QStringLiteral("Txn") + QStringLiteral(" date before DB start date")))
        return false;
    if (outside > 0 &&
        !qwel::ask_ok(QStringLiteral("%1 line(s) dated outside the period (the first on line %2)\r")
                          .arg(outside)
                          .arg(first_outside->st.line_no) +
                      QStringLiteral("Txn date ") + qwel::format_date(first_outside->st.date) +
                      QStringLiteral(" is outside period")))
        return false;
    // Each account is checked on its earliest day, and on its latest when that differs.
    // Counterparties just made are skipped.
    for (auto it = span.cbegin(); it != span.cend(); ++it) {
        if (new_cptys.contains(it.key())) continue;  // opened on their first line when made
        Tacc acc;
        acc.id = it.key();
        if (!chk_acc_open(core, acc, qwel::int_to_date(it->first))) return false;
        if (it->second != it->first && !chk_acc_open(core, acc, qwel::int_to_date(it->second))) return false;
    }
    return true;
}

}  // namespace

// A problem gives NotReady before anything is written, and a frozen ledger gives Declined. After
// that, all writing happens in one abandonable bulk unit. failed tells an error apart from the
// user declining, and out is filled only on Done.
ImportResult commit_import(Core& core, ImportPreview& pv, ImportOutcome& out) {
    out = ImportOutcome();
    if (!import_problems(core, pv).isEmpty()) return ImportResult::NotReady;
    if (chk_frozen(core, QStringLiteral("import a statement"))) return ImportResult::Declined;
    ensure_import_tables(core);
    const int accid = pv.acc.id;
    bool failed = false;
    ImportOutcome work;
    int to_write = 0;
    // Counts every taken line, matched ones included, as the total for progress.
    for (const ImportLine& l : pv.lines) to_write += l.take ? 1 : 0;
    auto write_all = [&] {
        // the new counterparties first, so the transactions after them find every account as it stays
        QHash<QString, int> made;  // lower-case name -> counterparty made or found
        if (!make_counterparties(core, pv, made)) {
            failed = true;
            throw Abandon{};
        }
        if (!check_line_dates(core, pv, made)) throw Abandon{};
        QList<int> confirmed;  // matched and created transactions: their postings are reconciled
        int done = 0;
        for (size_t i = 0; i < pv.lines.size(); ++i) {
            ImportLine& l = pv.lines[i];
            // skipped covers duplicates, zero-amount lines and any line the user left out.
            if (!l.take) {
                ++work.skipped;
                continue;
            }
            // Progress is reported every 500 taken lines, and once more with the total at the end.
            if (pv.progress && ++done % 500 == 0) pv.progress(done, to_write);
            if (l.match.status == LineStatus::Matched) {
                confirmed << l.match.txnid;
                store_bank_id(core, accid, l.st, l.match.txnid);
                ++work.matched;
                continue;
            }
            // The key is built exactly as make_counterparties builds it (truncated, lower-case),
            // so the lookup finds the new id. No id means the write is abandoned as failed.
            const int cpty = l.cptyid > 0 ? l.cptyid : made.value(fit_utf8(l.new_cpty_name, kImportNameBytes).toLower(), 0);
            if (cpty <= 0) {
                failed = true;
                throw Abandon{};
            }
            TxnEntry entry;
            init_txn(core, entry.rec);
            TTxn& t = entry.rec;            t.type = line_txn_type(pv, l);
            t.ccy = pv.acc.ccy;
            t.txndate = l.st.date;
            t.actualtxndate = l.st.date;
            t.amt = qAbs(l.st.amount);
            t.ref = fit_utf8(l.st.ref, kImportRefBytes);
            t.narrative = line_narrative(l.st);
            // In a transfer, accid1 is the side money leaves. An amount of -50 gives accid1 = the
            // account, accid2 = the counterparty and amt 50.
            if (t.type == QLatin1Char('C')) {
                t.accid1 = l.st.amount < 0 ? accid : cpty;
                t.accid2 = l.st.amount < 0 ? cpty : accid;
            } else {
                t.accid1 = accid;
                t.accid2 = cpty;
                t.accid4 = l.ctgyid > 0 ? l.ctgyid : 0;
            }
            // The stored closest rate is used only when chosen, for a foreign account and a
            // non-transfer line with a rate. Otherwise calc_txn_val values the line, and a failure
            // abandons the unit.
            if (pv.use_closest_rate && pv.foreign && t.type != QLatin1Char('C') && l.rate > 0) {
                // the closest earlier rate, taken without asking
                const std::optional<qint64> v = exact_base_value(t.amt, l.rate);
                if (!v) throw Abandon{};
                t.rate = l.rate;
                t.val = *v;
            } else if (!calc_txn_val(core, t)) {
                throw Abandon{};
            }
            const EntrySave saved = save_entered_txn(core, entry);
            // Only EntrySave::Failed counts as a failure; any other outcome besides Saved counts
            // as declined.
            if (saved != EntrySave::Saved) {
                failed = saved == EntrySave::Failed;
                throw Abandon{};
            }
            confirmed << entry.rec.id;
            store_bank_id(core, accid, l.st, entry.rec.id);
            work.txnids.push_back(entry.rec.id);
            ++work.created;
        }
        if (pv.progress) pv.progress(to_write, to_write);
        // Marked only after every line is written, so matched and new transactions are reconciled
        // together.
        mark_all_reconciled(core, confirmed, accid);
        // what the user chose teaches a rule for the payee
        std::vector<PayeeRule> rules = read_payee_rules(core);
        for (const ImportLine& l : pv.lines) {
            if (!l.take || !l.picked || l.cptyid <= 0 || l.match.status == LineStatus::Matched) continue;
            const QString pattern = fit_utf8(l.st.payee.trimmed().toLower(), 80);
            if (pattern.isEmpty()) continue;
            PayeeRule rule;
            for (const PayeeRule& r : rules)
                if (r.pattern == pattern) rule = r;
            if (rule.id > 0 && rule.cptyid == l.cptyid && rule.ctgyid == l.ctgyid) continue;
            rule.pattern = pattern;
            rule.cptyid = l.cptyid;
            rule.ctgyid = l.ctgyid;
            rule.learned = true;
            save_payee_rule(core, rule);
            rules.push_back(rule);
        }
    };
    // one unit: thousands of transactions written together, and nothing of them when one fails
    const UnitResult result = run_abandonable(core, [&] { run_bulk(core, write_all); });
    if (result == UnitResult::Failed) return ImportResult::Failed;
    if (result == UnitResult::Abandoned) return failed ? ImportResult::Failed : ImportResult::Declined;
    commit_work(core);
    out = work;
    return ImportResult::Done;
}

// Without a closing balance only has_closing is set. A null closing date becomes the latest line
// date. Running balances are recalculated first. The balance used is from the last posting of the
// listed types on or before that date, ordered by date then seq, with bfdbal given as the
// fallback.
BalanceCheck check_closing_balance(Core& core, int accid, const Statement& st) {
    BalanceCheck c;
    c.has_closing = st.has_closing;
    if (!st.has_closing) return c;
    c.date = st.closing_date;
    if (qwel::is_null_date(c.date)) {
        for (const StatementLine& l : st.lines)
            if (qwel::compare_date(l.date, c.date) > 0) c.date = l.date;
    }
    c.statement = st.closing_balance;
    Tacc acc;
    read_acc(core, accid, acc);
    calc_running_balances(core, accid);
    c.running = query_int64(core, QStringLiteral("select first 1 rngbal from pstg where objid=%1 and pstgdate<=%2 and "
                                                 "txntype in ('C', 'F', 'P', 'R', 'Z') order by pstgdate desc, seq desc")
                                      .arg(accid)
                                      .arg(qwel::date_to_int(c.date)),
                            acc.bfdbal);
    // The difference is statement minus running, so a statement of 1000 against a running 950
    // shows 50.
    c.agrees = c.running == c.statement;
    if (c.agrees)
        c.text = QStringLiteral("Running balance on ") + qwel::format_date(c.date) + QStringLiteral(" is ") +
                 qwel::format_amount(c.running) + QStringLiteral(", as the statement's closing balance");
    else
        c.text = QStringLiteral("Running balance on ") + qwel::format_date(c.date) + QStringLiteral(" is ") +
                 qwel::format_amount(c.running) + QStringLiteral(" but the statement's closing balance is ") +
                 qwel::format_amount(c.statement) + QStringLiteral(" (difference ") +
                 qwel::format_amount(c.statement - c.running) + QStringLiteral(")");
    return c;
}

// Returns -1 without a closing balance or a callback. Otherwise it takes the date as
// check_closing_balance does and returns what the callback gives.
int reconcile_statement(Core& core, int accid, const Statement& st, const ReconcileCall& reconcile) {
    if (!st.has_closing || !reconcile) return -1;
    qwel::Date date = st.closing_date;
    if (qwel::is_null_date(date))
        for (const StatementLine& l : st.lines)
            if (qwel::compare_date(l.date, date) > 0) date = l.date;
    return reconcile(core, accid, date, st.closing_balance);
}

}  // namespace mintor
