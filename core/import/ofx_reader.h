#pragma once
// Reading an OFX or QFX file (bank and credit-card statements) into its statements. The
// bounded scan (ofx_scan.h) reads the file first and refuses what no bank writes; then
// libofx reads the same bytes, in a child process that is stopped after kLibofxSeconds, and
// must find the same transactions with the same amounts (a file the two read differently is
// refused). Each STMTTRN becomes a line: the date is the day the bank wrote in DTPOSTED
// (its first eight digits, whatever time and zone follow), the amount TRNAMT as written (a
// figure with "." or "," as decimal mark and nothing else: "$120" or "1,2,3" are refused),
// NAME (or the PAYEE's), MEMO, CHECKNUM or REFNUM, FITID. A statement's CURDEF is its
// currency and its LEDGERBAL its closing balance, when both BALAMT and DTASOF are there.
// Investment statements are kept as such (not imported); a reply the bank refused (an
// error status and no statement) is refused with the bank's message.

#include <QByteArray>
#include <QString>
#include <vector>

#include "core/import/statement.h"

namespace mintor {

constexpr int kLibofxSeconds = 20;

bool read_ofx(const QString& path, StatementSet& set, ReadError& err);
// The same for bytes already read. in_child false runs libofx in this process (the fuzz
// harness), without the time bound.
bool read_ofx_bytes(const QByteArray& bytes, StatementSet& set, ReadError& err, bool in_child = true);

// What libofx makes of the bank and card transactions (not investment ones) of the bytes, in
// file order: their amounts in minor units (kNoAmount when libofx found none). False when
// libofx could not be run; timed_out when it was stopped.
constexpr qint64 kNoAmount = -0x7fffffffffffffffLL;
bool libofx_bank_amounts(const QByteArray& bytes, std::vector<qint64>& amounts, bool in_child, bool& timed_out);

}  // namespace mintor
