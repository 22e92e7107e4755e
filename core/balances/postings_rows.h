#pragma once
// The rows of the postings list and the texts of its calculated columns: one PostingRow per
// row of the list's query, and the column texts the window and mintor-cli show for it.

#include <QChar>
#include <QString>
#include <QtGlobal>
#include <vector>

class QSqlQuery;

namespace mintor {

// The fields of one row of the list's query (postings_query.h).
struct PostingRow {
    int txnid = 0;
    int objid = 0;
    int seq = 0;
    int pstgdate = 0;
    bool dppstgdate = false;
    bool dprngbal = false;
    qint64 amt = 0;
    qint64 rngbal = 0;
    int reconcode = 0;
    qint64 recamt = 0;
    int contra = 0;
    QChar txntype = QLatin1Char(' ');
    int chnum = 0;
    QString ref;
    QString narrative;
    int accid4 = 0;
    bool cancelled = false;
    QChar type = QLatin1Char(' ');  // the transaction's type (blank without a transaction)
    int masterid = 0;
    int instance = 0;
    QString contra_name;  // o.name
    QString chname;
    QString extaccname;
    QString ctgyname;
    int batchnum = 0;

    bool is_bfd() const { return txntype == QLatin1Char('A'); }
};

// Reads the current row of an open query over the list's select.
PostingRow posting_row_from(const QSqlQuery& q);

// The brought-forward line shown on the type A row in Statement mode.
struct BfdLine {
    bool present = false;  // external accounts, categories and pots, in Statement mode
    QString label;
    int date = 0;          // yyyymmdd
    qint64 amount = 0;
};

// The grid's columns, in display order.
enum class PstgCol {
    Date,
    TxnId,
    Instance,
    Type,
    ChannelRef,
    Contra,
    Batch,
    AmtPlus,
    AmtMinus,
    RunningBal,
    Reconciled,
    Description,
    ExtAccount,
};
constexpr int kPstgColCount = 13;

// What the texts depend on besides the row.
struct PostingsView {
    int type2 = 0;              // the listed account's type
    bool running = false;       // Statement mode
    bool ctgy_column = false;   // the category column switch
    BfdLine bfd;
};

// The column switches (ini keys PostingsTxnIdVisible, PostingsInstIdVisible,
// PostingsTypeVisible, PostingsRefVisible, PostingsCtgyNameVisible; the "Channel, Ref" column
// also when the channel box offers "<All>").
struct PostingsColumns {
    bool txnid = true;
    bool instance = true;
    bool type = true;
    bool channel_ref = true;
    bool ctgy = false;
};

// Whether a column is shown: the switchable ones by their switch, "Running bal" in Statement
// mode except for counterparties, "External Account" for categories and pots.
bool pstg_col_visible(PstgCol col, const PostingsView& v, const PostingsColumns& c);
QString pstg_col_title(PstgCol col, const PostingsView& v);
QString pstg_cell_text(const PostingRow& r, PstgCol col, const PostingsView& v);
// Right-aligned columns (amounts and numbers).
bool pstg_col_is_number(PstgCol col);

}  // namespace mintor
