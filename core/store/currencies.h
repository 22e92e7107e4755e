#pragma once
// The currency table (ccy): one base currency (base = 1) and any number of others, codes
// of three letters in upper case, names of up to 20 bytes. Writes run under run_undoable
// (undo.h); the caller commits.

#include <QString>
#include <vector>

#include "core/db/core.h"

namespace mintor {

// A currency name is kept to 20 bytes (the list shows that much; the column takes 40).
constexpr int kCcyNameBytes = 20;

// One row of the currency list.
struct CcyRow {
    QString code;
    QString name;
    bool base = false;
};

// "select * from ccy order by ccy.id".
std::vector<CcyRow> ccy_rows(Core& core);
// The currency's name; false when there is no such currency.
bool read_ccy(Core& core, const QString& code, QString& name);
// The code as stored: trimmed and raised to upper case.
QString ccy_code(const QString& typed);
// Inserts the currency, then update_ccy. The code (ccy_code) must be three letters A-Z,
// otherwise "Currency code must be three letters (eg GBP, EUR, USD)"; a code already there
// is refused with "Currency <code> already exists", a name over 20 bytes with the column
// message (text_fits_column); nothing is written then. The first currency, entered while no
// base currency is known, becomes the base currency; with it comes the pot "Default pot"
// (base currency, not a favourite), which becomes DefaultPotId.
bool insert_ccy(Core& core, const QString& code, const QString& name);
// "update ccy set "NAME"=<name>, base=<1 for the base currency, else 0> where id=<code>";
// a name over 20 bytes is refused first.
bool update_ccy(Core& core, const QString& code, const QString& name);
// Asks "OK to delete currency <code> ?"; then refuses while anything is held in it ("Cannot
// delete currency <code> - " + "account(s) exist for it", "transaction(s) exist for it",
// "repeater(s) exist for it") and refuses the base currency ("... - it is the Base
// Currency"). Otherwise deletes its exchange rates and the currency, then check_base_ccy.
bool delete_ccy(Core& core, const QString& code);
// False, after "Use main menu option "Currencies" to enter base-currency (with rate =
// 1.0000)", while no base currency is known: new internal accounts and counterparties wait.
bool require_base_ccy(const Core& core);

}  // namespace mintor
