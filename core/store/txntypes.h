#pragma once
// The names of the transaction type letters (txn."type", pstg.txntype, rptr."type").

#include <QChar>
#include <QString>

namespace mintor {

// P "Payment/Purchase", R "Receipt/Sale", C "Transfer", F "FX Gain/Loss", D "Diary",
// Z "Reconciled Balance", A "Brought-Forward (b/fd) posting"; any other letter "unknown!".
QString txn_type_long_name(QChar letter);
// P "Payt/Purch", R "Rcpt/Sale", C "Tfr", F "FXGainLoss", D "Diary", Z "ReconBal"; A has none
// (empty); any other letter "unknown".
QString txn_type_short_name(QChar letter);

}  // namespace mintor
