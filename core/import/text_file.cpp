/*
 * Turns a statement file's bytes into lines. Wide encodings are refused and a UTF-8 byte-order
 * mark is dropped. The rest is decoded as UTF-8 or, failing that, as Windows-1252, and the text is
 * split at line ends of any style. read_text_lines only reads the whole file and hands it to
 * decode_text_lines.
 */
#include "core/import/text_file.h"

#include <QFile>
#include <QStringDecoder>

namespace mintor {

QString decode_single_byte(const QByteArray& b) {
    // Windows-1252's letters and signs in 0x80-0x9F (where Latin-1 has control codes, which
    // no statement holds); the rest is Latin-1
    static const char16_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString out;
    out.resize(b.size());
    QChar* d = out.data();
    for (qsizetype i = 0; i < b.size(); ++i) {
        const uchar c = uchar(b.at(i));
        // Bytes 0x80-0x9F index the table at c - 0x80 (0x80 is entry 0, 0x9F entry 31); every
        // other byte keeps its own value, one character per byte.
        d[i] = c >= 0x80 && c < 0xA0 ? QChar(high[c - 0x80]) : QChar(c);
    }
    return out;
}

QString decode_statement_text(const QByteArray& b) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(b);
    // Any invalid sequence makes the whole input decode again as single-byte, never part one and
    // part the other.
    if (utf8.hasError()) text = decode_single_byte(b);
    return text;
}

bool read_text_lines(const QString& path, QStringList& lines, ReadError& err) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        err = {0, QStringLiteral("Cannot read ") + path + QStringLiteral(": ") + f.errorString()};
        return false;
    }
    return decode_text_lines(f.readAll(), lines, err);
}

bool decode_text_lines(const QByteArray& bytes, QStringList& lines, ReadError& err) {
    // A NUL byte anywhere counts as wide text, since UTF-16 of plain ASCII has a zero in every
    // pair.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") || bytes.contains('\0')) {
        err = {1, QStringLiteral("the file is in UTF-16 or another wide character set; save it as UTF-8 or Latin-1")};
        return false;
    }
    QByteArray b = bytes;
    if (b.startsWith("\xEF\xBB\xBF")) b.remove(0, 3);
    QString text = decode_statement_text(b);
    if (text.trimmed().isEmpty()) {
        err = {0, QStringLiteral("the file is empty")};
        return false;
    }
    // CRLF goes first so it gives one break, not two; lone CRs then become LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lines = text.split(QLatin1Char('\n'));
    return true;
}

}  // namespace mintor
