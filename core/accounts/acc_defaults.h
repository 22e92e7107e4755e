#pragma once
// The settings the account lists keep per account type: the default account of each type,
// the filter each list starts with (favourites or recent ones), and the favourite mark of an
// account.

#include <QString>

#include "core/accounts/acclist.h"
#include "core/db/core.h"

namespace mintor {

// The default account of a type: DefaultCashId (1), DefaultCtgyId (3), DefaultPotId (6),
// DefaultCptyId (4); -1 or 0 is none. Any other type has none (-1).
int default_acc_id(const Core& core, int type);
// Sets it (no effect for a type without one).
void set_default_acc_id(Core& core, int type, int id);
// "Select the default " + type name + " which is " + the default account's name in double
// quotes, when the type has a default account that exists; otherwise empty.
QString default_acc_hint(Core& core, int type);

// FavsOrRecents_Ext (list code 1), FavsOrRecents_Int (6), FavsOrRecents_Cpty (4): not 0 =
// the list starts on Recent, 0 = on Favorites.
int favs_or_recents(const Core& core, int list_code);
void set_favs_or_recents(Core& core, int list_code, int value);
AccFilter start_filter(const Core& core, int list_code);

// Turns the account's favourite mark over and stores the account (the record store's
// guarded write); fav then holds the new mark. False (nothing written) when the account
// cannot be read or written. The caller commits.
bool toggle_favorite(Core& core, int id, bool& fav);
// "update account set fav=1 where id=" + id. The caller commits.
bool make_favorite(Core& core, int id);

// DormantAfter: stored and the dormant date recomputed. A number below 1 is refused
// ("Dormant after must be 1 day or more"), nothing changed.
bool set_dormant_after(Core& core, int days);

}  // namespace mintor
