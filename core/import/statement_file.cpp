#include "core/import/statement_file.h"

#include <QFile>

#include "core/import/ofx_reader.h"
#include "core/import/qif_reader.h"
#include "core/import/text_file.h"

namespace mintor {

bool read_statement_file(const QString& path, StatementReadOptions& options, Statement& st, ReadError& err) {
    if (options.format == StatementFormat::Unknown) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            err = {0, QStringLiteral("Cannot read ") + path + QStringLiteral(": ") + f.errorString()};
            return false;
        }
        options.format = guess_format(path, f.read(4096));
    }
    if (options.format == StatementFormat::Ofx) return read_ofx(path, st, err);
    QStringList lines;
    if (!read_text_lines(path, lines, err)) return false;
    if (options.format == StatementFormat::Qif) return read_qif(lines, options.date_order, st, err);
    if (!complete_csv_mapping(lines, options.csv, err)) return false;
    return read_csv(lines, options.csv, st, err);
}

}  // namespace mintor
