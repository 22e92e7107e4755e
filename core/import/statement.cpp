/*
 * Helpers shared by statements read from any format: the text of a read error, a one-line label
 * for a statement, the names of the formats and a guess at a file's format from its name and first
 * bytes.
 */
#include "core/import/statement.h"

#include <QByteArray>
#include <QFileInfo>

namespace mintor {

QString ReadError::text() const {
    if (line > 0) return QStringLiteral("line %1: ").arg(line) + message;
    return message;
}

QString statement_label(const Statement& st, int number) {
    QStringList about;
    if (!st.ccy.isEmpty()) about << st.ccy;
    if (!st.kind.isEmpty()) about << st.kind;
    about << QStringLiteral("%1 line(s)").arg(st.lines.size());
    QString t = QStringLiteral("statement %1: ").arg(number);
    t += st.account_id.isEmpty() ? QStringLiteral("no account number") : QStringLiteral("account ") + st.account_id;
    return t + QStringLiteral(" (") + about.join(QStringLiteral(", ")) + QStringLiteral(")");
}

QString format_name(StatementFormat f) {
    switch (f) {
    case StatementFormat::Ofx: return QStringLiteral("ofx");
    case StatementFormat::Qif: return QStringLiteral("qif");
    case StatementFormat::Csv: return QStringLiteral("csv");
    case StatementFormat::Unknown: break;
    }
    return QString();
}

StatementFormat format_from_name(const QString& name) {
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("ofx") || n == QLatin1String("qfx")) return StatementFormat::Ofx;
    if (n == QLatin1String("qif")) return StatementFormat::Qif;
    if (n == QLatin1String("csv")) return StatementFormat::Csv;
    return StatementFormat::Unknown;
}

// The file's suffix wins. Otherwise the first 4096 bytes are upper-cased and searched, and
// anything that is neither OFX nor QIF is taken as CSV, so the result is never Unknown.
StatementFormat guess_format(const QString& path, const QByteArray& head) {
    const StatementFormat by_name = format_from_name(QFileInfo(path).suffix());
    if (by_name != StatementFormat::Unknown) return by_name;
    const QByteArray h = head.left(4096).toUpper();
    if (h.contains("OFXHEADER") || h.contains("<OFX>")) return StatementFormat::Ofx;
    if (h.trimmed().startsWith("!TYPE:") || h.trimmed().startsWith("!ACCOUNT")) return StatementFormat::Qif;
    return StatementFormat::Csv;
}

QString line_text(const StatementLine& l) {
    // Both texts are compared and returned trimmed, so a payee of blanks falls back to the memo.
    return l.payee.trimmed().isEmpty() ? l.memo.trimmed() : l.payee.trimmed();
}

}  // namespace mintor
