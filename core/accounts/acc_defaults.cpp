/*
 * Maps account types and list codes to fields of core.settings, and changes an account's favourite
 * mark and the dormant-after setting. default_slot and start_slot return a pointer to the matching
 * DbSettings field, or null for a code without one; getters turn null into -1 or 1 and setters
 * then do nothing.
 */
#include "core/accounts/acc_defaults.h"

#include "core/db/runstate.h"
#include "core/db/sql.h"
#include "core/db/undo.h"
#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor {

namespace {

// Only these four types have a default slot.
int* default_slot(DbSettings& s, int type) {
    switch (type) {
    case kTypeExternal: return &s.default_cash_id;
    case kTypeCategory: return &s.default_ctgy_id;
    case kTypePot: return &s.default_pot_id;
    case kTypeCounterparty: return &s.default_cpty_id;
    default: return nullptr;
    }
}

int* start_slot(DbSettings& s, int list_code) {
    switch (list_code) {
    case 1: return &s.favs_or_recents_ext;
    case 6: return &s.favs_or_recents_int;
    case 4: return &s.favs_or_recents_cpty;
    default: return nullptr;
    }
}

}  // namespace

int default_acc_id(const Core& core, int type) {
    // The const_cast only lets the non-const helper be reused; the field is only read.
    const int* slot = default_slot(const_cast<DbSettings&>(core.settings), type);
    return slot ? *slot : -1;
}

void set_default_acc_id(Core& core, int type, int id) {
    if (int* slot = default_slot(core.settings, type)) *slot = id;
}

QString default_acc_hint(Core& core, int type) {
    const int id = default_acc_id(core, type);
    // Empty for a type without a default (-1), for 0, and when the name lookup returns nothing.
    if (id <= 0) return QString();
    const QString name = acc_name(core, id);
    if (name.isEmpty()) return QString();
    return QStringLiteral("Select the default ") + acc_type_name(type, true) + QStringLiteral(" which is ") +
           qwel::dquote(name);
}

int favs_or_recents(const Core& core, int list_code) {
    const int* slot = start_slot(const_cast<DbSettings&>(core.settings), list_code);
    // An unknown list code gives 1, which start_filter reads as Recent.
    return slot ? *slot : 1;
}

void set_favs_or_recents(Core& core, int list_code, int value) {
    if (int* slot = start_slot(core.settings, list_code)) *slot = value;
}

AccFilter start_filter(const Core& core, int list_code) {
    // Any non-zero value starts on Recent; only 0 starts on Favorites.
    return favs_or_recents(core, list_code) != 0 ? AccFilter::Recent : AccFilter::Favorites;
}

bool toggle_favorite(Core& core, int id, bool& fav) {
    Tacc a;
    if (!read_acc_or_report(core, id, a)) return false;
    a.fav = !a.fav;
    if (!save_acc(core, a)) return false;
    // fav is set only after the save succeeds; on failure it keeps its old value.
    fav = a.fav;
    return true;
}

bool make_favorite(Core& core, int id) {
    // The id is written into the statement as a number; the result of run_undoable is returned.
    return run_undoable(core, [&] { exec_sql(core, QStringLiteral("update account set fav=1 where id=") + QString::number(id)); });
}

bool set_dormant_after(Core& core, int days) {
    if (days < 1) {
        qwel::show_msg(QStringLiteral("Dormant after must be 1 day or more"));
        return false;
    }
    core.settings.dormant_after = days;
    // Recomputed right after storing, so the dormant date uses the new number of days.
    calc_dormant_date(core);
    return true;
}

}  // namespace mintor
