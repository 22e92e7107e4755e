/*
 * Chooses which details dialog an account type opens. new_dialog_for differs from
 * details_dialog_for only for counterparty groups; any unlisted type gives None.
 */
#include "core/accounts/acc_dispatch.h"

#include <QString>

#include "core/store/acctypes.h"
#include "qwellib/dialogs.h"

namespace mintor {

DetailsDialog details_dialog_for(int type2) {
    switch (type2) {
    case kTypeExternal: return DetailsDialog::External;
    case kTypeCategory:
    case kTypePot: return DetailsDialog::Internal;
    case kTypeCounterparty: return DetailsDialog::Counterparty;
    case kTypeExternalGroup:
    case kTypeCptyGroup:
    case kTypeInternalGroup: return DetailsDialog::Group;
    default: return DetailsDialog::None;
    }
}

DetailsDialog new_dialog_for(int type2, bool also_cpty_group) {
    // Counterparty groups get the Group dialog only with also_cpty_group, though
    // details_dialog_for gives them Group.
    if (type2 == kTypeCptyGroup) return also_cpty_group ? DetailsDialog::Group : DetailsDialog::None;
    return details_dialog_for(type2);
}

void report_invalid_acc_type(int type2) {
    qwel::show_msg(QStringLiteral("Invalid account type ") + QString::number(type2) +
                   QStringLiteral(" - run DB Healthcheck!"));
}

}  // namespace mintor
