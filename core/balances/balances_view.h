#pragma once
// The balances view's rows: the objects of one kind (external accounts, internal accounts,
// counterparties) at one group level, with the figures the last rebalance stored in movtg
// for one currency and 'A' (amounts) or 'V' (base-currency values), under one filter, and
// what the view shows of them: texts, totals, the caption and the group-totals check.

#include <QString>
#include <QStringList>
#include <vector>

#include "core/db/core.h"

namespace mintor {

enum class BalsFilter { Active, Recent, Available, All };
enum class BalsSequence { GroupName, Name, Amount };

// What the view asks for.
struct BalsRequest {
    int kind = 1;             // 1 external accounts, 3 or 6 internal accounts, 4 counterparties
    int group = 0;            // the group shown (0: the top level)
    bool grouped = true;      // one group level at a time; off: every object that is no group
    bool hide_ungrouped_cptys = false;  // counterparties at the top level: only the groups
    bool favorites = false;
    BalsFilter filter = BalsFilter::Recent;
    bool amounts_shown = false;  // "- Available" then also lists the active objects
    bool base_equivalent = false;  // 'V' rows instead of 'A'
    BalsSequence sequence = BalsSequence::GroupName;
    QString ccy;  // the selected currency
};

// The group kind holding objects of the kind (8 for 1, 10 for 3 and 6, 9 for 4); 0 for any
// other kind.
int bals_group_kind(int kind);
// Whether transfers count in the net and the balance, and have their column: external and
// internal accounts (pots are always shown), not counterparties.
bool bals_transfers_counted(int kind);

// The statement's lines. The kind must be 1, 3, 4 or 6.
QStringList bals_query_lines(const Core& core, const BalsRequest& req);

struct BalsRow {
    int id = 0;
    QString path;
    QString name;
    QString lname;
    int type2 = 0;
    int btype = 0;
    int grpid = 0;
    bool isgrp = false;
    qint64 bfd = 0, prepdnet = 0, pdbfd = 0;  // 0 without a movtg row
    qint64 pdpayts = 0, pdrcpts = 0, pdtfrs = 0;
    QString reconciled;
    bool allownegbal = true, allowposbal = true;
    bool has_lastpstg = false;  // a movte row
    int lastpstgdate = 0;
    int closedate = 99999999;
};

// Runs the statement ("Program error : Obj type shd be btype" and no rows for a wrong kind).
// Throws DbError.
std::vector<BalsRow> read_bals_rows(Core& core, const BalsRequest& req);

// payments + receipts + transfers when they count.
qint64 bals_net(const BalsRow& r, int kind);
// The carried-forward balance: period b/fd + net.
qint64 bals_balance(const BalsRow& r, int kind);
// "GROUP" for groups, "ctgy" for categories, "pot" for pots, else empty.
QString bals_type_text(int type2);
// "!" when the balance is negative and not allowed to be, or positive and not allowed to be.
QString bals_warning(const BalsRow& r, int kind);
// Empty when open; "closed later" when closed after to (yyyymmdd); else "closed " + date.
QString bals_status(const BalsRow& r, int to);
// The last posting date as yyyy-mm-dd; "notyetposted" for 99999999; empty when none.
QString bals_last_posted(const BalsRow& r);
// A category's brought-forward columns are empty while categories are washed.
bool bals_bfd_hidden(const Core& core, const BalsRow& r);

struct BalsTotals {
    int count = 0;
    qint64 pdbfd = 0, pdpayts = 0, pdrcpts = 0, pdtfrs = 0;
    qint64 net = 0;      // payments + receipts + counted transfers
    qint64 balance = 0;  // pdbfd + net
};
BalsTotals bals_totals(const std::vector<BalsRow>& rows, int kind);

// The group-totals check after a drill-down: the group's own period b/fd, payments, receipts
// and transfers against the sums over all its members (whatever the view's filter hides), in
// the currency and row kind of the request. True when they agree (a group without members or
// figures agrees when both are zero). Throws DbError.
bool group_totals_agree(Core& core, int grpid, const BalsRequest& req);
constexpr char kGroupTotalsDisagree[] = "Group totals disagree (use Rebuild Hierarchy to resolve)";

// The window's caption: the kind's type name + " " + "balances/" (not for counterparties) +
// "movements " + "in currency " + ccy (external accounts and counterparties).
QString bals_caption(int kind, const QString& ccy);

}  // namespace mintor
