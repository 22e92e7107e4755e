#pragma once
// The items of an account drop-down: the objects of one type, by name, with "<none>" first.

#include <QString>
#include <QStringList>
#include <vector>

#include "core/db/core.h"

namespace mintor {

struct AccPickerItem {
    int id = 0;
    QString text;
};

// The statement of the drop-down, one line each: "select id, name, lower (name) as lname,
// closedate, path", "from account a", "where (a.type2 = <type2>)" with " and (a.closedate =
// 99999999)" when open_only, and for external account groups (8) " and (a.ccy = <selected
// currency quoted>)", then "order by lname".
QStringList acc_picker_lines(int type2, bool open_only, const QString& selected_ccy);

// "<none>" (id 0) first, then one item per row: its name, prefixed "(closed) " when closed.
// The first item is the one to select.
std::vector<AccPickerItem> acc_picker_items(Core& core, int type2, bool open_only);

}  // namespace mintor
