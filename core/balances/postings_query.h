#pragma once
// The postings list's query: which postings of one account it shows (currency, type filter,
// channel, the "When" choice of period) and in which order, built line by line as the list
// sends it, with its parameters. The same choices give the list's row count, the count of
// rows before a date (for positioning) and the totals.

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "core/db/core.h"

namespace mintor {

// The "When" choice of the list.
enum class PostingsWhen { Period, PeriodPlus, All };

// The "Filter" menu: one of four radio items.
enum class PostingsFilter { All, Payments, Receipts, Transfers };

// Channel choice of an external account's channel box: not shown, "<All>", or one channel
// (0 is "<default channel>").
constexpr int kNoChannelBox = -2;
constexpr int kAllChannels = -1;

struct PostingsQueryOptions {
    int acc_id = 0;
    int type2 = 0;                 // the account's type (0 when none: the diary)
    QString ccy;                   // the selected currency
    bool running = false;          // Statement mode
    bool channel_ref_column = false;
    bool ctgy_column = false;
    PostingsFilter filter = PostingsFilter::All;
    int chnum = kNoChannelBox;     // kNoChannelBox, kAllChannels or a channel number
    PostingsWhen when = PostingsWhen::PeriodPlus;
    int from_int = 0, to_int = 0;  // From and To (yyyymmdd)
};

// Categories and pots: the External Account column and its join.
bool lists_external_account(int type2);

// The lines of the list's query, as sent (joined with a line break by sql_lines).
QStringList postings_query_lines(const PostingsQueryOptions& o);
// The lines of the WHERE clause alone (from "WHERE (p.ccy = ..." to the "When" line).
QStringList postings_where_lines(const PostingsQueryOptions& o);
// Values of the named parameters the lines use (:acc, :chnum, :fromdate, :todate).
QVariantMap postings_query_params(const PostingsQueryOptions& o);

// Binds the named parameters that occur in the prepared text.
void bind_postings_params(QSqlQuery& q, const QString& text, const QVariantMap& params);

// The number of rows the list shows.
int count_postings(Core& core, const PostingsQueryOptions& o);
// The number of listed rows dated before date (the index of the first row on or after it).
int count_postings_before(Core& core, const PostingsQueryOptions& o, int date);

}  // namespace mintor
