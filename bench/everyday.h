#pragma once
// Everyday operations on a big ledger, timed through the same core calls the program makes:
// saving an entered payment, generating repeater instances, a new amount, cancelling and
// deleting. Each operation ends with its commit, as in the program. None of them may read
// the whole ledger, so each should take milliseconds whatever the ledger's size.

#include <QString>
#include <vector>

#include "core/db/core.h"

namespace mintor_bench {

struct EverydayOptions {
    int repeat = 5;        // payments saved, then each given a new amount, cancelled and deleted
    int instances = 100;   // repeater instances generated in one go
};

struct OperationTimes {
    QString name;
    std::vector<double> ms;  // elapsed per run, in milliseconds
    double cpu_ms = 0;       // this program's CPU time over all runs
    double commit_ms = 0;    // of the elapsed time, the commits' over all runs
    int failed = 0;          // runs the core did not complete
};

// Runs the operations on the open ledger and returns their times; empty (after a message on
// standard error) when the ledger lacks what they need (accounts, an active repeater).
std::vector<OperationTimes> run_everyday_operations(mintor::Core& core, const EverydayOptions& opts);

// Gives the first payment dated on or after the date that takes a new amount (the amount of
// the transaction form's "new amount") a new amount, and commits: one edited transaction for
// the rebalance that follows. Its id, or 0 (after a message on standard error) when none did.
int edit_one_payment(mintor::Core& core, qwel::Date on_or_after);

}  // namespace mintor_bench
