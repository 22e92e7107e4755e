#pragma once
// Account valuation at the period end: every external account's carried-forward balance
// valued in the base currency at the rate dated exactly on the period end (To), set against
// the internal accounts' total; the difference is the FX gain or loss since one was last
// posted (fx_gainloss.h posts it). The figures are the rebalance's (movtg), so they are read
// only while no rebalance is pending.

#include <QString>
#include <QStringList>
#include <vector>

#include "core/db/core.h"

namespace mintor {

// An external account with a balance in the period, in its own currency.
struct ValuedAccount {
    int id = 0;
    QString name;
    QString ccy;
    double rate = 1.0;  // per 1 base currency unit; 1 for the base currency
    qint64 bfd = 0;     // pdbfd
    qint64 cfd = 0;     // pdcfd
    qint64 value = 0;   // cfd / rate, rounded half to even (0 when the rate is 0)
};

// A category or pot with a balance in the period (always in the base currency).
struct InternalBalance {
    int id = 0;
    QString name;
    qint64 bfd = 0;
    qint64 cfd = 0;
};

struct AccountValues {
    qwel::Date from, to;                   // the period; To is the valuation date
    qint64 internal_total = 0;             // "Total Int Acc value": the movtg sum of types 3 and 6
    std::vector<ValuedAccount> external;   // by lower-case name
    std::vector<InternalBalance> internal; // by lower-case name
    qint64 internal_sum = 0;               // the sum of internal[].cfd
    qint64 external_base = 0;              // values of the external accounts in the base currency
    qint64 external_foreign = 0;           // values of the others
    qint64 external_total = 0;
    qint64 difference = 0;                 // external_total - internal_total: the FX gain (+) or loss (-)
};

// "Account values  " + From + " to " + To.
QString account_values_caption(const AccountValues& v);

// Values the accounts at the period end. Stops (false) when a transaction straddles the
// period end (chk_straddle), when a rebalance is pending ("Rebalance needed"), or when a
// foreign currency held in an external account with a balance has no rate dated exactly on
// To ("Exchange rate not found for <ccy>", once per currency): the window is then not opened.
// An internal sum that differs from the internal total is said ("Internal values differ " +
// total + "  " + sum) and the valuation goes on.
bool value_accounts(Core& core, AccountValues& out);

// The statements the valuation reads, one line per list item.
QStringList external_values_lines(qwel::Date to);
QStringList internal_values_lines();

}  // namespace mintor
