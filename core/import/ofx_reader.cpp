/*
 * Reads an OFX file into a StatementSet. The file's own scanner (scan_ofx) yields statements and
 * transactions with their source lines; here their text becomes dates and amounts, and the first
 * bad transaction refuses the whole file. libofx is then run over the same bytes, and the amounts
 * it reports must equal the scanner's, position by position, or the file is refused. libofx can
 * run in a forked child process that is killed when it passes a time limit, with the amounts
 * coming back through a pipe.
 */
#include "core/import/ofx_reader.h"

#include <libofx/libofx.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <cmath>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/import/ofx_scan.h"
#include "core/import/statement_amount.h"
#include "core/import/statement_date.h"
#include "qwellib/amounts.h"

namespace mintor {

namespace {

// Records the line (0 when the problem has none) and the message, and returns false so that
// callers can return its value directly.
bool fail(ReadError& err, int line, const QString& msg) {
    err = {line, msg};
    return false;
}

// Turns off libofx's message output so that parsing prints nothing.
void quiet_libofx() {
    ofx_PARSER_msg = 0;
    ofx_DEBUG_msg = ofx_DEBUG1_msg = ofx_DEBUG2_msg = ofx_DEBUG3_msg = ofx_DEBUG4_msg = ofx_DEBUG5_msg = 0;
    ofx_STATUS_msg = ofx_INFO_msg = ofx_WARNING_msg = ofx_ERROR_msg = 0;
}

// libofx's callback for each transaction. Investment transactions are left out because the scanner
// builds no lines for investment statements, and the two lists must line up. An amount that is
// missing, not finite or at least 1e11 in size is recorded as kNoAmount so that the line still
// holds its place; any other amount is rounded to hundredths, so 12.34 becomes 1234.
int on_transaction(const OfxTransactionData data, void* user) {
    auto* out = static_cast<std::vector<qint64>*>(user);
    if (data.invtransactiontype_valid) return 0;
    out->push_back(data.amount_valid && std::isfinite(data.amount) && std::fabs(data.amount) < 1e11
                       ? qint64(std::llround(data.amount * 100.0))
                       : kNoAmount);
    return 0;
}

// libofx is handed a file path, so the bytes go to a temporary file first, which is removed when f
// goes out of scope. False only when that file cannot be written; what libofx makes of the file
// shows up only in the amounts it reports.
bool libofx_in_process(const QByteArray& bytes, std::vector<qint64>& amounts) {
    QTemporaryFile f;
    if (!f.open()) return false;
    if (f.write(bytes) != bytes.size() || !f.flush()) return false;
    quiet_libofx();
    LibofxContextPtr ctx = libofx_get_new_context();
    ofx_set_transaction_cb(ctx, on_transaction, &amounts);
    // encodeName turns the path into the file system's encoding.
    const QByteArray native = QFile::encodeName(f.fileName());
    libofx_proc_file(ctx, native.constData(), AUTODETECT);
    libofx_free_context(ctx);
    return true;
}

// "20240301", "20240301120000", "20240301120000.000[-5:EST]": the bank's day.
bool ofx_day(const QString& text, qwel::Date& d) {
    // Eight date digits, then an optional time (hours, minutes, seconds, a fraction of 1 to 3
    // digits) and an optional bracketed zone. The time and the zone are dropped, so the date is
    // the bank's own day whatever zone it names.
    static const QRegularExpression re(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})(\\d{2}(\\d{2}(\\d{2}(\\.\\d{1,3})?)?)?)?"
                                                      "(\\s*\\[[^\\]]*\\])?$"));
    const QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch()) return false;
    const int y = m.captured(1).toInt(), mo = m.captured(2).toInt(), day = m.captured(3).toInt();
    // The digits are rewritten as zero-padded YYYY-MM-DD so that parse_statement_date, which
    // rejects impossible days, does the checking.
    QString iso = QStringLiteral("%1-%2-%3").arg(y, 4, 10, QLatin1Char('0')).arg(mo, 2, 10, QLatin1Char('0')).arg(day, 2, 10, QLatin1Char('0'));
    return parse_statement_date(iso, DateOrder::YearMonthDay, d);
}

// TRNAMT and BALAMT: a plain figure, "." or "," as its decimal mark.
AmountRead ofx_amount(const QString& text, qint64& amount) {
    // An optional sign, then digits with an optional fraction or a bare fraction such as ".50";
    // there are no thousands separators. "-12,50" is read with "," as its mark, while "1.234,56"
    // fails the pattern.
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)$"));
    const QString t = text.trimmed();
    if (!re.match(t).hasMatch()) return AmountRead::NotAmount;
    return read_statement_amount(t, amount, t.contains(QLatin1Char(',')) ? QLatin1Char(',') : QLatin1Char('.'));
}

}  // namespace

// With in_child the child sends a count (-1 when its temporary file failed) followed by the raw
// amounts. The parent accepts only a reply of exactly count+1 values; timed_out tells a timeout
// apart from the other false results.
bool libofx_bank_amounts(const QByteArray& bytes, std::vector<qint64>& amounts, bool in_child, bool& timed_out) {
    amounts.clear();
    timed_out = false;
    if (!in_child) return libofx_in_process(bytes, amounts);
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    // In the child: the write loop carries on through partial writes, and a failed write exits
    // with 1, which leaves the parent a short reply. _exit skips the exit handlers and buffered
    // output that the child shares by copy with the parent.
    if (pid == 0) {
        close(fds[0]);
        std::vector<qint64> found;
        const bool ok = libofx_in_process(bytes, found);
        const qint64 count = ok ? qint64(found.size()) : -1;
        auto put = [&](const void* p, size_t n) {
            const char* c = static_cast<const char*>(p);
            while (n > 0) {
                const ssize_t w = write(fds[1], c, n);
                if (w <= 0) _exit(1);
                c += w;
                n -= size_t(w);
            }
        };
        put(&count, sizeof count);
        if (ok && !found.empty()) put(found.data(), found.size() * sizeof(qint64));
        close(fds[1]);
        _exit(0);
    }
    // The parent closes its copy of the write end so that read returns 0 once the child has closed
    // its own.
    close(fds[1]);
    QByteArray got;
    QElapsedTimer clock;
    clock.start();
    bool done = false;
    while (!done) {
        // The deadline covers the whole reading, not each poll, and poll waits at most for the
        // time that is left.
        const qint64 left = qint64(kLibofxSeconds) * 1000 - clock.elapsed();
        if (left <= 0) {
            timed_out = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int r = poll(&p, 1, int(left));
        if (r < 0 && errno == EINTR) continue;
        // An interrupted call or a poll that timed out loops back to the deadline check.
        if (r <= 0) continue;
        char buf[65536];
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        // End of data or a read error ends the loop.
        if (n <= 0) done = true;
        else got.append(buf, n);
    }
    close(fds[0]);
    // A child still running at the deadline is killed; waitpid then reaps it in every case.
    if (timed_out) kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (timed_out) return false;
    // A count of 3, for example, needs exactly 32 bytes; a child that died while writing, or
    // reported -1, is refused.
    if (got.size() < qsizetype(sizeof(qint64))) return false;
    qint64 count = 0;
    memcpy(&count, got.constData(), sizeof count);
    if (count < 0 || got.size() != qsizetype(sizeof(qint64) * size_t(count + 1))) return false;
    amounts.resize(size_t(count));
    if (count > 0) memcpy(amounts.data(), got.constData() + sizeof(qint64), size_t(count) * sizeof(qint64));
    return true;
}

bool read_ofx(const QString& path, StatementSet& set, ReadError& err) {
    set = StatementSet();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return fail(err, 0, QStringLiteral("Cannot read ") + path + QStringLiteral(": ") + f.errorString());
    // The size is checked before reading, so an oversized file is never loaded. A file read from a
    // path always runs libofx in a child.
    if (f.size() > kOfxMaxBytes)
        return fail(err, 0, QStringLiteral("the file is larger than %1 MB: no statement is that large").arg(kOfxMaxBytes >> 20));
    const QByteArray bytes = f.readAll();
    return read_ofx_bytes(bytes, set, err, true);
}

bool read_ofx_bytes(const QByteArray& bytes, StatementSet& set, ReadError& err, bool in_child) {
    set = StatementSet();
    // Both checks come before scanning; a zero byte never occurs in UTF-8 or Latin-1 text.
    if (bytes.trimmed().isEmpty()) return fail(err, 0, QStringLiteral("the file is empty"));
    if (bytes.contains('\0'))
        return fail(err, 1, QStringLiteral("the file is in UTF-16 or another wide character set; save it as UTF-8 or Latin-1"));
    OfxScan scan;
    if (!scan_ofx(bytes, scan, err)) return false;
    // With no statement, the most specific explanation is given: the bank's error reply, then
    // stray transactions, then none found.
    if (scan.statements.empty()) {
        if (!scan.error_code.isEmpty())
            return fail(err, 0, QStringLiteral("the bank's reply is an error (code ") + scan.error_code +
                                    (scan.error_message.isEmpty() ? QString() : QStringLiteral(": ") + scan.error_message) +
                                    QStringLiteral("); it holds no statement"));
        if (scan.stray_txns > 0)
            return fail(err, scan.first_stray_line, QStringLiteral("a transaction outside any statement"));
        return fail(err, 0, QStringLiteral("no bank or credit-card statement in the file"));
    }
    // the statements as the bank wrote them
    std::vector<std::pair<int, qint64>> bank_lines;  // line, amount: what libofx must find
    for (const OfxScanStatement& s : scan.statements) {
        Statement st;
        st.format = StatementFormat::Ofx;
        // Trimmed and upper-cased so that a line's CURSYM is compared in the same form.
        st.ccy = s.curdef.trimmed().toUpper();
        st.account_id = s.acctid;
        st.investment = s.kind == QLatin1String("INVSTMTRS");
        st.kind = st.investment ? QStringLiteral("investment")
                  : s.kind == QLatin1String("CCSTMTRS") ? QStringLiteral("credit card")
                                                         : QStringLiteral("bank");
        // A LEDGERBAL without a usable amount or date does not refuse the file; it only leaves the
        // statement without a closing balance and adds a notice.
        if (s.has_ledgerbal) {
            qint64 bal = 0;
            qwel::Date d;
            if (ofx_amount(s.balamt, bal) == AmountRead::Ok && ofx_day(s.dtasof, d)) {
                st.has_closing = true;
                st.closing_balance = bal;
                st.closing_date = d;
            } else {
                st.notices << QStringLiteral("the closing balance (LEDGERBAL) has no amount or no date: none taken");
            }
        }
        // Investment statements are kept without lines, so none of their transactions is checked
        // against libofx.
        if (!st.investment) {
            for (const OfxScanTxn& t : s.txns) {
                StatementLine l;
                l.line_no = t.line;
                if (t.dtposted.isEmpty())
                    return fail(err, t.line, QStringLiteral("transaction without a date (DTPOSTED)"));
                if (!ofx_day(t.dtposted, l.date))
                    return fail(err, t.line, QStringLiteral("impossible date \"") + t.dtposted + QStringLiteral("\" (DTPOSTED)"));
                if (t.trnamt.isEmpty()) return fail(err, t.line, QStringLiteral("transaction without an amount (TRNAMT)"));
                const AmountRead r = ofx_amount(t.trnamt, l.amount);
                if (r != AmountRead::Ok) return fail(err, t.line, amount_refusal(t.trnamt, r) + QStringLiteral(" (TRNAMT)"));
                l.payee = t.name;
                l.memo = t.memo;
                // A check number takes precedence over the reference number.
                l.ref = t.checknum.isEmpty() ? t.refnum : t.checknum;
                l.bank_id = t.fitid;
                // ccy is set only when it differs from the statement's currency, so an empty ccy
                // means the statement's own.
                if (!t.cursym.isEmpty() && t.cursym.trimmed().toUpper() != st.ccy) l.ccy = t.cursym.trimmed().toUpper();
                st.lines.push_back(l);
                bank_lines.push_back({t.line, l.amount});
            }
        }
        set.statements.push_back(st);
    }
    // libofx must read the same transactions
    std::vector<qint64> amounts;
    bool timed_out = false;
    if (!libofx_bank_amounts(bytes, amounts, in_child, timed_out)) {
        if (timed_out)
            return fail(err, 0, QStringLiteral("libofx was still reading the file after %1 s: it is not read").arg(kLibofxSeconds));
        return fail(err, 0, QStringLiteral("libofx could not be run on the file"));
    }
    // The first position that libofx lacks, or reads with another amount, refuses the file at that
    // transaction's line.
    for (size_t i = 0; i < bank_lines.size(); ++i) {
        if (i >= amounts.size())
            return fail(err, bank_lines[i].first, QStringLiteral("libofx cannot read this transaction (it reads %1 of the "
                                                                 "file's %2)")
                                                      .arg(amounts.size())
                                                      .arg(bank_lines.size()));
        if (amounts[i] != bank_lines[i].second)
            return fail(err, bank_lines[i].first,
                        QStringLiteral("libofx reads this transaction's amount as %1, the file says %2")
                            .arg(amounts[i] == kNoAmount ? QStringLiteral("nothing") : qwel::format_amount(amounts[i]),
                                 qwel::format_amount(bank_lines[i].second)));
    }
    // Extra transactions found by libofx after all pairs agree refuse the file with no line.
    if (amounts.size() > bank_lines.size())
        return fail(err, 0, QStringLiteral("libofx finds %1 transaction(s) where the file has %2 in its statements")
                                .arg(amounts.size())
                                .arg(bank_lines.size()));
    return true;
}

}  // namespace mintor
