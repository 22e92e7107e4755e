#include "core/import/qif_reader.h"

#include "core/import/statement_amount.h"

namespace mintor {

namespace {
struct RawRecord {
    int line_no = 0;
    int date_line = 0, amount_line = 0;
    QString date, amount, payee, memo, number;
};

bool fail(ReadError& err, int line, const QString& msg) {
    err = {line, msg};
    return false;
}
}  // namespace

bool read_qif(const QStringList& lines, DateOrder order, Statement& st, ReadError& err) {
    st = Statement();
    st.format = StatementFormat::Qif;
    std::vector<RawRecord> records;
    RawRecord cur;
    bool in_section = false, in_account = false, any = false;
    for (int i = 0; i < lines.size(); ++i) {
        const int no = i + 1;
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty()) continue;
        if (line.startsWith(QLatin1Char('!'))) {
            const QString head = line.toLower();
            if (head == QLatin1String("!account")) {
                in_account = true;
                in_section = false;
                continue;
            }
            if (head == QLatin1String("!type:bank") || head == QLatin1String("!type:cash") ||
                head == QLatin1String("!type:ccard")) {
                in_section = true;
                in_account = false;
                continue;
            }
            if (head.startsWith(QLatin1String("!option")) || head.startsWith(QLatin1String("!clear"))) continue;
            return fail(err, no, QStringLiteral("section \"") + line +
                                     QStringLiteral("\" is not supported (only bank, cash and credit-card sections)"));
        }
        const QChar code = line.at(0).toUpper();
        const QString value = line.mid(1);
        if (in_account) {
            if (code == QLatin1Char('^')) in_account = false;
            continue;
        }
        if (!in_section) return fail(err, no, QStringLiteral("no \"!Type:\" line before the first record"));
        if (cur.line_no == 0) cur.line_no = no;
        switch (code.unicode()) {
        case '^':
            if (cur.date_line == 0) return fail(err, cur.line_no, QStringLiteral("record without a date (D line)"));
            if (cur.amount_line == 0) return fail(err, cur.line_no, QStringLiteral("record without an amount (T line)"));
            records.push_back(cur);
            cur = RawRecord();
            any = true;
            break;
        case 'D': cur.date = value; cur.date_line = no; break;
        case 'T': cur.amount = value; cur.amount_line = no; break;
        case 'U':
            if (cur.amount_line == 0) {
                cur.amount = value;
                cur.amount_line = no;
            }
            break;
        case 'P': cur.payee = value.trimmed(); break;
        case 'M': cur.memo = value.trimmed(); break;
        case 'N': cur.number = value.trimmed(); break;
        case 'C': case 'L': case 'A': break;
        case 'S': case 'E': case '$':
            return fail(err, no, QStringLiteral("split transactions (S, E and $ lines) are not supported"));
        default:
            return fail(err, no, QStringLiteral("unknown line code \"") + code + QStringLiteral("\""));
        }
    }
    if (cur.line_no != 0) return fail(err, cur.line_no, QStringLiteral("the last record does not end with \"^\""));
    if (!any) return fail(err, 0, QStringLiteral("no transactions in the file"));

    if (order == DateOrder::Auto) {
        QStringList texts;
        for (const RawRecord& r : records) texts << r.date;
        bool ambiguous = false;
        if (!detect_date_order(texts, order, ambiguous)) {
            // name the first date that fits no order, when there is one
            for (const RawRecord& r : records) {
                qwel::Date d;
                if (!parse_statement_date(r.date, DateOrder::DayMonthYear, d) &&
                    !parse_statement_date(r.date, DateOrder::MonthDayYear, d))
                    return fail(err, r.date_line, QStringLiteral("impossible date \"") + r.date + QStringLiteral("\""));
            }
            return fail(err, 0, ambiguous ? QStringLiteral("the dates fit both day-month and month-day order; choose the order")
                                          : QStringLiteral("the dates fit neither day-month nor month-day order"));
        }
    }
    for (const RawRecord& r : records) {
        StatementLine l;
        l.line_no = r.line_no;
        if (!parse_statement_date(r.date, order, l.date))
            return fail(err, r.date_line, QStringLiteral("impossible date \"") + r.date + QStringLiteral("\""));
        if (!parse_statement_amount(r.amount, l.amount, QLatin1Char('.')) &&
            !parse_statement_amount(r.amount, l.amount))
            return fail(err, r.amount_line, QStringLiteral("amount \"") + r.amount + QStringLiteral("\" is not a number"));
        l.payee = r.payee;
        l.memo = r.memo;
        l.ref = r.number;
        st.lines.push_back(l);
    }
    return true;
}

}  // namespace mintor
