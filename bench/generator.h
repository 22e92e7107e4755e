#pragma once
// The synthetic ledgers, written straight into an empty ledger with set statements, the same
// for the same seed and options. Two profiles share the code (bench/plan.h says what differs):
//  - the benchmark's: a household-and-small-business ledger of ten years (2016-2025) of any
//    size, optionally also written as a plain-text journal that ledger and hledger read;
//  - the demo's: a household's three years up to a given day, with names a person knows,
//    balances that make sense, holidays abroad and reconciled statements, small enough to
//    explore (mintor-cli create-demo).

#include <QString>
#include <cstdint>

#include "core/db/core.h"

namespace mintor_bench {

enum class Profile { Benchmark, Demo };

struct GeneratorOptions {
    Profile profile = Profile::Benchmark;
    qint64 txns = 0;          // the benchmark: transactions in all, repeater instances included
    int today = 0;            // the demo: its last day (yyyymmdd)
    std::uint32_t seed = 1;
    QString journal_path;     // empty: no journal (the benchmark's only)
    bool verbose = true;      // step timings on standard output
};

// Fills the open, empty ledger of core and commits. False (after a message on standard
// error) when the ledger is not empty or a statement fails.
bool generate_ledger(mintor::Core& core, const GeneratorOptions& opts);

// Whether the open ledger writes synchronously, and switching its write mode with gfix
// (call it while no connection is attached). False when gfix is missing or failed.
bool forced_writes(mintor::Core& core);
// The ledger is core's database path, reached as the core reaches it (its server and credentials).
bool set_forced_writes(const mintor::Core& core, bool on);

// Writes the journal of the ledger open in core (as generated above) to path.
bool write_journal(mintor::Core& core, const QString& path, const GeneratorOptions& opts);

// First and last day of the benchmark's plain transactions; repeaters run one step past it.
constexpr int kFirstDay = 20160101;
constexpr int kLastDay = 20251231;
constexpr int kDays = 3653;  // kFirstDay .. kLastDay

}  // namespace mintor_bench
