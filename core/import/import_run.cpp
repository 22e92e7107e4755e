#include "core/import/import_run.h"

#include <QHash>

#include "core/balances/running_balances.h"
#include "core/db/abandon.h"
#include "core/db/bulk.h"
#include "core/db/dbstatus.h"
#include "core/db/sql.h"
#include "core/db/transactions.h"
#include "core/import/import_tables.h"
#include "core/import/payee_rules.h"
#include "core/posting/txn_save.h"
#include "core/posting/txn_value.h"
#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "core/store/txnrows.h"
#include "qwellib/amounts.h"
#include "qwellib/text.h"

namespace mintor {

namespace {
void read_import_accs(Core& core, ImportPreview& pv) {
    pv.accs.clear();
    QSqlQuery q = open_query(core, QStringLiteral("select id, type2, name from account where type2 in (1, 3, 4, 6)"));
    while (q.next()) pv.accs.insert(q.value(0).toInt(), {q.value(1).toInt(), q.value(2).toString().trimmed()});
}

QString name_of(const ImportPreview& pv, int id) {
    const auto it = pv.accs.find(id);
    return it == pv.accs.end() ? QStringLiteral("#") + QString::number(id) : it->name;
}

// The description a line's transaction gets.
QString line_narrative(const StatementLine& l) {
    QString t = line_text(l);
    if (!l.payee.trimmed().isEmpty() && !l.memo.trimmed().isEmpty() && l.memo.trimmed() != l.payee.trimmed())
        t += QStringLiteral(" ") + l.memo.trimmed();
    return t.simplified().left(40);
}

void store_bank_id(Core& core, int accid, const StatementLine& l, int txnid) {
    if (l.bank_id.isEmpty()) return;
    exec_write(core, QStringLiteral("insert into impbankid (accid, bankid, txnid) values (%1, %2, %3)")
                         .arg(accid)
                         .arg(qwel::sql_quote(l.bank_id.left(80)))
                         .arg(txnid));
}

// The account's postings of the transactions, marked reconciled a few hundred at a time.
// "objid+0" keeps the server on the transaction id index (a few hundred exact lookups)
// rather than the account's index (every posting of the account).
void mark_all_reconciled(Core& core, const QList<int>& txnids, int accid) {
    for (qsizetype from = 0; from < txnids.size(); from += 500) {
        QStringList ids;
        for (qsizetype i = from; i < qMin(from + 500, txnids.size()); ++i) ids << QString::number(txnids.at(i));
        exec_write(core, QStringLiteral("update pstg set reconcode=1 where objid+0=%1 and reconcode=0 and txnid in (%2)")
                             .arg(accid)
                             .arg(ids.join(QLatin1Char(','))));
    }
}
}  // namespace

QChar line_txn_type(const ImportPreview& pv, const ImportLine& l) {
    if (!l.take || l.match.status == LineStatus::Matched) return QLatin1Char(' ');
    const auto it = pv.accs.find(l.cptyid);
    if (it != pv.accs.end() && it->type2 == kTypeExternal) return QLatin1Char('C');
    return l.st.amount < 0 ? QLatin1Char('P') : QLatin1Char('R');
}

QString line_becomes(const ImportPreview& pv, const ImportLine& l) {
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

void pick_line_accounts(Core& core, ImportPreview& pv, int index, int cptyid, int ctgyid) {
    if (index < 0 || index >= int(pv.lines.size())) return;
    ImportLine& l = pv.lines[size_t(index)];
    for (int id : {cptyid, ctgyid}) {
        if (id > 0 && !pv.accs.contains(id)) {
            Tacc a;
            if (read_acc(core, id, a)) pv.accs.insert(id, {a.type2, a.name.trimmed()});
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
    if (!st.ccy.isEmpty() && st.ccy.compare(pv.acc.ccy.trimmed(), Qt::CaseInsensitive) != 0) {
        error = QStringLiteral("Statement currency ") + st.ccy + QStringLiteral(" does not match the account's ") +
                pv.acc.ccy.trimmed();
        return false;
    }
    pv.st = st;
    read_import_accs(core, pv);
    const std::vector<LineMatch> matches = match_statement(core, accid, st.lines);
    PayeeProposer proposer(core);
    pv.lines.reserve(st.lines.size());
    for (size_t i = 0; i < st.lines.size(); ++i) {
        ImportLine l;
        l.st = st.lines[i];
        l.match = matches[i];
        l.take = l.match.status != LineStatus::Duplicate;
        if (l.match.status != LineStatus::Matched) {
            const PayeeProposal p = proposer.propose(l.st.payee, l.st.memo, l.st.amount > 0);
            if (p.cptyid != accid) {
                l.cptyid = pv.accs.contains(p.cptyid) ? p.cptyid : 0;
                l.ctgyid = pv.accs.contains(p.ctgyid) ? p.ctgyid : 0;
                l.from_rule = p.from_rule;
            }
        }
        pv.lines.push_back(l);
    }
    return true;
}

void apply_unattended_defaults(Core& core, ImportPreview& pv) {
    const int dflt = core.settings.default_ctgy_id;
    for (ImportLine& l : pv.lines) {
        if (!l.take || l.match.status == LineStatus::Matched) continue;
        if (l.cptyid <= 0 && l.new_cpty_name.isEmpty()) {
            const QString name = line_text(l.st).simplified().left(40);
            l.new_cpty_name = name.isEmpty() ? QStringLiteral("Unknown payee") : name;
        }
        if (line_txn_type(pv, l) != QLatin1Char('C') && l.ctgyid <= 0 && dflt > 0 && pv.accs.contains(dflt)) {
            l.ctgyid = dflt;
            l.default_ctgy = true;
        }
    }
}

QStringList import_problems(Core& core, const ImportPreview& pv) {
    QStringList out;
    for (const ImportLine& l : pv.lines) {
        if (!l.take || l.match.status == LineStatus::Matched) continue;
        if (l.cptyid <= 0 && l.new_cpty_name.isEmpty())
            out << QStringLiteral("line %1: no counterparty").arg(l.st.line_no);
        else if (l.cptyid == pv.acc.id)
            out << QStringLiteral("line %1: the counterparty is the account itself").arg(l.st.line_no);
        if (l.st.amount == 0) out << QStringLiteral("line %1: the amount is 0").arg(l.st.line_no);
    }
    return out;
}

namespace {

// The counterparty of a new line: the one picked or proposed, else the one named after the
// payee (found by its name, or made once and reused). 0 when it could not be made.
int line_cpty(Core& core, ImportPreview& pv, const ImportLine& l, QHash<QString, int>& made_cptys) {
    if (l.cptyid > 0) return l.cptyid;
    const QString key = l.new_cpty_name.toLower();
    int cpty = made_cptys.value(key, 0);
    if (cpty <= 0)
        cpty = int(query_int64(core, QStringLiteral("select first 1 id from account where type2=4 and lower(name)=") +
                                         qwel::sql_quote(key),
                               0));
    if (cpty <= 0) {
        Tacc c;
        c.type2 = kTypeCounterparty;
        init_acc(core, c);
        c.name = l.new_cpty_name.left(40);
        c.name_as_read = c.name;
        c.cptyrcvs = true;
        c.cptypays = true;
        if (!insert_acc(core, c)) return 0;
        cpty = c.id;
        pv.accs.insert(cpty, {kTypeCounterparty, c.name});
    }
    made_cptys.insert(key, cpty);
    return cpty;
}

}  // namespace

ImportResult commit_import(Core& core, ImportPreview& pv, ImportOutcome& out) {
    out = ImportOutcome();
    if (!import_problems(core, pv).isEmpty()) return ImportResult::NotReady;
    if (chk_frozen(core, QStringLiteral("import a statement"))) return ImportResult::Declined;
    ensure_import_tables(core);
    const int accid = pv.acc.id;
    bool failed = false;
    ImportOutcome work;
    auto write_all = [&] {
        // the new counterparties first, so the transactions after them find every account as it stays
        QHash<QString, int> made_cptys;  // lower-case name -> counterparty made or found
        std::vector<int> cptys(pv.lines.size(), 0);
        for (size_t i = 0; i < pv.lines.size(); ++i) {
            const ImportLine& l = pv.lines[i];
            if (!l.take || l.match.status == LineStatus::Matched) continue;
            cptys[i] = line_cpty(core, pv, l, made_cptys);
            if (cptys[i] <= 0) {
                failed = true;
                throw Abandon{};
            }
        }
        QList<int> confirmed;  // matched and created transactions: their postings are reconciled
        for (size_t i = 0; i < pv.lines.size(); ++i) {
            ImportLine& l = pv.lines[i];
            if (!l.take) {
                ++work.skipped;
                continue;
            }
            if (l.match.status == LineStatus::Matched) {
                confirmed << l.match.txnid;
                store_bank_id(core, accid, l.st, l.match.txnid);
                ++work.matched;
                continue;
            }
            const int cpty = cptys[i];
            TxnEntry entry;
            init_txn(core, entry.rec);
            TTxn& t = entry.rec;
            t.type = line_txn_type(pv, l);
            t.ccy = pv.acc.ccy;
            t.txndate = l.st.date;
            t.actualtxndate = l.st.date;
            t.amt = qAbs(l.st.amount);
            t.ref = l.st.ref.left(20);
            t.narrative = line_narrative(l.st);
            if (t.type == QLatin1Char('C')) {
                t.accid1 = l.st.amount < 0 ? accid : cpty;
                t.accid2 = l.st.amount < 0 ? cpty : accid;
            } else {
                t.accid1 = accid;
                t.accid2 = cpty;
                t.accid4 = l.ctgyid > 0 ? l.ctgyid : 0;
            }
            if (!calc_txn_val(core, t)) throw Abandon{};
            const EntrySave saved = save_entered_txn(core, entry);
            if (saved != EntrySave::Saved) {
                failed = saved == EntrySave::Failed;
                throw Abandon{};
            }
            confirmed << entry.rec.id;
            store_bank_id(core, accid, l.st, entry.rec.id);
            work.txnids.push_back(entry.rec.id);
            ++work.created;
        }
        mark_all_reconciled(core, confirmed, accid);
        // what the user chose teaches a rule for the payee
        std::vector<PayeeRule> rules = read_payee_rules(core);
        for (const ImportLine& l : pv.lines) {
            if (!l.take || !l.picked || l.cptyid <= 0 || l.match.status == LineStatus::Matched) continue;
            const QString pattern = l.st.payee.trimmed().toLower().left(80);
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

int reconcile_statement(Core& core, int accid, const Statement& st, const ReconcileCall& reconcile) {
    if (!st.has_closing || !reconcile) return -1;
    qwel::Date date = st.closing_date;
    if (qwel::is_null_date(date))
        for (const StatementLine& l : st.lines)
            if (qwel::compare_date(l.date, date) > 0) date = l.date;
    return reconcile(core, accid, date, st.closing_balance);
}

}  // namespace mintor
