#pragma once
// The external accounts held with a counterparty (their accwith is the counterparty), as the
// counterparty dialog's "Ext accounts" tab lists them.

#include <QString>
#include <vector>

#include "core/db/core.h"

namespace mintor {

struct CptyExtAcc {
    int id = 0;
    QString name;  // followed by " (closed)" when closed
    QString ccy;
    bool closed = false;
};

// "select id, name, lower (name) as lname, ccy, closedate from account where accwith =
// :accwithid" / "order by lname".
std::vector<CptyExtAcc> cpty_ext_accs(Core& core, int cptyid);

}  // namespace mintor
