#pragma once
// Reading an OFX or QFX file (bank and credit-card statements) through libofx: each STMTTRN
// becomes a line (DTPOSTED, TRNAMT, NAME, MEMO, CHECKNUM or REFNUM, FITID), the statement's
// CURDEF its currency and LEDGERBAL its closing balance. A file that ends before "</OFX>" or
// whose transactions libofx cannot all read is refused with the line where it goes wrong;
// texts that are not UTF-8 are read as Latin-1.

#include <QString>

#include "core/import/statement.h"

namespace mintor {

bool read_ofx(const QString& path, Statement& st, ReadError& err);

}  // namespace mintor
