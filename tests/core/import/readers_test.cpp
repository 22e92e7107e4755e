// The statement readers on the hand-made sample files: what each line reads as, the closing
// balance, the detected settings, and every kind of bad input refused with its line.

#include <gtest/gtest.h>

#include "core/import/csv_reader.h"
#include "core/import/statement_amount.h"
#include "core/import/statement_date.h"
#include "core/import/statement_file.h"
#include "core/import/ofx_reader.h"

#include <QFile>

namespace {

using namespace mintor;

// The data folder macro is joined to the literal at compile time.
QString sample(const char* name) { return QStringLiteral(MINTOR_TEST_DATA_DIR "/import/") + QLatin1String(name); }

// On a failed read the test fails with the file's name and the reader's words, and the empty
// statement that comes back makes expect_lines stop at its count check.
Statement read_ok(const char* name, StatementReadOptions opts = {}) {
    Statement st;
    ReadError err;
    EXPECT_TRUE(read_statement_file(sample(name), opts, st, err)) << name << ": " << err.text().toStdString();
    return st;
}

// The date is given as year, month and day; the amount is in hundredths; the payee is a UTF-8
// literal, so accented names compare as text.
struct LineWant {
    int y, m, d;
    qint64 amount;
    const char* payee;
};

// The count is asserted first so that indexing st.lines below stays in range. i is raised before
// the messages, so the "line N" they print counts from 1.
void expect_lines(const Statement& st, std::initializer_list<LineWant> want) {
    ASSERT_EQ(st.lines.size(), want.size());
    size_t i = 0;
    for (const LineWant& w : want) {
        const StatementLine& l = st.lines[i++];
        EXPECT_EQ(l.date, (qwel::Date{quint16(w.y), quint16(w.m), quint16(w.d)})) << "line " << i;
        EXPECT_EQ(l.amount, w.amount) << "line " << i;
        EXPECT_EQ(l.payee, QString::fromUtf8(w.payee)) << "line " << i;
    }
}

TEST(StatementReaders, OfxLinesBankIdsCurrencyAndLedgerBalance) {
    const Statement st = read_ok("current.ofx");
    EXPECT_EQ(st.format, StatementFormat::Ofx);
    // The file's figures are written with two decimals and read into hundredths, so 2500.00
    // becomes 250000.
    expect_lines(st, {{2024, 3, 1, 250000, "ACME LTD SALARY"}, {2024, 3, 5, -4560, "Café Rouge"}, {2024, 3, 12, -12000, "CITY POWER"}});
    EXPECT_EQ(st.ccy, QStringLiteral("GBP"));
    EXPECT_EQ(st.lines[0].bank_id, QStringLiteral("FT0001"));
    EXPECT_EQ(st.lines[0].memo, QStringLiteral("March pay"));
    EXPECT_EQ(st.lines[2].ref, QStringLiteral("1042"));
    // line_no is the line of the file where the transaction's element begins, not its position
    // among the lines.
    EXPECT_EQ(st.lines[1].line_no, 41);  // its <STMTTRN>
    EXPECT_TRUE(st.has_closing);
    EXPECT_EQ(st.closing_balance, 233440);
    EXPECT_EQ(st.closing_date, (qwel::Date{2024, 3, 31}));
}

TEST(StatementReaders, QifCardAndBankWithDetectedDateOrder) {
    const Statement card = read_ok("card.qif");
    expect_lines(card, {{2024, 3, 5, -2350, "CORNER SHOP"}, {2024, 3, 14, -8000, "FUEL STATION 12"}, {2024, 3, 28, 15000, "PAYMENT RECEIVED"}});
    EXPECT_EQ(card.lines[0].memo, QStringLiteral("Groceries"));
    const Statement bank = read_ok("bank.qif");  // month first, two-digit years, thousands
    expect_lines(bank, {{2024, 3, 1, -125000, "LANDLORD"}, {2024, 3, 15, 250000, "ACME LTD SALARY"}});
    EXPECT_EQ(bank.lines[0].ref, QStringLiteral("204"));
}

TEST(StatementReaders, CsvTwoLayoutsWorkedOutFromTheFile) {
    const Statement simple = read_ok("simple.csv", {});
    expect_lines(simple, {{2024, 3, 2, -1230, "CORNER SHOP"}, {2024, 3, 9, 250000, "ACME LTD, SALARY"}, {2024, 3, 20, -12000, "CITY POWER"}});
    EXPECT_EQ(simple.lines[0].ref, QStringLiteral("A1"));

    StatementReadOptions de;
    Statement st;
    ReadError err;
    // The options are passed by reference: the read fills de.csv with the settings it detected,
    // which the expectations below check.
    ASSERT_TRUE(read_statement_file(sample("bank_de.csv"), de, st, err)) << err.text().toStdString();
    // semicolons, decimal comma, day.month.year, paid out / paid in columns, Latin-1 text
    expect_lines(st, {{2024, 3, 4, -840, "Bäckerei Müller"}, {2024, 3, 15, 125, "Zinsen"}, {2024, 3, 25, -125000, "Miete März"}});
    EXPECT_EQ(de.csv.separator, QLatin1Char(';'));
    EXPECT_EQ(de.csv.decimal_mark, QLatin1Char(','));
    EXPECT_EQ(de.csv.date_order, DateOrder::DayMonthYear);
    // Writing the detected mapping as text and reading it back gives an equal mapping, which is
    // what a remembered mapping needs.
    EXPECT_EQ(CsvMapping::from_text(de.csv.to_text()), de.csv);
}

// OFX amounts are plain figures: "1,2,3" is no amount (libofx would read 1.20).
TEST(StatementReaders, OfxAmountsAreNeverReinterpreted) {
    QFile f(sample("current.ofx"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray good = f.readAll();
    for (const char* bad : {"1,2,3", "$120", "1,200.00", "12.345"}) {
        QByteArray b = good;
        // The replace acts only if current.ofx holds exactly "<TRNAMT>2500.00"; otherwise b stays
        // good, the read succeeds, and the expectation fails.
        b.replace("<TRNAMT>2500.00", QByteArray("<TRNAMT>") + bad);
        StatementSet set;
        ReadError err;
        EXPECT_FALSE(read_ofx_bytes(b, set, err)) << bad;
        EXPECT_TRUE(err.message.startsWith(QStringLiteral("amount \"") + QLatin1String(bad) + QStringLiteral("\" is not a number")))
            << err.text().toStdString();
    }
}

// What would keep libofx busy for minutes (elements it does not know, nesting without end)
// is refused by the bounded scan before libofx sees it.
TEST(StatementReaders, HostileOfxIsRefusedBeforeLibofx) {
    // These hostile files are kept with the fuzz inputs, so the fuzz regression test runs them as
    // well.
    const QString dir = QStringLiteral(MINTOR_TEST_DATA_DIR "/fuzz/ofx/");
    struct Case {
        const char* file;
        const char* words;
    } cases[] = {
        {"unknown-elements.ofx", "more than 200 elements that OFX does not define (the first <X0>)"},
        {"nested.ofx", "the elements are nested deeper than any OFX file's"},
    };
    for (const Case& c : cases) {
        Statement st;
        ReadError err;
        StatementReadOptions opts;
        EXPECT_FALSE(read_statement_file(dir + QLatin1String(c.file), opts, st, err)) << c.file;
        EXPECT_TRUE(err.message.contains(QLatin1String(c.words))) << c.file << ": " << err.text().toStdString();
    }
}

TEST(StatementReaders, QifSplitsGiveTheirTotal) {
    StatementReadOptions dmy;
    dmy.date_order = DateOrder::DayMonthYear;
    // The split lines read as a single line whose amount is the split's total and whose payee is
    // empty.
    const Statement st = read_ok("split.qif", dmy);
    expect_lines(st, {{2024, 3, 1, -1000, ""}});
}

TEST(StatementReaders, BadInputRefusedWithItsLine) {
    struct Case {
        const char* file;
        int line;
        const char* part;
    } cases[] = {
        {"truncated.ofx", 40, "truncated"},
        {"bad_date.qif", 2, "impossible date \"31/02/2024\""},
        {"bad_grouping.csv", 2, "amount \"1,2,3\" is not a number"},
        {"text_amount.csv", 3, "amount \"twelve\" is not a number"},
        {"empty.csv", 0, "the file is empty"},
        {"utf16.csv", 1, "UTF-16"},
    };
    for (const Case& c : cases) {
        StatementReadOptions opts;
        Statement st;
        ReadError err;
        EXPECT_FALSE(read_statement_file(sample(c.file), opts, st, err)) << c.file;
        EXPECT_EQ(err.line, c.line) << c.file << ": " << err.text().toStdString();
        EXPECT_TRUE(err.message.contains(QLatin1String(c.part))) << c.file << ": " << err.text().toStdString();
    }
}

// A QChar() mark leaves the decimal mark to the parser, while a given mark forces it. For example,
// "12.345" with '.' is refused for its three decimals, whereas "12.3400" reads as 1234 because the
// extra places are zeros.
TEST(StatementReaders, AmountsAndDatesAsBanksWriteThem) {
    struct AmountCase {
        const char* text;
        QChar mark;
        bool ok;
        qint64 want;
    } amounts[] = {
        {"1,234.56", QChar(), true, 123456}, {"1.234,56", QChar(), true, 123456}, {"-7", QChar(), true, -700},
        {"(12.50)", QChar(), true, -1250},   {"12.50-", QChar(), true, -1250},    {"£ 3.5", QChar(), true, 350},
        {"1,5", QLatin1Char(','), true, 150}, {"12.345", QLatin1Char('.'), false, 0}, {"abc", QChar(), false, 0},
        {"", QChar(), false, 0},             {"--5", QChar(), false, 0},
        // thousands only in groups of three, never reinterpreted
        {"1,2,3", QChar(), false, 0},        {"1,2,3", QLatin1Char('.'), false, 0}, {"12,34.56", QChar(), false, 0},
        {"1.000.000,00", QChar(), true, 100000000}, {"1 234,56", QChar(), true, 123456}, {"11'373.94", QChar(), true, 1137394},
        {"1,234", QChar(), true, 123400},    {"12.3400", QLatin1Char('.'), true, 1234}, {"$1,036.47", QChar(), true, 103647},
        {"1,000.00,", QChar(), false, 0},    {"100000000000", QChar(), false, 0},   {"99999999999.99", QChar(), true, 9999999999999},
    };
    for (const AmountCase& c : amounts) {
        qint64 a = 0;
        EXPECT_EQ(parse_statement_amount(QString::fromUtf8(c.text), a, c.mark), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(a, c.want) << c.text;
        }
    }
    // the currency a figure names is handed back, so that it is not taken as the account's
    QString ccy;
    qint64 a = 0;
    EXPECT_TRUE(parse_statement_amount(QStringLiteral("EUR -5.00"), a, QChar(), &ccy));
    EXPECT_EQ(a, -500);
    EXPECT_EQ(ccy, QStringLiteral("EUR"));
    EXPECT_FALSE(amount_ccy_fits(ccy, QStringLiteral("GBP")));
    EXPECT_TRUE(parse_statement_amount(QStringLiteral("$120"), a, QChar(), &ccy));
    EXPECT_TRUE(amount_ccy_fits(ccy, QStringLiteral("CAD")));
    // read_statement_amount tells an out-of-range figure apart from text that is no number.
    EXPECT_EQ(read_statement_amount(QStringLiteral("123456789012.00"), a), AmountRead::OutOfRange);

    qwel::Date d;
    EXPECT_TRUE(parse_statement_date(QStringLiteral("04 Nov 2009"), DateOrder::Auto, d));
    EXPECT_EQ(d, (qwel::Date{2009, 11, 4}));
    EXPECT_TRUE(parse_statement_date(QStringLiteral("4. März 2024"), DateOrder::Auto, d));
    EXPECT_EQ(d, (qwel::Date{2024, 3, 4}));
    EXPECT_FALSE(parse_statement_date(QStringLiteral("01/02/1850"), DateOrder::DayMonthYear, d)) << "no statement date";
    // The apostrophe form with a single-digit year reads as 2000.
    EXPECT_TRUE(parse_statement_date(QStringLiteral("8/31' 0"), DateOrder::MonthDayYear, d)) << "Quicken's year 2000";
    EXPECT_EQ(d, (qwel::Date{2000, 8, 31}));
    EXPECT_TRUE(parse_statement_date(QStringLiteral("29/02/2024"), DateOrder::DayMonthYear, d));
    EXPECT_FALSE(parse_statement_date(QStringLiteral("29/02/2023"), DateOrder::DayMonthYear, d));
    EXPECT_FALSE(parse_statement_date(QStringLiteral("13/13/2024"), DateOrder::MonthDayYear, d));
    DateOrder o = DateOrder::Auto;
    bool ambiguous = false;
    // 01/02 and 03/04 are valid in either order, so no order can be chosen and the call reports
    // the case as ambiguous.
    EXPECT_FALSE(detect_date_order({QStringLiteral("01/02/2024"), QStringLiteral("03/04/2024")}, o, ambiguous));
    EXPECT_TRUE(ambiguous);
    // 24 cannot be a month, so 03/24/2024 settles the order as month first.
    EXPECT_TRUE(detect_date_order({QStringLiteral("01/02/2024"), QStringLiteral("03/24/2024")}, o, ambiguous));
    EXPECT_EQ(o, DateOrder::MonthDayYear);
}

}  // namespace
