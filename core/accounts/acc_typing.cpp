// Finding an account by typing a few letters of it (see acc_typing.h).
#include "core/accounts/acc_typing.h"

#include <QSqlQuery>
#include <QStringList>

#include "core/db/sql.h"

namespace mintor {

// Open accounts (closedate 99999999) of the given types, in lower-case name order, sorted into
// three tiers: names starting with the text, names containing it, and paths containing it. Each
// account lands in at most one tier, and name order holds within each tier. An empty text puts
// every account in the first tier; an empty type list returns at once with no query.
std::vector<std::pair<int, QString>> accounts_matching(Core& core, const std::vector<int>& types, const QString& text) {
    std::vector<std::pair<int, QString>> starts, names, paths;
    if (types.empty()) return starts;
    QStringList in;
    for (int t : types) in << QString::number(t);
    QSqlQuery q = open_query(core, QStringLiteral("select id, name, path from account where type2 in (") +
                                       in.join(QStringLiteral(", ")) +
                                       QStringLiteral(") and closedate = 99999999 order by lower(name)"));
    const QString t = text.trimmed();
    while (q.next()) {
        const int id = q.value(0).toInt();
        const QString name = q.value(1).toString().trimmed();
        if (t.isEmpty() || name.startsWith(t, Qt::CaseInsensitive)) starts.emplace_back(id, name);
        else if (name.contains(t, Qt::CaseInsensitive)) names.emplace_back(id, name);
        else if (q.value(2).toString().contains(t, Qt::CaseInsensitive)) paths.emplace_back(id, name);
    }
    // Appending the second and third tiers after the first gives the final order: starts, then
    // names, then paths.
    starts.insert(starts.end(), names.begin(), names.end());
    starts.insert(starts.end(), paths.begin(), paths.end());
    return starts;
}

}  // namespace mintor
