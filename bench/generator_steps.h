#pragma once
// Inside the synthetic-ledger generator: the pseudo-random numbers computed by the database,
// the SQL building blocks, and the generator's steps. The shared steps (bench/generator.cpp)
// write every ledger; the demo's own steps (bench/demo_steps.cpp) add what a household's
// books hold beyond random spending: holidays, card repayments, savings transfers and cash
// withdrawals that follow the balances, and reconciled balances.

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <utility>
#include <vector>

#include "bench/generator.h"
#include "bench/plan.h"

namespace mintor_bench::detail {

// Pseudo-random numbers inside the database: a hash of the row number, the seed and a salt
// (one salt per independent choice), made of exclusive-or with a constant and
// multiplication modulo a prime, three rounds. Every intermediate value stays below 2^62.
class Rnd {
public:
    explicit Rnd(std::uint32_t seed);
    // An integer 0 .. 2^31-2 for the integer expression n (0 or more) and salt (0..63).
    QString h(const QString& n, int salt) const;
    // A double in [0, 1).
    QString u(const QString& n, int salt) const;
    // An integer 0 .. k-1 drawn with density falling off as power e (1 = uniform).
    QString skew(const QString& n, int salt, int k, double e) const;

private:
    qint64 offset_;
};

QString num(qint64 v);
QString q(const QString& s);
// An index 0 .. weights.size()-1 chosen with the given weights from the random integer h.
QString weighted(const QString& h, const std::vector<int>& weights);
// decode(sel, 0, v0, 1, v1, ..., dflt)
QString decode(const QString& sel, const QStringList& values, const QString& dflt);
// yyyymmdd of a DATE expression, and a DATE from a yyyymmdd expression.
QString ymd_of(const QString& d);
QString date_of(const QString& ymd);
// A DATE literal of a yyyymmdd day.
QString date_literal(int ymd);
// Rounds the positive double expression x to the nearest integer, halves to even.
QString round_half_even(const QString& x);

// Row numbers 0 .. count-1 as column n of the table expression "g", with further columns
// computed from the row number: cols are (name, expression) pairs in which "#" stands for
// the row number.
using Cols = std::vector<std::pair<QString, QString>>;
QString numbers(qint64 count, const Cols& cols = {});

// How the plain transactions of one statement are drawn: columns of the row source (each
// computed once per row; they must include t, the kind: 0 payment, 1 receipt, 2 transfer
// between external accounts, 3 between internal accounts, and amt, the amount before any
// factor) and the expressions over them that give the transaction's columns.
struct Draw {
    Cols cols;
    QString amt, ccy, ref, narrative, accid1, accid2, accid4, chnum;
    QString clears_later;  // added to the condition under which the posting date lies a few days later
};

// A transaction row written on its own (by the demo's steps).
struct TxnRow {
    qint64 id = 0;
    int date = 0;
    char type = 'C';
    qint64 amt = 0;
    QString ccy;
    int accid1 = 0, accid2 = 0, accid4 = 0, chnum = 0;
    qint64 batchnum = 0;
    QString narrative, ref;
};

class Generator {
public:
    Generator(mintor::Core& core, const GeneratorOptions& o, Plan plan);
    bool run();

private:
    void step(const char* what);
    void run_sql(const QString& s);
    void commit();

    // shared steps
    void write_currencies();
    void write_accounts();
    void write_repeaters();
    Draw benchmark_draw(const QString& x) const;
    Draw pattern_draw(const std::vector<Pattern>& patterns, const QString& x) const;
    // count transactions with ids first_id ..., spread evenly over days days from first_day,
    // their random choices made from the row number plus offset
    void write_plain_txns(const Draw& d, qint64 count, int first_day, int days, qint64 first_id, qint64 offset);
    void write_instances();
    void value_foreign();
    // the postings of every transaction, or of those with an id above after_id
    void write_postings(qint64 after_id = -1);
    void write_extras();
    void set_secondary_indexes(bool active);
    void keep_settings();

    // the demo's steps
    void write_occasions();
    void buy_travel_money(const Occasion& o, qint64 first_id, qint64 last_id);
    void keep_balances();
    void reconcile_balances();
    void drop_done_reminders();
    qint64 insert_txn(TxnRow r);  // its id: the next one
    qint64 balance(int accid, int day);  // opening balance and postings up to the end of day

    mintor::Core& core_;
    GeneratorOptions opts_;
    Plan plan_;
    Rnd rnd_;
    qint64 instances_ = 0;  // repeater instances: ids plan_.plain + 1 ...
    qint64 last_id_ = 0;    // highest transaction id written
    QStringList inactive_;  // indexes switched off while loading
    QElapsedTimer step_timer_, total_timer_;
    QString step_name_;
};

}  // namespace mintor_bench::detail
