#pragma once
// The categories used with a counterparty (table cptyctgy), as the counterparty categories
// window shows and keeps them: by direction ('P' purchases from the counterparty, i.e.
// payments; 'S' sales to it, i.e. receipts), sorted by category name into preferred (not
// hidden, category open), hidden (hidden, category open) and closed (category closed) links.
// Links are added by the saving of payments and receipts (cptyctgy.h).

#include <QChar>
#include <QString>
#include <vector>

#include "core/db/core.h"
#include "core/store/records.h"

namespace mintor {

struct CptyCtgyItem {
    int ctgyid = 0;
    QString name;
};

struct CptyCtgyLinks {
    std::vector<CptyCtgyItem> preferred;
    std::vector<CptyCtgyItem> hidden;
    std::vector<CptyCtgyItem> closed;
};

// 'S' for a counterparty that pays me (cptypays), else 'P'.
QChar cpty_direction(const Tacc& cpty);

// "select c.ctgyid , c.hidden, o.name, lower (o.name) as uname, o.closedate" / "from cptyctgy c
// left join account o on o.id = c.ctgyid" / "where (c.cptyid = :cptyid) and (c.purchsale =
// :sp)" / "order by uname", sorted into the three lists (a link never marked hidden counts as
// not hidden).
CptyCtgyLinks read_cpty_ctgy_links(Core& core, int cptyid, QChar direction);

// "update cptyctgy set hidden=" + 1 or 0 + " where cptyid=" + cpty + " and ctgyid=" + ctgy +
// " and purchsale=" + the direction quoted. Nothing is committed here.
void set_cpty_ctgy_hidden(Core& core, int cptyid, int ctgyid, QChar direction, bool hidden);

// "Set as default": every other link of the counterparty and direction that is not hidden is
// hidden, so that ctgyid is the one preferred category left. Nothing is committed here.
void set_default_cpty_ctgy(Core& core, int cptyid, int ctgyid, QChar direction);

// "Hideall": while more than one link is preferred, the first in name order is hidden; the
// last one in name order stays preferred. Nothing is committed here.
void hide_all_cpty_ctgies(Core& core, int cptyid, QChar direction);

// What choose_cpty_ctgy does before showing anything: with no preferred link, 0 without the
// window; with mode 2, the one preferred category when there is exactly one, else 0; with
// mode 1 and exactly one preferred link, its category. shown is set when the chooser must be
// shown instead.
int cpty_ctgy_without_window(const CptyCtgyLinks& links, int mode, bool& shown);

}  // namespace mintor
