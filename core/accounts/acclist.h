#pragma once
// The account list: the accounts of one kind (external accounts in the selected currency,
// internal accounts, counterparties) under one status filter, in name order, each with its
// status and its period figures, and the name seek over them. The list windows show it, the
// command line prints it.

#include <QString>
#include <QStringList>
#include <vector>

#include "core/db/core.h"

namespace mintor {

// The status filters, in the order of the list's radio group.
enum class AccFilter { Favorites = 0, Recent, Dormant, Closed, Unused, All };

// "Favorites", "Recent", "Dormant", "Closed", "Unused", "ALL".
QString acc_filter_name(AccFilter f);
// The filter one step wider: Favorites gives Recent, Recent Dormant, Dormant Closed; the
// others cannot be widened (false).
bool widen_filter(AccFilter& f);

// The list type code of an account type: 1 for external accounts, 6 for categories and pots,
// 4 for counterparties; 0 for a type that has no list.
int acc_list_code(int type);
// The list's tag: 1 external accounts, 2 internal accounts, 3 counterparties; 0 for none.
int acc_list_tag(int type);

// The lines of the list statement, one piece per line: the columns, the joins, the type
// condition (":objtype" unless the type is 3 or 6), the filter (":dmtchk" = the dormant date),
// the currency of an external account list, the order.
QStringList acc_list_lines(int list_code, int cur_type, AccFilter filter, const QString& selected_ccy);

// The date of "open" and "not yet": a close date of an open account, the posting dates of an
// account added since the last rebalance.
constexpr int kOpenDate = 99999999;
// The width of account.name in bytes of UTF-8: the list's name box (whose text names a new
// account) is limited to it.
constexpr int kAccNameBytes = 40;

struct AccListRow {
    int id = 0;
    int type2 = 0;
    QString name;
    QString lname;  // the name in lower case, as the statement gives it
    bool fav = false;
    int opendate = 0;
    int closedate = kOpenDate;
    int dmtlock = 0;
    bool last_null = true;  // no movte row
    int lastpstgdate = 0;
    // The period figures in the list's currency (zero without a movtg row): the net of the
    // period's payments, receipts and transfers, and the balance carried forward at To.
    qint64 period_net = 0;
    qint64 balance = 0;
    bool has_figures = false;
};

// The status shown for a row, tested in this order: "favorite" when a favourite, "closed"
// when closed, "unused" when it has no postings (no date, 0, or not yet posted: 99999999),
// empty for a last posting after the dormant date (or a negative date), else "dormant".
QString acc_row_status(const AccListRow& row, int dormant_date);

// The type name of titles and prompts ("External Account", "Internal Account", ...).
QString acc_list_type_name(int type);

// Where the name seek stopped: on the first row whose name starts with the text (found), or
// on the first row whose name sorts after it (not found), or on the first row (not found)
// when the text is empty, the list is empty or every name sorts before the text. row is -1
// for an empty list.
struct AccSeek {
    int row = -1;
    bool found = false;
};

// The name seek over rows in name order: the text and each name are compared in lower case,
// on the name's first length(text) characters (a shorter name whole).
AccSeek seek_acc_name(const std::vector<AccListRow>& rows, const QString& text);

class AccList {
public:
    // list_code: 1, 6 or 4 (acc_list_code).
    AccList(Core& core, int list_code);

    int list_code() const { return list_code_; }
    // The type listed now: 1, 4, or 3 or 6 for the internal list (both list categories and
    // pots; the type chooses the default account).
    int cur_type() const { return cur_type_; }
    void set_cur_type(int type) { cur_type_ = type; }
    AccFilter filter() const { return filter_; }
    void set_filter(AccFilter f) { filter_ = f; }

    // The currency of the list: the selected currency for external accounts and
    // counterparties, the base currency for internal accounts. The period figures are in it.
    QString ccy() const;
    // The statement as it is run.
    QStringList lines() const;
    // Runs the statement and reads the rows with their period figures. A statement the server
    // refuses throws DbError.
    void load();
    bool loaded() const { return loaded_; }
    const std::vector<AccListRow>& rows() const { return rows_; }
    // The row of an account (-1 when not listed).
    int row_of(int id) const;
    // "Select " + the type name in upper case + " ", and for external accounts "in currency "
    // + the selected currency.
    QString caption() const;
    // The row count + " items".
    QString counter_text() const;

    AccSeek seek(const QString& text) const { return seek_acc_name(rows_, text); }
    // The widening seek: seeks the text; while not found and the filter can be widened (not
    // with Closed, ALL or Unused on), widens the filter one step, reloads and seeks again.
    AccSeek widen_seek(const QString& text);

private:
    void read_figures();
    void read_pending_dates();
    Core& core_;
    int list_code_;
    int cur_type_;
    AccFilter filter_ = AccFilter::Recent;
    std::vector<AccListRow> rows_;
    bool loaded_ = false;
};

}  // namespace mintor
