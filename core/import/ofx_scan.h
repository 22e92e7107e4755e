#pragma once
// A bounded scan of an OFX or QFX file (SGML 1.x or XML 2.x) before libofx sees it. It reads
// the file's elements in one pass, keeping each statement (bank STMTRS, card CCSTMTRS,
// investment INVSTMTRS) with its currency, account number, closing balance and transactions
// as the bank wrote them (DTPOSTED, TRNAMT, FITID, NAME, MEMO, CHECKNUM, REFNUM, CURSYM), and
// the status the bank sent with them (a request the bank refused carries an error status and
// no statement). It refuses what no bank writes and what would keep a parser busy for
// minutes: a file over kOfxMaxBytes, more than kOfxMaxTags elements, more than
// kOfxMaxUnknownTags elements OFX does not define (vendor elements such as INTU.BID are
// allowed), elements nested deeper than kOfxMaxDepth, or a tag name or value longer than
// any OFX element's.

#include <QByteArray>
#include <QString>
#include <vector>

#include "core/import/statement.h"

namespace mintor {

constexpr qsizetype kOfxMaxBytes = 32 * 1024 * 1024;
constexpr int kOfxMaxTags = 4000000;
constexpr int kOfxMaxUnknownTags = 200;
constexpr int kOfxMaxDepth = 40;
constexpr int kOfxMaxValueChars = 4096;

struct OfxScanTxn {
    int line = 0;  // the line of its <STMTTRN>
    QString dtposted, trnamt, fitid, name, memo, checknum, refnum, cursym, trntype;
};

struct OfxScanStatement {
    QString kind;  // "STMTRS", "CCSTMTRS", "INVSTMTRS"
    int line = 0;
    QString curdef, acctid, balamt, dtasof;
    bool has_ledgerbal = false;
    bool tranlist_closed = false;  // its </BANKTRANLIST> was seen (XML and well-formed SGML)
    std::vector<OfxScanTxn> txns;
};

struct OfxScan {
    std::vector<OfxScanStatement> statements;
    // the first error status the bank sent (CODE not 0 with SEVERITY ERROR): code and message
    QString error_code, error_message;
    int stray_txns = 0;  // STMTTRN outside any statement
    int first_stray_line = 0;
};

// Scans the bytes; false with the error (and its line) when the file is refused.
bool scan_ofx(const QByteArray& bytes, OfxScan& scan, ReadError& err);

}  // namespace mintor
