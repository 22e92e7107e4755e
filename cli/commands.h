#pragma once
// mintor-cli's commands over an open ledger.

#include "cli/session.h"

namespace mintor_cli {

int cmd_rebalance(const Options& o);
int cmd_balances(const Options& o);
int cmd_postings(const Options& o);
int cmd_accounts(const Options& o);
int cmd_create_demo(const Options& o);

}  // namespace mintor_cli
