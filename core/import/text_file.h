#pragma once
// Reading a statement file as text: UTF-8 when the bytes are valid UTF-8 (a byte-order mark
// is dropped), otherwise Windows-1252 (Latin-1 with the euro sign, dashes and curly quotes in
// 0x80-0x9F), which is what banks' exports in a single-byte character set nearly always are. A file in UTF-16 or UTF-32 (a byte-order mark or NUL bytes), or an
// empty one, is refused.

#include <QString>
#include <QStringList>

#include "core/import/statement.h"

namespace mintor {

// Bytes as text: UTF-8 when valid, else Windows-1252.
QString decode_statement_text(const QByteArray& bytes);

// The file's lines (without line ends) into lines. False with the error when it cannot be
// read, is empty (nothing but blanks) or is in a character set the import does not read.
bool read_text_lines(const QString& path, QStringList& lines, ReadError& err);

// The same for bytes already read.
bool decode_text_lines(const QByteArray& bytes, QStringList& lines, ReadError& err);

}  // namespace mintor
