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

}  // namespace mintor_bench
