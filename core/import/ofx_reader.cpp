#include "core/import/ofx_reader.h"

#include <libofx/libofx.h>

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTimeZone>
#include <cmath>

namespace mintor {

namespace {
struct OfxParse {
    Statement* st = nullptr;
    int transactions = 0;
};

QString ofx_text(const char* s) {
    const QByteArray b(s);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString t = utf8.decode(b);
    if (utf8.hasError()) t = QString::fromLatin1(b);
    return t.trimmed();
}

// libofx gives instants; the bank's day is the one the instant falls on where it was written,
// which libofx places at midday UTC for a date without a time. The UTC day is that day.
qwel::Date ofx_date(time_t t) {
    const QDate d = QDateTime::fromSecsSinceEpoch(qint64(t), QTimeZone::utc()).date();
    return {quint16(d.year()), quint16(d.month()), quint16(d.day())};
}

qint64 ofx_amount(double a) { return qint64(std::llround(a * 100.0)); }

int on_transaction(const OfxTransactionData data, void* user) {
    auto* p = static_cast<OfxParse*>(user);
    ++p->transactions;
    StatementLine l;
    if (data.date_posted_valid) l.date = ofx_date(data.date_posted);
    if (data.amount_valid) l.amount = ofx_amount(data.amount);
    else l.line_no = -1;  // marked: refused below
    if (data.name_valid) l.payee = ofx_text(data.name);
    if (data.memo_valid) l.memo = ofx_text(data.memo);
    if (data.check_number_valid) l.ref = ofx_text(data.check_number);
    else if (data.reference_number_valid) l.ref = ofx_text(data.reference_number);
    if (data.fi_id_valid) l.bank_id = ofx_text(data.fi_id);
    if (!data.date_posted_valid) l.line_no = -1;
    p->st->lines.push_back(l);
    return 0;
}

int on_statement(const OfxStatementData data, void* user) {
    auto* p = static_cast<OfxParse*>(user);
    if (data.currency_valid) p->st->ccy = ofx_text(data.currency).toUpper();
    if (data.account_id_valid) p->st->account_id = ofx_text(data.account_id);
    if (data.ledger_balance_valid) {
        p->st->has_closing = true;
        p->st->closing_balance = ofx_amount(data.ledger_balance);
        if (data.ledger_balance_date_valid) p->st->closing_date = ofx_date(data.ledger_balance_date);
    }
    return 0;
}

bool fail(ReadError& err, int line, const QString& msg) {
    err = {line, msg};
    return false;
}

void quiet_libofx() {
    ofx_PARSER_msg = 0;
    ofx_DEBUG_msg = ofx_DEBUG1_msg = ofx_DEBUG2_msg = ofx_DEBUG3_msg = ofx_DEBUG4_msg = ofx_DEBUG5_msg = 0;
    ofx_STATUS_msg = ofx_INFO_msg = ofx_WARNING_msg = ofx_ERROR_msg = 0;
}
}  // namespace

bool read_ofx(const QString& path, Statement& st, ReadError& err) {
    st = Statement();
    st.format = StatementFormat::Ofx;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return fail(err, 0, QStringLiteral("Cannot read ") + path + QStringLiteral(": ") + f.errorString());
    const QByteArray bytes = f.readAll();
    f.close();
    if (bytes.trimmed().isEmpty()) return fail(err, 0, QStringLiteral("the file is empty"));
    if (bytes.contains('\0')) return fail(err, 1, QStringLiteral("the file is in UTF-16 or another wide character set; save it as UTF-8 or Latin-1"));
    const QString text = QString::fromLatin1(bytes);  // tags and line numbers only
    const QStringList lines = text.split(QLatin1Char('\n'));
    const int line_count = int(lines.size()) - (text.endsWith(QLatin1Char('\n')) ? 1 : 0);
    if (!text.contains(QLatin1String("<OFX>"), Qt::CaseInsensitive))
        return fail(err, 0, QStringLiteral("not an OFX file (no <OFX> element)"));
    if (!text.contains(QLatin1String("</OFX>"), Qt::CaseInsensitive))
        return fail(err, line_count, QStringLiteral("the file ends before </OFX>: it is truncated"));

    // where each transaction starts, for the messages
    QList<int> starts;
    for (int i = 0; i < lines.size(); ++i) {
        int from = 0;
        while ((from = int(lines.at(i).indexOf(QLatin1String("<STMTTRN>"), from, Qt::CaseInsensitive))) >= 0) {
            starts << i + 1;
            from += 9;
        }
    }

    quiet_libofx();
    OfxParse parse;
    parse.st = &st;
    LibofxContextPtr ctx = libofx_get_new_context();
    ofx_set_transaction_cb(ctx, on_transaction, &parse);
    ofx_set_statement_cb(ctx, on_statement, &parse);
    const QByteArray native = QFile::encodeName(path);
    libofx_proc_file(ctx, native.constData(), AUTODETECT);
    libofx_free_context(ctx);

    if (int(st.lines.size()) != starts.size()) {
        const int at = int(st.lines.size()) < starts.size() ? starts.at(int(st.lines.size())) : 0;
        return fail(err, at, QStringLiteral("libofx could not read this transaction (%1 of %2 read)")
                                 .arg(st.lines.size())
                                 .arg(starts.size()));
    }
    for (size_t i = 0; i < st.lines.size(); ++i) {
        StatementLine& l = st.lines[i];
        const bool bad = l.line_no < 0;
        l.line_no = starts.at(int(i));
        if (bad) return fail(err, l.line_no, QStringLiteral("transaction without a date (DTPOSTED) or amount (TRNAMT)"));
    }
    if (st.lines.empty() && !st.has_closing) return fail(err, 0, QStringLiteral("no statement in the file"));
    return true;
}

}  // namespace mintor
