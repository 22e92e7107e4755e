/*
 * Scans OFX bytes in one pass. A stack of open aggregates lets SGML files, whose leaves and
 * sometimes aggregates are never closed, and XML files be read the same way. Each tag is checked
 * against the size, count, unknown-name and depth bounds before anything is kept. A start tag with
 * non-empty text is a leaf: leaf() files its value into the pending status, the open transaction
 * or the open statement. A start tag with empty text is pushed as an aggregate. Closing an
 * aggregate runs pop_to(), which resets the current transaction and statement and settles the
 * status; this happens at its end tag, at a repeat of the same aggregate, or at the end of the
 * file. The scan succeeds only when both <OFX> and </OFX> were seen.
 */
#include "core/import/ofx_scan.h"

#include <QSet>
#include <QStringList>

#include "core/import/text_file.h"

namespace mintor {

namespace {

// The elements OFX defines that bank, card and investment replies use (the signon, the
// statements, their transactions, balances, securities and the file's header words).
const QSet<QByteArray>& known_tags() {
    // Built once, on first use. Names listed twice collapse into one entry in the set, and any
    // empty piece that split() yields is dropped.
    static const QSet<QByteArray> tags = [] {
        const char* names =
            "OFX OFC OFXHEADER DATA VERSION SECURITY ENCODING CHARSET COMPRESSION OLDFILEUID NEWFILEUID "
            "SIGNONMSGSRSV1 SONRS STATUS CODE SEVERITY MESSAGE DTSERVER USERKEY TSKEYEXPIRE LANGUAGE DTPROFUP "
            "DTACCTUP FI ORG FID SESSCOOKIE ACCESSKEY "
            "SIGNUPMSGSRSV1 ACCTINFOTRNRS ACCTINFORS ACCTINFO DESC PHONE BANKACCTINFO CCACCTINFO INVACCTINFO "
            "SUPTXDL XFERSRC XFERDEST SVCSTATUS USPRODUCTTYPE CHECKING INVACCTTYPE OPTIONLEVEL "
            "BANKMSGSRSV1 STMTTRNRS TRNUID CLTCOOKIE STMTRS CURDEF BANKACCTFROM BANKACCTTO BANKID BRANCHID ACCTID "
            "ACCTTYPE ACCTKEY BANKTRANLIST DTSTART DTEND STMTTRN TRNTYPE DTPOSTED DTUSER DTAVAIL TRNAMT FITID "
            "CORRECTFITID CORRECTACTION SRVRTID CHECKNUM REFNUM SIC PAYEEID NAME EXTDNAME PAYEE ADDR1 ADDR2 ADDR3 "
            "CITY STATE POSTALCODE COUNTRY CCACCTTO MEMO IMAGEDATA CURRENCY ORIGCURRENCY CURRATE CURSYM "
            "INV401KSOURCE LEDGERBAL BALAMT DTASOF AVAILBAL MKTGINFO BALLIST BAL BALTYPE VALUE "
            "CREDITCARDMSGSRSV1 CCSTMTTRNRS CCSTMTRS CCACCTFROM CCACCTTO CCCLOSING CCCLOSINGRS "
            "INTRATRNRS INTRARS XFERINFO XFERPRCSTS XFERPRCCODE DTXFERPRJ DTXFERPRC TRANSFER "
            "INVSTMTMSGSRSV1 INVSTMTTRNRS INVSTMTRS INVACCTFROM BROKERID INVTRANLIST INVBANKTRAN SUBACCTFUND "
            "INVTRAN DTTRADE DTSETTLE BUYMF BUYSTOCK BUYDEBT BUYOPT BUYOTHER SELLMF SELLSTOCK SELLDEBT SELLOPT "
            "SELLOTHER INVBUY INVSELL SECID UNIQUEID UNIQUEIDTYPE UNITS UNITPRICE MARKUP MARKDOWN COMMISSION TAXES "
            "FEES LOAD TOTAL GAIN SUBACCTSEC BUYTYPE SELLTYPE SELLREASON REINVEST REINVDIV REINVCG INCOME "
            "INCOMETYPE INVEXPENSE JRNLFUND JRNLSEC MARGININTEREST RETOFCAP SPLIT OLDUNITS NEWUNITS NUMERATOR "
            "DENOMINATOR FRACCASH TFERACTION POSTYPE AVGCOSTBASIS UNITPRICE WITHHOLDING STATEWITHHOLDING PENALTY "
            "ACCRDINT TAXEXEMPT CLOSUREOPT OPTACTION SHPERCTRCT RELFITID RELTYPE SECURED DTMAT LOANID LOANPMTINT "
            "LOANPMTPRIN PRIORYEARCONTRIB INVPOSLIST POSMF POSSTOCK POSDEBT POSOPT POSOTHER INVPOS HELDINACCT "
            "MKTVAL DTPRICEASOF UNITSSTREET UNITSUSER REINVDIV REINVCG RESTRICTED INVBAL AVAILCASH MARGINBALANCE "
            "SHORTBALANCE BUYPOWER INVOOLIST OO OOBUYSTOCK OOSELLSTOCK OOBUYMF OOSELLMF OOBUYDEBT OOSELLDEBT "
            "OOBUYOPT OOSELLOPT OOBUYOTHER OOSELLOTHER DTPLACED DURATION RESTRICTION MINUNITS LIMITPRICE STOPPRICE "
            "INV401K INV401KBAL EMPLOYERNAME PLANID PLANJOINDATE EMPLOYERCONTACT BROKERCONTACT "
            "MATCHINFO MATCHPCT MAXMATCHAMT MAXMATCHPCT STARTOFYEAR BASEMATCHAMT BASEMATCHPCT CONTRIBINFO "
            "CONTRIBSECURITY PRETAXCONTRIBPCT PRETAXCONTRIBAMT AFTERTAXCONTRIBPCT AFTERTAXCONTRIBAMT MATCHCONTRIBPCT "
            "MATCHCONTRIBAMT PROFITSHARINGCONTRIBPCT PROFITSHARINGCONTRIBAMT ROLLOVERCONTRIBPCT ROLLOVERCONTRIBAMT "
            "OTHERVESTPCT OTHERVESTAMT OTHERNONVESTPCT OTHERNONVESTAMT CURRENTVESTPCT VESTINFO VESTDATE VESTPCT "
            "LOANINFO LOANDESC INITIALLOANBAL LOANSTARTDATE CURRENTLOANBAL DTASOF LOANRATE LOANPMTAMT LOANPMTFREQ "
            "LOANPMTSINITIAL LOANPMTSREMAINING LOANMATURITYDATE LOANTOTALPROJINTEREST LOANINTERESTTODATE "
            "LOANNEXTPMTDATE CASHBAL PRETAX AFTERTAX MATCH PROFITSHARING ROLLOVER OTHERVEST OTHERNONVEST YTDSUMMARY "
            "SECLISTMSGSRSV1 SECLIST SECINFO SECNAME TICKER FIID RATING MFINFO MFTYPE YIELD DTYIELDASOF MFASSETCLASS "
            "PORTION ASSETCLASS PERCENT FIMFASSETCLASS FIASSETCLASS STOCKINFO STOCKTYPE DEBTINFO PARVALUE DEBTTYPE "
            "DEBTCLASS COUPONRT DTCOUPON COUPONFREQ CALLPRICE YIELDTOCALL DTCALL CALLTYPE YIELDTOMAT OPTINFO OPTTYPE "
            "STRIKEPRICE DTEXPIRE OTHERINFO TYPEDESC "
            "START STATUSCODE TRANSACTIONSPLIT USEDE0 DAYS PURGE";
        QSet<QByteArray> s;
        for (const QByteArray& n : QByteArray(names).split(' '))
            if (!n.isEmpty()) s.insert(n);
        return s;
    }();
    return tags;
}

// Turns an element's raw bytes into text with decode_statement_text and trims it. It then replaces
// the named entities amp, lt, gt, quot, apos and nbsp, and decimal or hex character references;
// for example "A&amp;B &#233;" becomes "A&B é". An & with no ; within ten characters after it, or
// an entity it does not know, stays a literal &, and the text after it is copied as it stands.
QString decode_value(const QByteArray& raw) {
    QString t = decode_statement_text(raw).trimmed();
    if (!t.contains(QLatin1Char('&'))) return t;
    QString out;
    for (int i = 0; i < t.size(); ++i) {
        if (t.at(i) != QLatin1Char('&')) {
            out += t.at(i);
            continue;
        }
        // The search for ; starts at the & itself; when the ; lies more than ten characters after
        // the &, the & is taken as plain text.
        const int semi = int(t.indexOf(QLatin1Char(';'), i));
        if (semi < 0 || semi - i > 10) {
            out += t.at(i);
            continue;
        }
        const QString ent = t.mid(i + 1, semi - i - 1);
        QChar c;
        if (ent == QLatin1String("amp")) c = QLatin1Char('&');
        else if (ent == QLatin1String("lt")) c = QLatin1Char('<');
        else if (ent == QLatin1String("gt")) c = QLatin1Char('>');
        else if (ent == QLatin1String("quot")) c = QLatin1Char('"');
        else if (ent == QLatin1String("apos")) c = QLatin1Char('\'');
        else if (ent == QLatin1String("nbsp")) c = QLatin1Char(' ');
        else if (ent.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            const uint code = ent.startsWith(QLatin1String("#x"), Qt::CaseInsensitive) ? ent.mid(2).toUInt(&ok, 16)
                                                                                        : ent.mid(1).toUInt(&ok, 10);
            // Only code points from 1 to 0xD7FF are taken, each as one UTF-16 unit; 0, surrogates
            // and higher values leave the & literal.
            if (ok && code > 0 && code < 0xD800) c = QChar(char16_t(code));
        }
        if (c.isNull()) {
            out += t.at(i);
            continue;
        }
        out += c;
        // Resumes after the entity: i lands on the ; and the loop's ++i steps past it.
        i = semi;
    }
    // Trimmed again, so an &nbsp; at either end of the value is dropped.
    return out.trimmed();
}

// Stores the line (0 when no line applies) and the message, and returns false so a caller can
// refuse in one return statement.
bool fail(ReadError& err, int line, const QString& msg) {
    err = {line, msg};
    return false;
}

}  // namespace

// scan is reset first, so after a refusal it holds only what this file's scan had reached.
bool scan_ofx(const QByteArray& b, OfxScan& scan, ReadError& err) {
    scan = OfxScan();
    // The limit is reported in MB: kOfxMaxBytes >> 20 is 32.
    if (b.size() > kOfxMaxBytes)
        return fail(err, 0, QStringLiteral("the file is larger than %1 MB: no statement is that large").arg(kOfxMaxBytes >> 20));
    // Names of the open aggregates, outermost first; leaves with non-empty text are never pushed.
    std::vector<QByteArray> stack;
    int line = 1, tags = 0, unknown = 0, first_unknown_line = 0;
    QByteArray first_unknown;
    bool seen_ofx = false, closed_ofx = false;
    // cur_stmt indexes scan.statements while a statement is open and is -1 outside one; txn points
    // at the open STMTTRN's entry in that statement's txns, or is null.
    int cur_stmt = -1;
    OfxScanTxn* txn = nullptr;
    QString status_code, status_severity, status_message;
    // Tells whether an element of that name is open at any depth, not only at the top.
    auto in = [&](const char* name) {
        for (const QByteArray& s : stack)
            if (s == name) return true;
        return false;
    };
    // Runs when a STATUS closes. It keeps the first status with a non-zero CODE and SEVERITY ERROR
    // (in any letter case), then clears the fields so the next STATUS starts empty. CODE 2000 with
    // SEVERITY ERROR is kept unless an earlier error was; CODE 0 never is.
    auto end_status = [&] {
        if (!status_code.isEmpty() && status_code != QLatin1String("0") &&
            status_severity.compare(QLatin1String("ERROR"), Qt::CaseInsensitive) == 0 && scan.error_code.isEmpty()) {
            scan.error_code = status_code;
            scan.error_message = status_message;
        }
        status_code.clear();
        status_severity.clear();
        status_message.clear();
    };
    // Closes name and every element opened after it, applying each one's effects on the way.
    // Leaving a STMTTRN detaches txn, leaving a statement also resets cur_stmt, leaving
    // BANKTRANLIST marks the list closed, and leaving STATUS settles it. An outer end tag thus
    // closes the SGML aggregates left open inside it.
    auto pop_to = [&](const QByteArray& name) {
        bool open = false;
        for (const QByteArray& s : stack) open = open || s == name;
        if (!open) return;  // the end of a leaf element, or of nothing open
        while (!stack.empty()) {
            const QByteArray top = stack.back();
            stack.pop_back();
            if (top == "STMTTRN") txn = nullptr;
            if (top == "STMTRS" || top == "CCSTMTRS" || top == "INVSTMTRS") {
                cur_stmt = -1;
                txn = nullptr;
            }
            if (top == "BANKTRANLIST" && cur_stmt >= 0) scan.statements[size_t(cur_stmt)].tranlist_closed = true;
            if (top == "STATUS") end_status();
            if (top == name) break;
        }
    };
    // Files a leaf's value by where it sits: a STATUS comes first, then an open transaction, then
    // the open statement.
    auto leaf = [&](const QByteArray& tag, const QString& value) {
        if (in("STATUS")) {
            if (tag == "CODE") status_code = value;
            else if (tag == "SEVERITY") status_severity = value;
            else if (tag == "MESSAGE") status_message = value;
            return;
        }
        if (txn) {
            // Only a CURSYM inside CURRENCY is kept, not one under ORIGCURRENCY. A NAME directly
            // in the transaction replaces any earlier one, while a PAYEE's NAME fills it only when
            // it is still empty. The transaction's own NAME therefore wins whichever comes first.
            const bool other_currency = in("CURRENCY") || in("ORIGCURRENCY");
            if (tag == "DTPOSTED") txn->dtposted = value;
            else if (tag == "TRNAMT") txn->trnamt = value;
            else if (tag == "FITID") txn->fitid = value;
            else if (tag == "NAME" && (txn->name.isEmpty() || !in("PAYEE"))) txn->name = value;
            else if (tag == "MEMO") txn->memo = value;
            else if (tag == "CHECKNUM") txn->checknum = value;
            else if (tag == "REFNUM") txn->refnum = value;
            else if (tag == "TRNTYPE") txn->trntype = value;
            else if (tag == "CURSYM" && other_currency && in("CURRENCY")) txn->cursym = value;
            return;
        }
        // A value outside any statement or transaction is not kept.
        if (cur_stmt < 0) return;
        OfxScanStatement& st = scan.statements[size_t(cur_stmt)];
        // Only the first ACCTID under a BANKACCTFROM, CCACCTFROM or INVACCTFROM is kept, so an
        // ACCTTO account in a transfer never replaces the statement's own. A LEDGERBAL inside
        // INVBAL is skipped.
        if (tag == "CURDEF") st.curdef = value;
        else if (tag == "ACCTID" && st.acctid.isEmpty() && (in("BANKACCTFROM") || in("CCACCTFROM") || in("INVACCTFROM")))
            st.acctid = value;
        else if (in("LEDGERBAL") && !in("INVBAL")) {
            if (tag == "BALAMT") st.balamt = value;
            else if (tag == "DTASOF") st.dtasof = value;
            // Any leaf inside LEDGERBAL marks it present, even one other than BALAMT or DTASOF.
            st.has_ledgerbal = true;
        }
    };

    const qsizetype n = b.size();
    qsizetype i = 0;
    // Walks the bytes once and counts a line at each newline. Text after a start tag is read as
    // that tag's value, so other bytes reached here outside a tag are passed over.
    while (i < n) {
        const char c = b.at(i);
        if (c == '\n') {
            ++line;
            ++i;
            continue;
        }
        if (c != '<') {
            ++i;
            continue;
        }
        // a comment, a processing instruction or a declaration: passed over
        if (b.mid(i, 4) == "<!--" || b.mid(i, 2) == "<?" || (b.mid(i, 2) == "<!" && b.mid(i, 9) != "<![CDATA[")) {
            // A comment ends at -->, anything else at the next >. An unterminated one runs to the
            // end of the file, and the loop then stops because i passes n.
            const QByteArray close = b.mid(i, 4) == "<!--" ? QByteArray("-->") : QByteArray(">");
            qsizetype e = b.indexOf(close, i + 2);
            if (e < 0) e = n;
            line += int(b.mid(i, e - i).count('\n'));
            i = e + close.size();
            continue;
        }
        qsizetype e = i + 1;
        while (e < n && b.at(e) != '>' && b.at(e) != '<') ++e;
        // A < followed by another < or by the end of the file before any > opens no tag, so only
        // that byte is skipped and the next < is tried.
        if (e >= n || b.at(e) == '<') {
            // a "<" that opens no tag
            ++i;
            continue;
        }
        QByteArray tag = b.mid(i + 1, e - i - 1).trimmed();
        // Newlines inside a tag still count, so later line numbers stay right.
        line += int(tag.count('\n'));
        i = e + 1;
        const bool end = tag.startsWith('/');
        if (end) tag = tag.mid(1).trimmed();
        const bool self_closing = !end && tag.endsWith('/');
        if (self_closing) tag.chop(1);
        // Only the name before the first space counts, so attributes are dropped; names are
        // compared in upper case.
        const qsizetype space = tag.indexOf(' ');
        if (space > 0) tag = tag.left(space);
        tag = tag.toUpper();
        // A name longer than 64 bytes is refused, and only its first 64 bytes are shown.
        if (tag.isEmpty() || tag.size() > 64) return fail(err, line, QStringLiteral("not an OFX element: <") + QString::fromLatin1(tag.left(64)) + QStringLiteral(">"));
        if (++tags > kOfxMaxTags) return fail(err, line, QStringLiteral("the file holds more than %1 elements").arg(kOfxMaxTags));
        // Names with a dot, as vendor elements have, are never counted. End tags of unknown names
        // count too, so 100 unknown XML pairs make 200 and pass, while 101 pairs are refused.
        if (!tag.contains('.') && !known_tags().contains(tag)) {
            if (first_unknown.isEmpty()) {
                first_unknown = tag;
                first_unknown_line = line;
            }
            if (++unknown > kOfxMaxUnknownTags)
                return fail(err, first_unknown_line,
                            QStringLiteral("the file holds more than %1 elements that OFX does not define (the first "
                                           "<%2>): it is not a statement this program reads")
                                .arg(kOfxMaxUnknownTags)
                                .arg(QString::fromLatin1(first_unknown)));
        }
        if (tag == "OFX") {
            if (end) closed_ofx = true;
            else seen_ofx = true;
        }
        if (end) {
            pop_to(tag);
            continue;
        }
        // the element's text: up to the next tag (CDATA sections are text)
        QByteArray value;
        // CDATA content is taken verbatim, < included, and an unterminated CDATA runs to the end.
        // The length bound is checked as each byte outside CDATA is added.
        qsizetype v = i;
        while (v < n) {
            if (b.at(v) == '<') {
                if (b.mid(v, 9) == "<![CDATA[") {
                    qsizetype ce = b.indexOf("]]>", v + 9);
                    if (ce < 0) ce = n;
                    value += b.mid(v + 9, ce - v - 9);
                    v = ce + 3;
                    continue;
                }
                break;
            }
            value += b.at(v);
            ++v;
            if (value.size() > kOfxMaxValueChars)
                return fail(err, line, QStringLiteral("the value of <%1> is longer than any OFX value").arg(QString::fromLatin1(tag)));
        }
        // The value's newlines are added to line only after the tag is handled, so a statement or
        // transaction records the line of its start tag.
        const int value_lines = int(value.count('\n'));
        i = v;
        const QString text = decode_value(value);
        // A self-closing element holds nothing and is not pushed.
        if (self_closing) {
            line += value_lines;
            continue;
        }
        // Non-empty text makes a leaf. SGML leaves have no end tag, and an XML leaf's end tag
        // finds nothing open in pop_to and is passed over.
        if (!text.isEmpty()) {
            leaf(tag, text);
            line += value_lines;
            continue;
        }
        // an aggregate (or an empty element)
        if (tag == "STMTTRN" || tag == "STMTRS" || tag == "CCSTMTRS" || tag == "INVSTMTRS" || tag == "STATUS") {
            bool open = false;
            for (const QByteArray& s : stack) open = open || s == tag;
            if (open) pop_to(tag);  // the previous one was not closed
        }
        // Allows at most kOfxMaxDepth * 4, that is 160, open elements.
        if (int(stack.size()) >= kOfxMaxDepth * 4)
            return fail(err, line, QStringLiteral("the elements are nested deeper than any OFX file's"));
        stack.push_back(tag);
        // Each statement gets its entry at its start tag, and cur_stmt points at it until it
        // closes.
        if (tag == "STMTRS" || tag == "CCSTMTRS" || tag == "INVSTMTRS") {
            OfxScanStatement st;
            st.kind = QString::fromLatin1(tag);
            st.line = line;
            scan.statements.push_back(st);
            cur_stmt = int(scan.statements.size()) - 1;
        } else if (tag == "STMTTRN") {
            // A STMTTRN outside any statement is only counted, and the line of the first one is
            // kept.
            if (cur_stmt >= 0) {
                scan.statements[size_t(cur_stmt)].txns.push_back(OfxScanTxn{});
                txn = &scan.statements[size_t(cur_stmt)].txns.back();
                txn->line = line;
            } else {
                txn = nullptr;
                if (scan.stray_txns++ == 0) scan.first_stray_line = line;
            }
        }
        line += value_lines;
    }
    // Closes what is still open through pop_to, so an unclosed STATUS is still settled.
    if (!stack.empty()) pop_to(stack.front());
    if (!seen_ofx) return fail(err, 0, QStringLiteral("not an OFX file (no <OFX> element)"));
    if (!closed_ofx)
        return fail(err, b.endsWith('\n') ? line - 1 : line, QStringLiteral("the file ends before </OFX>: it is truncated"));
    return true;
}

}  // namespace mintor
