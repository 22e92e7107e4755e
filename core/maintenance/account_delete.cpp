/*
 * Deletes an account only after every refusal and question has passed, so a refusal or a "no"
 * leaves the database untouched. delete_acc checks postings, group members, balances, counterparty
 * links, repeaters and contra references, then asks for confirmation. Only after that does it make
 * all the writes inside one run_undoable unit. The counterparties to unlink are gathered during
 * the checks and are only used in the writing step.
 */
#include "core/maintenance/account_delete.h"

#include <QList>
#include <QSqlQuery>

#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "core/store/postings.h"
#include "core/store/repeaters_store.h"
#include "core/db/runners.h"
#include "core/db/runstate.h"
#include "core/db/sql.h"
#include "core/db/undo.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor {

using namespace qwel;

namespace {
// Number-to-text shorthand for the SQL strings and messages below.
QString n(qint64 v) { return QString::number(v); }
const QString kCannot = QStringLiteral("Cannot delete ");

bool refuse(const QString& text) {
    show_msg(kCannot + text);
    return false;
}
}  // namespace

bool delete_acc(Core& core, int id) {
    // Ids below 1 are refused without a message.
    if (id < 1) return false;
    if (id == core.settings.default_pot_id) return refuse(QStringLiteral(" default Pot"));
    Tacc acc;
    if (!read_acc(core, id, acc)) return false;

    const int postings = count_rows(core, QStringLiteral("pstg"),
                                    QStringLiteral("objid = ") + n(id) +
                                        QStringLiteral(" AND txntype <> 'A' AND txntype <> 'D' "));
    if (postings > 0) return refuse(QStringLiteral("account - ") + n(postings) + QStringLiteral(" posting(s) found"));

    // A group's members are put at the top level only in the deleting step below, so that a
    // later refusal leaves the group as it was.
    bool empty_group = false;
    if (acc.isgrp || is_group_type(acc.type2)) {
        const int members = count_rows(core, QStringLiteral("account"), QStringLiteral("grpid = ") + n(id));
        if (members > 0) {
            if (!ask_yes(kCannot + QStringLiteral("group - it contains ") + n(members) +
                         QStringLiteral(" account(s) / subgroup(s) - empty the Group?")))
                return false;
            empty_group = true;
        }
    }

    // Only external accounts, categories and pots need a zero opening balance; other types may go
    // with one.
    if (acc.bfdbal != 0 && (acc.type2 == kTypeExternal || acc.type2 == kTypeCategory || acc.type2 == kTypePot))
        return refuse(QStringLiteral("account - opening balance is not zero"));

    // the counterparties that name this external account as theirs
    QList<int> named_by;
    // For a counterparty any hit refuses; for an external account the hits are kept so their
    // accwith can be cleared after the delete.
    if (acc.type2 == kTypeExternal || acc.type2 == kTypeCounterparty) {
        QSqlQuery q = open_query(core, QStringLiteral("select id from account where accwith = ") + n(id));
        while (q.next()) named_by << field_int(q, QStringLiteral("id"));
        if (acc.type2 == kTypeCounterparty && !named_by.isEmpty())
            return refuse(QStringLiteral("counterparty - it has ") + n(named_by.size()) +
                          QStringLiteral(" external account(s)"));
    }

    const int rptr = find_rptr_using(core, id, false);
    if (rptr > 0) return refuse(QStringLiteral("- Account is referenced by Repeater #") + n(rptr));

    // The first contra reference found is enough to refuse, and only it is named in the message.
    run_cursor(core, QStringLiteral("select p.txnid, p.objid from pstg p where p.contra = ") + n(id));
    if (!core.store.cursor.at_end()) {
        const QSqlQuery& c = core.store.cursor.rows;
        return refuse(QStringLiteral(" - referenced as contra in posting ") + n(field_int(c, QStringLiteral("txnid"))) +
                      QStringLiteral(" ") + n(field_int(c, QStringLiteral("objid"))));
    }

    const Date start = core.params.start_date;
    // Asked only when both dates are set and creation precedes the ledger's start date.
    if (!is_null_date(acc.createts.date) && !is_null_date(start) && compare_date(acc.createts.date, start) < 0) {
        if (!ask_yes(QStringLiteral("Account has been archived, are you sure you want to delete here?"))) return false;
    }
    if (!ask_yes(QStringLiteral("Delete ") + acc_type_name(acc.type2) + dquote(acc.name) + QStringLiteral("?")))
        return false;

    // The order of writes: members to the top level (with path reset), the brought-forward
    // posting, the account row, its counterparty-category links in either role, its movte rows,
    // then accwith cleared on the counterparties gathered above.
    return run_undoable(core, [&] {
        if (empty_group) {
            exec_sql(core, QStringLiteral("update account set grpid=0 where grpid=") + n(id));
            set_reset_paths(core);
        }
        delete_bfd_posting(core, id);
        exec_sql(core, QStringLiteral("delete from account where id=") + n(id));
        exec_sql(core, QStringLiteral("delete from cptyctgy where cptyid = ") + n(id) + QStringLiteral(" or ctgyid = ") +
                           n(id));
        exec_sql(core, QStringLiteral("delete from  movte where objid = ") + n(id));
        for (int cpty : named_by) exec_sql(core, QStringLiteral("update account set accwith=0 where id=") + n(cpty));
    });
}

}  // namespace mintor
