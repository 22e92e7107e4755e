#pragma once
// The figures of the main form's home view: what the user holds today and what falls due
// soon.
//
// Holdings: every external account (type 1), by its group, with its balance today in its own
// currency and in the base currency at the latest rate dated on or before today; the net
// worth is the sum of those base-currency values. A balance today is the rebalance's
// carried-forward balance at the period end (movtg) moved to today by the postings dated
// between the two days, so it is read in a few small statements however many postings the
// ledger holds; it is exact while no rebalance is pending (stale says when one is).
//
// Due: the repeater instances dated today .. today + days (those generated, from the ledger,
// and those still to come, from the repeater engine's schedule of each active repeater),
// and the reminders whose target date falls in that span, in date order.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/db/core.h"
#include "qwellib/dates.h"

namespace mintor {

struct HomeAccount {
    int id = 0;
    QString name;
    QString ccy;
    bool closed = false;
    qint64 balance = 0;          // today, in ccy
    std::optional<qint64> base;  // today, in the base currency (none: no rate)
};

struct HomeGroup {
    int id = 0;                 // 0: accounts in no group
    QString caption;            // the group's path, top first: "Bank > Current accounts"
    std::vector<HomeAccount> accounts;
    qint64 base_total = 0;      // the sum of the accounts' base values that are known
};

enum class DueKind {
    Instance,   // a generated repeater instance (txnid)
    Scheduled,  // an instance the repeater has still to generate (master_id, instance)
    Reminder,   // a reminder that is not an instance's (remdr_id; txnid 0 for a free one)
};

struct DueItem {
    qwel::Date date;
    DueKind kind = DueKind::Instance;
    int txnid = 0;
    int master_id = 0;
    int instance = 0;
    int remdr_id = 0;
    bool reminded = false;  // an instance with a reminder
    QChar type = QLatin1Char(' ');
    qint64 amt = 0;  // as the transaction has it (0 for a free reminder)
    QString ccy;
    QString account;       // the external account (or the From account)
    QString counterparty;  // the counterparty (or the To account)
    QString text;          // the description, or the reminder's text
};

struct HomeFigures {
    qwel::Date today;
    qwel::Date due_until;
    QString base_ccy;
    bool stale = false;  // a rebalance is pending: the balances are those of the last one
    std::vector<HomeGroup> groups;
    qint64 net_worth = 0;
    QStringList missing_rates;  // currencies held without a rate on or before today
    std::vector<DueItem> due;
};

// Reads the home view's figures for the day (today in the program), with due_days of due
// items after it. A database error throws DbError (sql.h).
HomeFigures read_home_figures(Core& core, qwel::Date today, int due_days = 14);

}  // namespace mintor
