#pragma once
// The find-account search: every account of one type whose name starts with (or contains) a
// text, sorted into active, dormant and closed ones, in name order and of every currency.

#include <QString>
#include <QStringList>
#include <vector>

#include "core/db/core.h"

namespace mintor {

// The lines of the statement: every account of the type (3 and 6 together), with its movte
// dates, in name order.
QStringList find_acc_lines(int type);

enum class FindAccTab { Actives = 0, Dormants = 1, Closed = 2 };

// Where an account goes: Closed when closed; Dormants when its last posting is after 0 and on
// or before the dormant date, or when it has no last posting (0 or null) and its first
// posting date (0 when none) is on or before the dormant date, so that an account without
// postings counts as dormant; Actives otherwise.
FindAccTab find_acc_tab(int closedate, int lastpstgdate, int firstpstgdate, int dormant_date);

struct FindAccItem {
    int id = 0;
    QString text;  // the name, with " (" + currency + ")" behind one not in the base currency
};

struct FindAccResult {
    std::vector<FindAccItem> tabs[3];  // by FindAccTab
    bool empty() const { return tabs[0].empty() && tabs[1].empty() && tabs[2].empty(); }
};

// Whether a name matches: contains the text anywhere, or begins with it, ignoring case.
bool find_acc_match(const QString& name, const QString& text, bool contains);

// Runs the search. A statement the server refuses throws DbError.
FindAccResult find_acc_search(Core& core, int type, const QString& text, bool contains);

}  // namespace mintor
