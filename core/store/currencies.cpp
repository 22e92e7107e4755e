/*
 * Keeps the currency table: listing and reading rows, inserting, renaming and deleting currencies,
 * and checking that a base currency is known. Each write runs inside run_undoable. insert_ccy may
 * set core.run.base_ccy and bals_ccy before it writes, because update_row works out the base flag
 * from core.run.base_ccy, and the default pot is created in the same undoable step. When the write
 * fails, the in-memory values are put back. delete_ccy runs every usage check before it removes
 * the currency's rates and its row, and calls check_base_ccy afterwards.
 */
#include "core/store/currencies.h"

#include <QSqlQuery>

#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "core/db/dbstatus.h"
#include "core/db/sql.h"
#include "core/db/sqlvalues.h"
#include "core/db/undo.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor {

using namespace qwel;

namespace {

// The base column is compared with core.run.base_ccy at the time of the call, and every call
// rewrites it. Renaming a currency that is not the base writes base=0, so insert_ccy must set the
// base currency before it calls this.
void update_row(Core& core, const QString& code, const QString& name) {
    exec_sql(core, QStringLiteral("update ccy set \"NAME\"=") + sql_text(name) + QStringLiteral(", base=") +
                       (code == core.run.base_ccy ? QStringLiteral("1") : QStringLiteral("0")) +
                       QStringLiteral(" where id=") + sql_text(code));
}

// name and fav are set after init_acc, so they replace whatever init_acc put there. default_pot_id
// changes only when insert_acc succeeds.
void insert_default_pot(Core& core) {
    Tacc pot;
    pot.type2 = kTypePot;
    init_acc(core, pot);
    pot.name = QStringLiteral("Default pot");
    pot.fav = false;
    if (insert_acc(core, pot)) core.settings.default_pot_id = pot.id;
}

// Only ASCII A-Z passes. ccy_code has already trimmed and raised the text, so " gbp" passes as
// "GBP". "GB1" fails, and so does an accented letter even after toUpper.
bool three_letters(const QString& code) {
    if (code.size() != 3) return false;
    for (QChar c : code)
        if (c < QLatin1Char('A') || c > QLatin1Char('Z')) return false;
    return true;
}

bool name_fits(const QString& name) { return text_fits_column(name, kCcyNameBytes, QStringLiteral("Currency name")); }

// Whether a row of the table refers to the currency in its ccy column.
bool used_in(Core& core, const QString& table, const QString& code) {
    // "first 1" reads at most one row, because only existence matters. The table name goes into
    // the statement as given, so callers pass fixed names.
    QSqlQuery q = open_query(core, QStringLiteral("select first 1 1 from ") + table +
                                       QStringLiteral(" o where o.ccy = ") + sql_text(code));
    return q.next();
}

}  // namespace

std::vector<CcyRow> ccy_rows(Core& core) {
    std::vector<CcyRow> out;
    QSqlQuery q = open_query(core, QStringLiteral("select * from ccy order by ccy.id"));
    while (q.next()) {
        CcyRow r;
        // Trimmed, so that blanks stored after the code in the column do not reach the caller and
        // the code compares equal to the result of ccy_code.
        r.code = field_str(q, QStringLiteral("ID")).trimmed();
        r.name = field_str(q, QStringLiteral("NAME"));
        // Only a stored 1 counts as base; any other value reads as false.
        r.base = field_int(q, QStringLiteral("BASE")) == 1;
        out.push_back(r);
    }
    return out;
}

bool read_ccy(Core& core, const QString& code, QString& name) {
    QSqlQuery q = open_query(core, QStringLiteral("select * from ccy where ccy.id=") + sql_text(code));
    // When no row is found, name is left as it was.
    if (!q.next()) return false;
    name = field_str(q, QStringLiteral("NAME"));
    return true;
}

QString ccy_code(const QString& typed) { return typed.trimmed().toUpper(); }

bool insert_ccy(Core& core, const QString& code_in, const QString& name) {
    const QString code = ccy_code(code_in);
    if (!three_letters(code)) {
        show_msg(QStringLiteral("Currency code must be three letters (eg GBP, EUR, USD)"));
        return false;
    }
    QString existing;
    // existing is read only to learn whether the code is already there.
    if (read_ccy(core, code, existing)) {
        show_msg(QStringLiteral("Currency ") + code + QStringLiteral(" already exists"));
        return false;
    }
    if (!name_fits(name)) return false;
    // These are snapshots, so that a failed write leaves the run state and settings as they were.
    const QString base_before = core.run.base_ccy, bals_before = core.run.bals_ccy;
    const int pot_before = core.settings.default_pot_id;
    // The first currency becomes the base. For example, with no base known, inserting "EUR" sets
    // base and balances currency to EUR, update_row writes base=1, and the default pot is created.
    if (core.run.base_ccy.isEmpty()) {
        core.run.base_ccy = code;
        core.run.bals_ccy = code;
    }
    // The row is inserted with its id only; update_row then fills in the name and base flag. Both
    // steps and the pot are one undoable operation.
    const bool ok = run_undoable(core, [&] {
        exec_sql(core, QStringLiteral("insert into ccy (id) values (") + sql_text(code) + QStringLiteral(")"));
        update_row(core, code, name);
        if (code == core.run.base_ccy) insert_default_pot(core);
    });
    // The base currency, balances currency and pot id are set back here because the rows they
    // refer to were not written.
    if (!ok) {
        core.run.base_ccy = base_before;
        core.run.bals_ccy = bals_before;
        core.settings.default_pot_id = pot_before;
    }
    return ok;
}

// No three-letter or existence check is made; a code with no row updates nothing.
bool update_ccy(Core& core, const QString& code_in, const QString& name) {
    const QString code = ccy_code(code_in);
    if (!name_fits(name)) return false;
    return run_undoable(core, [&] { update_row(core, code, name); });
}

bool delete_ccy(Core& core, const QString& code) {
    // The confirmation comes first, so the reasons for refusing appear only after the user has
    // said yes.
    if (!ask_yes(QStringLiteral("OK to delete currency ") + code + QStringLiteral(" ?"))) return false;
    const QString cannot = QStringLiteral("Cannot delete currency ") + code + QStringLiteral(" - ");
    if (used_in(core, QStringLiteral("account"), code)) {
        show_msg(cannot + QStringLiteral("account(s) exist for it"));
        return false;
    }
    // postings without a transaction of their own (brought forward by an archive) count too
    if (used_in(core, QStringLiteral("txn"), code) || used_in(core, QStringLiteral("pstg"), code)) {
        show_msg(cannot + QStringLiteral("transaction(s) exist for it"));
        return false;
    }
    if (used_in(core, QStringLiteral("rptr"), code)) {
        show_msg(cannot + QStringLiteral("repeater(s) exist for it"));
        return false;
    }
    // The base currency is checked last, after the usage checks.
    if (code == core.run.base_ccy) {
        show_msg(cannot + QStringLiteral("it is the Base Currency"));
        return false;
    }
    // The currency's rates go before its row. check_base_ccy runs only when the delete succeeded.
    if (!run_undoable(core, [&] {
            exec_sql(core, QStringLiteral("delete from rate where rate.ccycode = ") + sql_text(code));
            exec_sql(core, QStringLiteral("delete from ccy where ccy.id = ") + sql_text(code));
        }))
        return false;
    check_base_ccy(core);
    return true;
}

bool require_base_ccy(const Core& core) {
    if (!core.run.base_ccy.isEmpty()) return true;
    show_msg(QStringLiteral("Use main menu option \"Currencies\" to enter base-currency (with rate = 1.0000)"));
    return false;
}

}  // namespace mintor
