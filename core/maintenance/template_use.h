#pragma once
// Using the transaction templates: the list the templates window shows, renaming and deleting
// a template (its transaction stays), and the pattern record a new transaction starts from.
// Making a template is in templates.h.

#include <QString>
#include <vector>

#include "core/db/core.h"
#include "core/store/records.h"

namespace mintor {

constexpr int kTemplateNameWidth = 255;  // ttemplate.ttname

struct TemplateRow {
    int txnid = 0;
    QString ttname;
};

// "select * from ttemplate order by ttname ".
std::vector<TemplateRow> template_rows(Core& core);

// Gives the template a new name (trimmed; refused when empty, or wider than the column),
// refused while the database is frozen ("Cannot rename template, database is frozen").
// True = renamed.
bool rename_template(Core& core, int txnid, const QString& name);

// Deletes the template; its transaction stays. Refused while the database is frozen
// ("Cannot delete template, database is frozen"). True = deleted.
bool delete_template(Core& core, int txnid);

// The date a transaction entered from a template takes: the txndate of the last transaction
// entered in this run, today when none was (or it no longer exists).
qwel::Date template_entry_date(Core& core);

enum class TemplatePattern {
    Missing,           // the template's transaction no longer exists
    RepeaterInstance,  // an instance of an active repeater: not copied
    Ready,
};

// Reads the template's transaction (no message) into rec and dates it for a new entry
// (txndate and actualtxndate := template_entry_date); every other field is the pattern's.
TemplatePattern template_pattern(Core& core, int txnid, TTxn& rec);

}  // namespace mintor
