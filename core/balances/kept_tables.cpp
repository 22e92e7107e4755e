#include "core/balances/kept_tables.h"

#include <QSqlQuery>

#include "core/db/sql.h"
#include "core/db/transactions.h"

namespace mintor {

namespace {

struct KeptTable {
    const char* name;
    const char* definition;
};

// The columns both sums tables share after their key.
#define KEPT_SUM_COLUMNS                                                                                          \
    "objid integer not null, ccy char(3), np integer default 0 not null, pa bigint default 0 not null, "         \
    "pv bigint default 0 not null, nr integer default 0 not null, ra bigint default 0 not null, "                \
    "rv bigint default 0 not null, nt integer default 0 not null, ta bigint default 0 not null, "                \
    "tv bigint default 0 not null, fd integer, ld integer"

const KeptTable kTables[] = {
    {"RBKMONTH", "create table rbkmonth (mon integer not null, " KEPT_SUM_COLUMNS ")"},
    {"RBKYEAR", "create table rbkyear (yr integer not null, " KEPT_SUM_COLUMNS ")"},
    // no unique key: two connections may mark the same month at once
    {"RBKSTALE", "create table rbkstale (mon integer not null, tx bigint not null)"},
};

const char* kIndexes[] = {
    "create index rbkmonth_mon on rbkmonth (mon)",
    "create index rbkyear_yr on rbkyear (yr)",
    "create descending index rbkyear_yr_desc on rbkyear (yr)",
    "create index rbkstale_mon on rbkstale (mon, tx)",
};

const char* kTrigger = "RBK_PSTG_STALE";

// A mark per month and transaction: a transaction marks a month once, and a rebalance
// removes only the marks it has read, so a mark another connection makes meanwhile stays.
QString trigger_sql() {
    const QString mark = QStringLiteral(
        "    if (d is not null) then begin\n"
        "      d = iif(d < 100, 0, d / 100);\n"
        "      if (not exists (select 1 from rbkstale s where s.mon = :d and s.tx = current_transaction)) then\n"
        "        insert into rbkstale (mon, tx) values (:d, current_transaction);\n"
        "    end\n");
    return QStringLiteral(
               "create trigger rbk_pstg_stale for pstg active after insert or update or delete position 0 as\n"
               "declare d integer;\n"
               "begin\n"
               "  if (updating) then\n"
               "    if (new.pstgdate is not distinct from old.pstgdate and new.objid is not distinct from old.objid\n"
               "        and new.ccy is not distinct from old.ccy and new.txntype is not distinct from old.txntype\n"
               "        and new.amt is not distinct from old.amt and new.val is not distinct from old.val) then exit;\n"
               "  if (not deleting) then begin\n"
               "    d = new.pstgdate;\n") +
           mark +
           QStringLiteral(
               "  end\n"
               "  if (not inserting) then begin\n"
               "    d = old.pstgdate;\n") +
           mark +
           QStringLiteral(
               "  end\n"
               "end");
}

bool relation_exists(Core& core, const char* name) {
    return query_int64(core, QStringLiteral("select count(*) from rdb$relations where rdb$relation_name = '") +
                                 QLatin1String(name) + QStringLiteral("'")) > 0;
}

// -1 when the trigger is missing, 1 when it is active, 0 when inactive.
int trigger_state(Core& core) {
    QSqlQuery q = open_query(core, QStringLiteral("select coalesce(rdb$trigger_inactive, 0) from rdb$triggers "
                                                  "where rdb$trigger_name = '") +
                                       QLatin1String(kTrigger) + QStringLiteral("'"));
    if (!q.next()) return -1;
    return q.value(0).toInt() == 0 ? 1 : 0;
}

}  // namespace

QString month_key_sql(const QString& date_column) {
    return QStringLiteral("iif(%1 < 100, 0, %1 / 100)").arg(date_column);
}

int month_key(int date) { return date < 100 ? 0 : date / 100; }

bool kept_tables_present(Core& core) {
    for (const KeptTable& t : kTables)
        if (!relation_exists(core, t.name)) return false;
    return true;
}

bool kept_trigger_active(Core& core) { return trigger_state(core) == 1; }

bool ensure_kept_tables(Core& core) {
    if (kept_tables_present(core) && kept_trigger_active(core)) return true;
    try {
        ensure_transaction(core);
        bool made_table = false;
        for (const KeptTable& t : kTables) {
            if (relation_exists(core, t.name)) continue;
            exec_sql(core, QString::fromLatin1(t.definition));
            made_table = true;
        }
        // a table can be used, and an index is built, once its creation is committed
        if (made_table) {
            commit_work(core);
            for (const char* ix : kIndexes) exec_sql(core, QString::fromLatin1(ix));
            commit_work(core);
        }
        const int state = trigger_state(core);
        if (state == -1) exec_sql(core, trigger_sql());
        if (state == 0) exec_sql(core, QStringLiteral("alter trigger rbk_pstg_stale active"));
        commit_work(core);
        // whatever was missing, postings may have changed without a mark: rebuild them all
        mark_all_kept_stale(core);
        commit_work(core);
        return true;
    } catch (const DbError&) {
        // refused: the transaction may have gone with the failed commit; a fresh one takes its place
        ensure_transaction(core);
        return false;
    }
}

void mark_all_kept_stale(Core& core) { mark_kept_month_stale(core, -1); }

void mark_kept_month_stale(Core& core, int mon) {
    exec_sql(core, QStringLiteral("insert into rbkstale (mon, tx) values (%1, current_transaction)").arg(mon));
}

}  // namespace mintor
