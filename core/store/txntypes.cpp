/*
 * Maps a transaction type letter to a long or a short display name. The two switches cover the
 * same seven letters, and any other letter falls back to an "unknown" text, which in the long form
 * ends with an exclamation mark.
 */
#include "core/store/txntypes.h"

namespace mintor {

QString txn_type_long_name(QChar letter) {
    switch (letter.unicode()) {
    case 'P': return QStringLiteral("Payment/Purchase");
    case 'R': return QStringLiteral("Receipt/Sale");
    case 'C': return QStringLiteral("Transfer");
    case 'F': return QStringLiteral("FX Gain/Loss");
    case 'D': return QStringLiteral("Diary");
    case 'Z': return QStringLiteral("Reconciled Balance");
    case 'A': return QStringLiteral("Brought-Forward (b/fd) posting");
    default: return QStringLiteral("unknown!");
    }
}

QString txn_type_short_name(QChar letter) {
    switch (letter.unicode()) {
    case 'P': return QStringLiteral("Payt/Purch");
    case 'R': return QStringLiteral("Rcpt/Sale");
    case 'C': return QStringLiteral("Tfr");
    case 'F': return QStringLiteral("FXGainLoss");
    case 'D': return QStringLiteral("Diary");
    case 'Z': return QStringLiteral("ReconBal");
    // A brought-forward posting has no short label, so its short name is empty.
    case 'A': return QString();
    default: return QStringLiteral("unknown");
    }
}

}  // namespace mintor
