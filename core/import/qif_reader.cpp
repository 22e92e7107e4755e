/*
 * Reads a QIF file in two passes. The first walks the lines once, following the section the last
 * "!" header opened: !Account records wait for the next !Type header, and bank-like sections
 * collect their records as raw text until "^". List and investment lines are skipped. The second
 * pass settles one date order for the whole file, parses each record into a StatementLine, drops
 * transfer opening balances with a notice and sets the closing balance. Any refusal stops the read
 * and puts its line in err.
 */
#include "core/import/qif_reader.h"

#include "core/import/statement_amount.h"
#include "qwellib/amounts.h"

namespace mintor {

namespace {
// One record's fields as raw text. line_no is the record's first line and stays 0 while no record
// is open. date_line and amount_line stay 0 until a D or T/U line is seen, so a refused date or
// amount can be reported at its own line.
struct RawRecord {
    int line_no = 0;
    int date_line = 0, amount_line = 0;
    QString date, amount, payee, memo, number, category;
};

// A bank-like section: the statement being built and its records, kept raw until the date order is
// known.
struct RawStatement {
    Statement st;
    std::vector<RawRecord> records;
    QString balance, balance_date;  // from the !Account block
};

enum class Section { None, Bank, Investment, List, AccountBlock };

bool fail(ReadError& err, int line, const QString& msg) {
    err = {line, msg};
    return false;
}

// "[Savings]" or "[Savings]/Class": the account of a transfer; empty for a category.
QString transfer_of(const QString& category) {
    // Worked: "[Savings]/Class" gives "Savings". "[]" (close is 1) and "[Savings" with no "]"
    // (close is -1) give an empty name, and so does a plain category.
    const QString c = category.trimmed();
    if (!c.startsWith(QLatin1Char('['))) return QString();
    const int close = int(c.indexOf(QLatin1Char(']')));
    return close > 1 ? c.mid(1, close - 1).trimmed() : QString();
}

// Tries "." as the decimal mark first, then lets the mark be worked out. "1,234" reads 123400 on
// the first try. "12,50" fails the first try (a group of two digits) and reads 1250 on the second.
// When both fail, why keeps the first try's reason.
bool read_qif_amount(const QString& text, qint64& amount, AmountRead& why) {
    why = read_statement_amount(text, amount, QLatin1Char('.'));
    if (why == AmountRead::Ok) return true;
    const AmountRead second = read_statement_amount(text, amount);
    if (second == AmountRead::Ok) why = second;
    return second == AmountRead::Ok;
}
}  // namespace

bool read_qif(const QStringList& lines, DateOrder order, StatementSet& set, ReadError& err) {
    // The output is reset first so nothing from an earlier read is kept.
    set = StatementSet();
    std::vector<RawStatement> raws;
    RawRecord cur;
    Section section = Section::None;
    // account_* hold the last finished !Account record until the next bank or investment header
    // takes its name. block_* gather the record being read until its "^".
    QString account_name, account_balance, account_date;  // the last !Account record
    QString block_name, block_balance, block_date;        // the record being read there
    // Set by every !Type: header, lists included. A file with only lists passes the check below
    // and is then refused for having no transactions.
    bool any_section = false;
    for (int i = 0; i < lines.size(); ++i) {
        const int no = i + 1;
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty()) continue;
        if (line.startsWith(QLatin1Char('!'))) {
            // cur only opens in a Bank section, so a header that arrives before the open record's
            // "^" is refused at the record's first line.
            if (cur.line_no != 0 && section == Section::Bank)
                return fail(err, cur.line_no, QStringLiteral("the record does not end with \"^\""));
            cur = RawRecord();
            // Lower case and collapsed blanks make "!Type:Oth  A" match "oth a".
            const QString head = line.toLower().simplified();
            if (head == QLatin1String("!account")) {
                section = Section::AccountBlock;
                block_name.clear();
                block_balance.clear();
                block_date.clear();
                continue;
            }
            if (head.startsWith(QLatin1String("!option")) || head.startsWith(QLatin1String("!clear"))) continue;
            if (!head.startsWith(QLatin1String("!type:"))) {
                section = Section::List;
                continue;
            }
            const QString type = head.mid(6).trimmed();
            any_section = true;
            if (type == QLatin1String("bank") || type == QLatin1String("cash") || type == QLatin1String("ccard") ||
                type == QLatin1String("oth a") || type == QLatin1String("oth l")) {
                section = Section::Bank;
                RawStatement r;
                r.st.format = StatementFormat::Qif;
                r.st.kind = type == QLatin1String("ccard") ? QStringLiteral("credit card")
                            : type == QLatin1String("cash") ? QStringLiteral("cash")
                                                            : QStringLiteral("bank");
                // The !Account name, balance and date go to this statement only. Clearing them
                // keeps a later section without its own !Account block from reusing them.
                r.st.account_id = account_name;
                r.balance = account_balance;
                r.balance_date = account_date;
                account_name.clear();
                account_balance.clear();
                account_date.clear();
                raws.push_back(r);
            } else if (type == QLatin1String("invst")) {
                section = Section::Investment;
                RawStatement r;
                r.st.format = StatementFormat::Qif;
                r.st.kind = QStringLiteral("investment");
                r.st.investment = true;
                // Only the name is taken here. Investment records are skipped below, so this
                // statement gets no lines.
                r.st.account_id = account_name;
                account_name.clear();
                raws.push_back(r);
            } else {
                section = Section::List;  // categories, classes, memorised, securities, prices...
            }
            continue;
        }
        const QChar code = line.at(0).toUpper();
        const QString value = line.mid(1);
        // A "^" makes the gathered fields the pending account; other codes in the block are
        // ignored.
        if (section == Section::AccountBlock) {
            if (code == QLatin1Char('^')) {
                account_name = block_name;
                account_balance = block_balance;
                account_date = block_date;
                block_name.clear();
                block_balance.clear();
                block_date.clear();
            } else if (code == QLatin1Char('N')) {
                block_name = value.trimmed();
            } else if (code == QLatin1Char('$')) {
                block_balance = value.trimmed();
            } else if (code == QLatin1Char('/')) {
                block_date = value.trimmed();
            }
            continue;
        }
        if (section == Section::List || section == Section::Investment) continue;
        if (section == Section::None) return fail(err, no, QStringLiteral("no \"!Type:\" line before the first record"));
        // A record begins at its first non-header line, and that is the line its refusals name.
        if (cur.line_no == 0) cur.line_no = no;
        switch (code.unicode()) {
        case '^':
            if (cur.date_line == 0) return fail(err, cur.line_no, QStringLiteral("record without a date (D line)"));
            if (cur.amount_line == 0) return fail(err, cur.line_no, QStringLiteral("record without an amount (T line)"));
            // raws.back() is this section's statement, because Section::Bank is only set right
            // after one is pushed.
            raws.back().records.push_back(cur);
            cur = RawRecord();
            break;
        case 'D': cur.date = value; cur.date_line = no; break;
        case 'T': cur.amount = value; cur.amount_line = no; break;
        // U counts only when no amount has been read yet, and a later T overwrites it, so T wins
        // in either order.
        case 'U':
            if (cur.amount_line == 0) {
                cur.amount = value;
                cur.amount_line = no;
            }
            break;
        case 'P': cur.payee = value.trimmed(); break;
        case 'M': cur.memo = value.trimmed(); break;
        case 'N': cur.number = value.trimmed(); break;
        case 'L': cur.category = value.trimmed(); break;
        case 'C': case 'A': case 'F': break;
        case 'S': case 'E': case '$': case '%': break;  // a split: the T line is the total
        default:
            return fail(err, no, QStringLiteral("unknown line code \"") + code + QStringLiteral("\""));
        }
    }
    if (cur.line_no != 0) return fail(err, cur.line_no, QStringLiteral("the last record does not end with \"^\""));
    set.statements.clear();
    if (!any_section) return fail(err, 0, QStringLiteral("no \"!Type:\" section in the file"));

    // Pointers into the records of raws. raws is not resized from here on, so the pointers stay
    // valid.
    std::vector<const RawRecord*> all;
    for (const RawStatement& r : raws)
        for (const RawRecord& rec : r.records) all.push_back(&rec);
    if (order == DateOrder::Auto && !all.empty()) {
        QStringList texts;
        for (const RawRecord* r : all) texts << r->date;
        bool ambiguous = false;
        // On failure, a date that fits neither day-month nor month-day order, such as
        // "31/13/2024", is named at its own line. Otherwise the whole file is refused as ambiguous
        // or as fitting no order.
        if (!detect_date_order(texts, order, ambiguous)) {
            // name the first date that fits no order, when there is one
            for (const RawRecord* r : all) {
                qwel::Date d;
                if (!parse_statement_date(r->date, DateOrder::DayMonthYear, d) &&
                    !parse_statement_date(r->date, DateOrder::MonthDayYear, d))
                    return fail(err, r->date_line, QStringLiteral("impossible date \"") + r->date + QStringLiteral("\""));
            }
            return fail(err, 0, ambiguous ? QStringLiteral("the dates fit both day-month and month-day order; choose the "
                                                           "order (day/month/year or month/day/year)")
                                          : QStringLiteral("the dates fit neither day-month nor month-day order"));
        }
    }
    for (RawStatement& r : raws) {
        Statement& st = r.st;
        for (const RawRecord& rec : r.records) {
            StatementLine l;
            l.line_no = rec.line_no;
            if (!parse_statement_date(rec.date, order, l.date))
                return fail(err, rec.date_line, QStringLiteral("impossible date \"") + rec.date + QStringLiteral("\""));
            AmountRead why = AmountRead::NotAmount;
            if (!read_qif_amount(rec.amount, l.amount, why)) return fail(err, rec.amount_line, amount_refusal(rec.amount, why));
            l.payee = rec.payee;
            l.memo = rec.memo;
            l.ref = rec.number;
            l.transfer_account = transfer_of(rec.category);
            // A transfer-typed "Opening Balance" record (payee compared without case, "L[...]"
            // category) becomes a notice with its line and formatted amount instead of a line.
            if (l.payee.compare(QLatin1String("Opening Balance"), Qt::CaseInsensitive) == 0 && !l.transfer_account.isEmpty()) {
                st.notices << QStringLiteral("line %1: opening balance %2 passed over (not a transaction)")
                                  .arg(rec.line_no)
                                  .arg(qwel::format_amount(l.amount));
                continue;
            }
            st.lines.push_back(l);
        }
        // A closing balance is set only when the !Account block gave both $ and /. The date is
        // tried as written, then without a leading "/". A balance or date that does not read
        // leaves has_closing false without an error.
        if (!r.balance.isEmpty() && !r.balance_date.isEmpty()) {
            qint64 bal = 0;
            qwel::Date d;
            if (parse_statement_amount(r.balance, bal) &&
                (parse_statement_date(r.balance_date, order, d) ||
                 parse_statement_date(r.balance_date.mid(r.balance_date.startsWith(QLatin1Char('/')) ? 1 : 0), order, d))) {
                st.has_closing = true;
                st.closing_balance = bal;
                st.closing_date = d;
            }
        }
        // an empty section (a header written twice) is no statement
        if (st.lines.empty() && !st.investment && !st.has_closing && st.notices.isEmpty()) continue;
        set.statements.push_back(st);
    }
    if (set.statements.empty()) return fail(err, 0, QStringLiteral("no transactions in the file"));
    return true;
}

}  // namespace mintor
