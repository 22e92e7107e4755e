/*
 * Converts the open and close dates of the account dialogs to and from box text. It also formats
 * the brought-forward caption and the created and edited stamps. The parsers show their own
 * message and return false on bad text, leaving d unchanged.
 */
#include "core/accounts/detail_fields.h"

#include "qwellib/dialogs.h"

namespace mintor {

using namespace qwel;

namespace {
const QString kNotYet = QStringLiteral("notyetposted");
}

QString open_date_text(Date d) {
    const int n = date_to_int(d);
    if (n == kNoDate) return QString();
    // 99999999 in an open date marks an account not yet posted and shows as "notyetposted".
    if (n == kOpenDate) return kNotYet;
    return format_date(d);
}

bool parse_open_date_text(const QString& text, Date& d) {
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        d = Date{};
        return true;
    }
    if (t == kNotYet) {
        d = int_to_date(kOpenDate);
        return true;
    }
    Date parsed;
    if (parse_user_date(t, parsed)) {
        d = parsed;
        return true;
    }
    show_msg(QStringLiteral("Opendate invalid"));
    return false;
}

QString closed_text(Date d) {
    // Year 9999 and above covers the open value 99999999, so an open account shows an empty Closed
    // box.
    if (d.year >= 9999 || is_null_date(d)) return QString();
    return format_date(d);
}

bool parse_closed_text(const QString& text, Date& d) {
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        d = int_to_date(kOpenDate);
        return true;
    }
    Date parsed;
    if (parse_user_date(t, parsed)) {
        d = parsed;
        return true;
    }
    show_msg(QStringLiteral("Closed date invalid"));
    return false;
}

QString bfd_caption(Date db_start_date) {
    if (is_null_date(db_start_date)) return QStringLiteral("Opening balance");
    // The caption names the day before the start date, the last day whose records were archived.
    return QStringLiteral("B/fd from ") + format_date(prev_day(db_start_date));
}

QString created_edited_text(const Stamp& createts, const Stamp& editts) {
    QString s;
    if (!is_null_date(createts.date)) s = QStringLiteral("Created ") + stamp_text(createts);
    if (!is_null_date(editts.date)) s += QStringLiteral("  Edited ") + stamp_text(editts);
    return s;
}

}  // namespace mintor
