#include "core/import/text_file.h"

#include <QFile>
#include <QStringDecoder>

namespace mintor {

bool read_text_lines(const QString& path, QStringList& lines, ReadError& err) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        err = {0, QStringLiteral("Cannot read ") + path + QStringLiteral(": ") + f.errorString()};
        return false;
    }
    return decode_text_lines(f.readAll(), lines, err);
}

bool decode_text_lines(const QByteArray& bytes, QStringList& lines, ReadError& err) {
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") || bytes.contains('\0')) {
        err = {1, QStringLiteral("the file is in UTF-16 or another wide character set; save it as UTF-8 or Latin-1")};
        return false;
    }
    QByteArray b = bytes;
    if (b.startsWith("\xEF\xBB\xBF")) b.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(b);
    if (utf8.hasError()) text = QString::fromLatin1(b);
    if (text.trimmed().isEmpty()) {
        err = {0, QStringLiteral("the file is empty")};
        return false;
    }
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lines = text.split(QLatin1Char('\n'));
    return true;
}

}  // namespace mintor
