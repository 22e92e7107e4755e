#include "core/balances/running_balances.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include "core/db/runners.h"
#include "core/db/sql.h"
#include "core/db/undo.h"
#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor {

namespace {

// The walk as one block, in statement order (date, seq; txnid orders equal ones as the index
// of that order does). A row that takes part is compared with what is stored as soon as it is
// read (first-of-day flag, balance) and held until the next row of the account is read,
// which decides its last-of-day flag; it is written, through its record key, only when a
// value differs. While a row is held, prev_date is its date and bal its balance.
QString walk_block(const Tacc& acc, int wash_before) {
    const QString add = wash_before > 0
                            ? QStringLiteral("      IF (d >= %1) THEN bal = bal + a;").arg(wash_before)
                            : QStringLiteral("      bal = bal + a;");
    QStringList l;
    l << QStringLiteral("EXECUTE BLOCK RETURNS (final_bal BIGINT, written INTEGER)")
      << QStringLiteral("AS")
      << QStringLiteral("  DECLARE k CHAR(8) CHARACTER SET OCTETS;")
      << QStringLiteral("  DECLARE d INTEGER;")
      << QStringLiteral("  DECLARE dp INTEGER;")
      << QStringLiteral("  DECLARE rb BIGINT;")
      << QStringLiteral("  DECLARE dr INTEGER;")
      << QStringLiteral("  DECLARE a BIGINT;")
      << QStringLiteral("  DECLARE t CHAR(1);")
      << QStringLiteral("  DECLARE bal BIGINT;")
      << QStringLiteral("  DECLARE prev_date INTEGER = 0;")
      << QStringLiteral("  DECLARE held SMALLINT = 0;")
      << QStringLiteral("  DECLARE hk CHAR(8) CHARACTER SET OCTETS;")
      << QStringLiteral("  DECLARE hfirst INTEGER;")
      << QStringLiteral("  DECLARE hdr INTEGER;")
      << QStringLiteral("  DECLARE hm SMALLINT;")
      << QStringLiteral("BEGIN")
      << QStringLiteral("  bal = %1;").arg(acc.bfdbal)
      << QStringLiteral("  written = 0;")
      << QStringLiteral("  FOR SELECT p.rdb$db_key, COALESCE(p.pstgdate, 0), COALESCE(p.dppstgdate, 0), "
                        "COALESCE(p.rngbal, 0), COALESCE(p.dprngbal, 0), COALESCE(p.amt, 0), p.txntype")
      << QStringLiteral("    FROM pstg p")
      << QStringLiteral("    WHERE p.ccy = %1 AND p.objid = %2").arg(qwel::sql_quote(acc.ccy)).arg(acc.id)
      << QStringLiteral("    ORDER BY p.ccy, p.objid, p.pstgdate, p.seq, p.txnid")
      << QStringLiteral("    INTO :k, :d, :dp, :rb, :dr, :a, :t")
      << QStringLiteral("  DO BEGIN")
      << QStringLiteral("    IF (held = 1) THEN")
      << QStringLiteral("      IF (hm = 1 OR hdr <> IIF(d = prev_date, 0, 1)) THEN BEGIN")
      << QStringLiteral("        UPDATE pstg SET dppstgdate = :hfirst, dprngbal = IIF(:d = :prev_date, 0, 1), "
                        "rngbal = :bal WHERE rdb$db_key = :hk;")
      << QStringLiteral("        written = written + 1;")
      << QStringLiteral("      END")
      << QStringLiteral("    IF (t IN ('C', 'F', 'P', 'R', 'Z')) THEN BEGIN")
      << add
      << QStringLiteral("      hfirst = IIF(d = prev_date, 0, 1);")
      << QStringLiteral("      hm = IIF(dp <> hfirst OR rb <> bal, 1, 0);")
      << QStringLiteral("      prev_date = d; hk = k; hdr = dr; held = 1;")
      << QStringLiteral("    END ELSE held = 0;")
      << QStringLiteral("  END")
      << QStringLiteral("  IF (held = 1) THEN")
      << QStringLiteral("    IF (hm = 1 OR hdr <> 1) THEN BEGIN")
      << QStringLiteral("      UPDATE pstg SET dppstgdate = :hfirst, dprngbal = 1, rngbal = :bal WHERE rdb$db_key = :hk;")
      << QStringLiteral("      written = written + 1;")
      << QStringLiteral("    END")
      << QStringLiteral("  final_bal = bal;")
      << QStringLiteral("  SUSPEND;")
      << QStringLiteral("END");
    return sql_lines(l);
}

}  // namespace

qint64 calc_running_balances(Core& core, int acc_id, int* rows_written) {
    if (rows_written) *rows_written = 0;
    Tacc acc;
    if (!read_acc(core, acc_id, acc)) return 0;
    qwel::flash_notice(QStringLiteral("Calculating running balances"));
    const int wash_before =
        acc.type2 == kTypeCategory && core.run.wash_ctgies ? core.run.from_int : 0;
    qint64 balance = acc.bfdbal;
    int written = 0;
    run_undoable(core, [&] {
        const QString block = walk_block(acc, wash_before);
        QSqlQuery q = open_query(core, block);
        // the block runs as its one row is fetched: a failure shows there
        if (!q.next()) throw_db_error(block, q.lastError());
        balance = q.value(0).toLongLong();
        written = q.value(1).toInt();
    });
    if (rows_written) *rows_written = written;
    return balance;
}

}  // namespace mintor
