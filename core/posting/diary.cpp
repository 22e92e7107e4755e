/*
 * Writes a diary entry. After the frozen and date checks, a type D record filled by init_txn is
 * written and then posted inside one abandonable unit, so a failed write leaves neither a row nor
 * a posting. The caller gets the stored record only on success.
 */
#include "core/posting/diary.h"

#include "core/db/abandon.h"
#include "core/db/dbstatus.h"
#include "core/posting/posting.h"
#include "core/posting/txn_write.h"
#include "core/store/txnrows.h"
#include "qwellib/dialogs.h"

namespace mintor {

bool write_diary_entry(Core& core, qwel::Date date, const QString& text, TTxn* out) {
    if (chk_frozen(core, QStringLiteral("add diary entry"))) return false;
    if (qwel::is_null_date(date)) {
        qwel::show_msg(QStringLiteral("A diary entry needs a date"));
        return false;
    }
    TTxn rec;
    init_txn(core, rec);
    rec.type = QLatin1Char('D');
    rec.txndate = date;
    rec.actualtxndate = date;
    rec.narrative = text.left(40);
    rec.ccy = core.run.base_ccy;
    const UnitResult r = run_abandonable(core, [&] {
        if (!write_txn(core, rec)) throw Abandon{};
        post_txn(core, rec);
    });
    if (r != UnitResult::Done) return false;
    if (out) *out = rec;
    return true;
}

}  // namespace mintor
