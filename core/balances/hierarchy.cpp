/*
 * Maintains the account-group hierarchy: accingrp pairs each non-group account with every group
 * above it, each account carries a path text, and regrouping is checked first. Walks done here use
 * read_links, one read of every id, grpid and name, and ancestors, which kWalkBound stops on a
 * cycle. The full rebuild does the same walk in one recursive query. rebuild_group_paths rebuilds
 * accingrp first, then blanks every path and fills the paths level by level from the top.
 */
#include "core/balances/hierarchy.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include "core/db/runstate.h"
#include "core/db/sql.h"
#include "core/db/transactions.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor {

using namespace qwel;

namespace {

// A walk longer than this many steps is taken as a cycle.
constexpr int kWalkBound = 100;

struct Link {
    int grpid = 0;
    QString name;
};

// id -> (parent, name) of every object; one read instead of one per step of every walk.
QHash<int, Link> read_links(Core& core) {
    QHash<int, Link> links;
    QSqlQuery q = open_query(core, QStringLiteral("select id, grpid, name from account"));
    while (q.next()) links.insert(q.value(0).toInt(), {q.value(1).toInt(), q.value(2).toString()});
    return links;
}

// The ancestors of id, nearest first; stops at the top, at a missing group, or at the bound
// (a cycle), which it reports.
QList<int> ancestors(const QHash<int, Link>& links, int id, bool* cycle) {
    QList<int> out;
    *cycle = false;
    auto it = links.constFind(id);
    // An unknown id has no ancestors and no cycle.
    if (it == links.constEnd()) return out;
    int g = it->grpid;
    while (g != 0) {
        auto p = links.constFind(g);
        // A grpid naming no account ends the walk as if at the top, and that id is not listed.
        if (p == links.constEnd()) break;
        // Checked before appending, so at most 100 groups are returned. In a loop A→B→A, B and A
        // alternate until the bound sets cycle.
        if (out.size() >= kWalkBound) {
            *cycle = true;
            break;
        }
        out.append(g);
        g = p->grpid;
    }
    return out;
}

void insert_memberships(Core& core, int accid, const QList<int>& groups) {
    for (int g : groups)
        exec_sql(core, QStringLiteral("INSERT INTO accingrp (accid, grpid) VALUES (") + QString::number(accid) +
                           QStringLiteral(", ") + QString::number(g) + QStringLiteral(")"));
}

void add_with_links(Core& core, const QHash<int, Link>& links, int accid) {
    bool cycle = false;
    QList<int> groups = ancestors(links, accid, &cycle);
    // On a cycle the account gets no memberships at all, not the partial list.
    if (cycle) {
        show_msg(QStringLiteral("Group contains itself ") + QString::number(accid));
        groups.clear();
    }
    insert_memberships(core, accid, groups);
}

// Every account below a group paired with each group above it, with the distance (1 for
// the parent): the walk up stops at the top (grpid 0) and at a group that does not exist, and
// goes one step past the bound, so that a chain that never reaches the top shows.
QString memberships_up() {
    // Seeds only non-group accounts whose parent exists, and each step requires the next parent to
    // exist. Depth may reach kWalkBound + 1, and callers use that extra level to spot cycles.
    return QStringLiteral(
               "with recursive up (accid, grpid, depth) as ("
               "select o.id, g.id, 1 from account o join account g on g.id = o.grpid "
               "where (o.grpid > 0) and (o.isgrp=0) "
               "union all "
               "select u.accid, pg.id, u.depth + 1 from up u join account g on g.id = u.grpid "
               "join account pg on pg.id = g.grpid where g.grpid <> 0 and u.depth <= %1) ")
        .arg(kWalkBound);
}

}  // namespace

void add_acc_to_groups(Core& core, int accid) { add_with_links(core, read_links(core), accid); }

// Clears accingrp, counts the accounts for the status line, and inserts pairs up to the bound. Any
// account that still reached past the bound is reported and loses all its rows.
void rebuild_accingrp(Core& core) {
    exec_sql(core, QStringLiteral("DELETE FROM accingrp"));
    const qint64 n = query_int64(core, QStringLiteral("select count(*) as ct from account\n"
                                                      "where (grpid > 0) and (isgrp=0)"));
    show_status(core, QStringLiteral("Rebuilding account group hierarchy ") + QString::number(n));
    exec_sql(core, QStringLiteral("INSERT INTO accingrp (accid, grpid) ") + memberships_up() +
                       QStringLiteral("select accid, grpid from up where depth <= ") + QString::number(kWalkBound));
    // an account whose groups never reach the top (a cycle) gets no memberships
    QList<int> cycling;
    QSqlQuery q = open_query(core, memberships_up() + QStringLiteral("select distinct accid from up where depth > ") +
                                       QString::number(kWalkBound) + QStringLiteral(" order by accid"));
    while (q.next()) cycling.append(q.value(0).toInt());
    // Finishes the read before the deletes run.
    q.finish();
    for (int id : cycling) {
        show_msg(QStringLiteral("Group contains itself ") + QString::number(id));
        exec_sql(core, QStringLiteral("DELETE FROM accingrp where accid = ") + QString::number(id));
    }
    show_status(core, QStringLiteral("Rebuilding account group hierarchy 0"));
}

QString group_path_of(const QString& parent_path, const QString& parent_name) {
    return parent_path + QStringLiteral(" ") + parent_name + QStringLiteral(" :");
}

void set_acc_path(Core& core, int id, const QString& parent_name, const QString& parent_path) {
    exec_sql(core, QStringLiteral("update account set path = ") + sql_quote(group_path_of(parent_path, parent_name)) +
                       QStringLiteral(" where id = ") + QString::number(id));
}

void rebuild_group_paths(Core& core) {
    rebuild_accingrp(core);
    process_events();
    // A single space marks "not built yet"; top-level objects keep it as their final path.
    exec_sql(core, QStringLiteral("UPDATE account SET \"PATH\" = ' ' "));
    ensure_transaction(core);
    // A parent is ready when it sits at the top (no group, or a group that does not exist) or
    // its path has been built; each pass gives every object under a ready parent its path.
    const QString parent_at_top = QStringLiteral(
        "(coalesce(p.grpid, 0) < 1 or not exists (select 1 from account pp where pp.id = p.grpid))");
    const QString pass_sql = QStringLiteral(
        "update account o set path = (select p.path || ' ' || p.name || ' :' from account p where p.id = o.grpid) "
        "where o.grpid > 0 and o.path = ' ' and exists (select 1 from account p where p.id = o.grpid and (") +
        parent_at_top + QStringLiteral(" or p.path <> ' '))");
    const QString waiting_sql = QStringLiteral(
        "select count(*) from account o join account p on p.id = o.grpid "
        "where o.grpid > 0 and o.path = ' ' and p.path = ' ' and not ") + parent_at_top;
    // Each pass places one more level below ready parents; a three-level chain takes three
    // updating passes and a fourth that updates nothing.
    for (int pass = 1;; ++pass) {
        show_status(core, QStringLiteral("hierarchy depth ") + QString::number(pass));
        if (pass > kMaxGroupDepth) {
            show_msg(QStringLiteral("Error : Group depth > 99"));
            break;
        }
        // exec_sql's count of updated rows.
        if (exec_sql(core, pass_sql) > 0) continue;
        // nothing more could be placed: what still waits hangs below a cycle
        if (query_int64(core, waiting_sql) > 0) show_msg(QStringLiteral("Error : Group depth > 99"));
        break;
    }
    show_status(core, QString());
    flash_notice(QStringLiteral("Paths rebuilt OK"));
}

// Prepends each parent outwards: an account in Bank, inside Assets, gives " Assets : Bank :".
// After the bound it reports a cycle and returns what it built so far.
QString group_path_caption(Core& core, int id) {
    QHash<int, Link> links = read_links(core);
    QString result;
    int cur = id;
    for (int step = 0; step < kWalkBound; ++step) {
        auto it = links.constFind(cur);
        if (it == links.constEnd() || it->grpid == 0) return result;
        auto g = links.constFind(it->grpid);
        if (g == links.constEnd()) return result;
        result = QStringLiteral(" ") + g->name + QStringLiteral(" :") + result;
        cur = it->grpid;
    }
    show_msg(QStringLiteral("Group contains itself ") + QString::number(id));
    return result;
}

// Codes: 3 invalid type pair, 4 currency mismatch (groups 8 and 10 only), 1 member opens before
// the group, 2 member closes after it, 0 fine. A member with opendate 0 skips both date checks.
GroupCheck chk_grp_open_for_acc(const GroupNode& group, const GroupNode& member) {
    GroupCheck r{3, QStringLiteral("Acc/Grp invalid acctype combi")};
    const int g = group.type2, m = member.type2;
    static const QSet<int> members = {1, 3, 4, 6, 8, 9, 10};
    if (!members.contains(m) || !(g == 8 || g == 9 || g == 10)) return r;
    if ((m == 1 || m == 8) && g != 8) return r;
    // Internal kinds placed in any group other than 10 are reported as a program error, not just
    // refused.
    if ((m == 3 || m == 6 || m == 10) && g != 10) {
        program_error(QStringLiteral("Core.chk_grp_open_for_acc"));
        return r;
    }
    if ((m == 4 || m == 9) && g != 9) return r;
    if ((g == 8 || g == 10) && group.ccy != member.ccy) return {4, QStringLiteral("account currency/group mismatch")};
    if (member.opendate == 0) return {0, QString()};
    if (member.opendate < group.opendate)
        return {1, QStringLiteral(" Group ") + QString::number(group.id) + QStringLiteral(" ") + dquote(group.name) +
                       QStringLiteral(" opened too late for Account / Sub-Group ") + dquote(member.name)};
    if (member.closedate > group.closedate)
        return {2, QStringLiteral(" Group ") + QString::number(group.id) + QStringLiteral(" ") + dquote(group.name) +
                       QStringLiteral(" closed too soon for Account / Sub-Group ") + dquote(member.name)};
    return {0, QString()};
}

// True when allowed. Refused when the group is the object itself or the object is among the
// group's ancestors; the cycle flag is not consulted.
bool chk_not_self_grp(Core& core, int grpid, int id) {
    bool inside = grpid == id;
    if (!inside && grpid > 0 && id > 0) {
        bool cycle = false;
        QHash<int, Link> links = read_links(core);
        inside = ancestors(links, grpid, &cycle).contains(id);
    }
    if (inside) {
        show_msg(QStringLiteral("An Account Group must not contain itself"));
        return false;
    }
    return true;
}

// True means stop the regroup. That happens only with a freeze date set, an account that has a
// b/fd balance or a posting on or before that date, and a "not sure" answer.
bool chk_regroup_freeze(Core& core, int accid, qint64 bfdbal) {
    const int freeze = core.settings.freeze_before;
    if (accid <= 0 || freeze == 0) return false;
    bool violates = bfdbal != 0;
    if (!violates)
        violates = query_int64(core, QStringLiteral("select count(*) as ct from pstg p \n"
                                                    "where p.objid = ") +
                                         QString::number(accid) + QStringLiteral(" and p.pstgdate <= ") +
                                         QString::number(freeze)) > 0;
    if (!violates) return false;
    return !ask_sure(QStringLiteral("Regrouping will violate freeze date"));
}

}  // namespace mintor
