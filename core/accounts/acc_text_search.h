#pragma once
// The name/notes search: every account or group of one base type whose name or notes
// contain a text (ignoring case), in name order, with the texts its result grid shows.

#include <QString>
#include <QStringList>
#include <vector>

#include "core/db/core.h"

namespace mintor {

// The lines of the statement; ":btype" (unless the type is 3 or 6) and ":s" stand for the
// type and the text.
QStringList acc_text_search_lines(int type);

struct AccSearchRow {
    int id = 0;
    QString name;
    int type2 = 0;
    int btype = 0;
    QString ccy;
    bool cptypays = false;
    bool cptyrcvs = false;
    int grpid = 0;
    int firstpstgdate = 0;  // 0 when there is no movte row
    int lastpstgdate = 0;
    int closedate = 99999999;
    bool isgrp = false;

    bool is_group() const { return type2 >= 8 && type2 <= 10; }
};

// Runs the search (an empty text finds nothing and runs nothing). A statement the server
// refuses throws DbError.
std::vector<AccSearchRow> acc_text_search(Core& core, int type, const QString& text);

// The window's caption: type name + " search results " + the text in double quotes + " - " +
// the count + " item", with "s" unless the count is 1.
QString acc_search_caption(int type, const QString& text, int count);

// The grid's texts: "GROUP" for a group; "payer", "payee" or "payer/ee"; a posting date
// yyyy-mm-dd, "notyetposted" for 99999999, nothing for 0; the close date while below 99999999.
QString acc_search_group_text(const AccSearchRow& r);
QString acc_search_payer_text(const AccSearchRow& r);
QString acc_search_date_text(int date);
QString acc_search_closed_text(int closedate);

}  // namespace mintor
