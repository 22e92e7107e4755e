/*
 * Lists the distinct transaction creation days in ascending order, read as integers from the
 * createdate column.
 */
#include "core/reports/input_days.h"

#include <QSqlQuery>

#include "core/db/sql.h"

namespace mintor {

std::vector<int> input_days(Core& core) {
    std::vector<int> days;
    QSqlQuery q = open_query(core, QStringLiteral("select distinct createdate from txn order by createdate ;"));
    while (q.next()) days.push_back(field_int(q, QStringLiteral("createdate")));
    return days;
}

}  // namespace mintor
