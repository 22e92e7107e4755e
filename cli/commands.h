#pragma once
// mintor-cli's commands over an open ledger.

#include "cli/session.h"

namespace mintor_cli {

int cmd_rebalance(const Options& o);
int cmd_balances(const Options& o);
int cmd_postings(const Options& o);
int cmd_accounts(const Options& o);
int cmd_create_demo(const Options& o);
int cmd_analysis(const Options& o);
// check PATH [--repair]: 0 clean, 1 findings, 2 failure (or not run to the end).
int cmd_check(const Options& o);
// archive PATH --from yyyy-mm-dd --yes
int cmd_archive(const Options& o);
int cmd_search(const Options& o);
// import PATH ACCOUNT-ID FILE [--format ofx|qif|csv ...] [--dry-run]
int cmd_import(const Options& o);
// home PATH [--today yyyy-mm-dd] [--times N]: the home view's figures, the read time on stderr
int cmd_home(const Options& o);

}  // namespace mintor_cli
