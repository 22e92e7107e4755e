/*
 * Builds export text in tab or CSV layout and writes it to a numbered file beside the ledger. The
 * layout is the file-wide flag csv_on, which add_field, query_export_lines and make_export_name
 * read. export_lines_to_file sets the flag, picks the name, calls the build and writes the file,
 * and a TabModeAtEnd guard puts tab mode back on every way out. grid_export_lines ignores the flag
 * and always joins with tabs.
 */
#include "core/reports/export.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor {

namespace {

// The one export mode of the program (exports run one at a time on the GUI thread).
bool csv_on = false;

// Tabs and line breaks inside a tab-mode field would start a new field or line.
QString flatten(const QString& text) {
    QString s = text;
    // The pair is replaced first so that a CRLF break becomes one blank, not two.
    s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar& c : s) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) c = QLatin1Char(' ');
    }
    return s;
}

QString quoted(const QString& text) {
    QString s = text;
    // Each quote is doubled before enclosing: a"b becomes "a""b".
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// Restores tab mode when it goes, whatever way the export ends.
struct TabModeAtEnd {
    ~TabModeAtEnd() { tab_mode(); }
};

}  // namespace

void csv_mode() { csv_on = true; }
void tab_mode() { csv_on = false; }
bool export_csv_on() { return csv_on; }
QChar export_separator() { return csv_on ? QLatin1Char(',') : QLatin1Char('\t'); }

void add_field(QString& line, const QString& text) {
    if (!line.isEmpty()) line += export_separator();
    line += csv_on ? quoted(text) : flatten(text);
}

QString one_field_line(const QString& text) {
    QString line;
    add_field(line, text);
    return line;
}

// next_ moves past each row as it is given; once past the end every call stays false.
bool TableExportSource::next_row(QStringList& values) {
    if (next_ >= rows_.size()) return false;
    values = rows_[next_++];
    return true;
}

QStringList query_export_lines(ExportSource& source, const QString& title, const QString& subtitle,
                               const qwel::Stamp& at) {
    QStringList out;
    if (!title.isEmpty()) out << one_field_line(title);
    if (!subtitle.isEmpty()) out << one_field_line(subtitle);
    out << one_field_line(QStringLiteral("(exported at ") + qwel::format_stamp(at, 1) + QStringLiteral(")"));
    // In CSV mode this line is a quoted empty field, in tab mode an empty line.
    out << one_field_line(QString());
    auto fields_line = [](const QStringList& fields) {
        QString line;
        // the first field of a line goes in even when it is empty, so that a quoted empty
        // first field stays in its column
        for (int i = 0; i < fields.size(); ++i) {
            if (i > 0) line += export_separator();
            line += csv_on ? quoted(fields[i]) : flatten(fields[i]);
        }
        return line;
    };
    out << fields_line(source.labels());
    QStringList values;
    while (source.next_row(values)) out << fields_line(values);
    return out;
}

QStringList grid_export_lines(const std::vector<QStringList>& rows, const QString& title, const QString& subtitle) {
    QStringList out;
    if (!title.isEmpty()) out << title;
    if (!subtitle.isEmpty()) out << subtitle;
    for (const QStringList& row : rows) {
        QStringList cells;
        cells.reserve(row.size());
        for (const QString& cell : row) cells << flatten(cell);
        out << cells.join(QLatin1Char('\t'));
    }
    return out;
}

QString export_line_break() {
#ifdef Q_OS_WIN
    return QStringLiteral("\r\n");
#else
    return QStringLiteral("\n");
#endif
}

bool make_export_name(const Core& core, const QString& base, QString& name) {
    // The folder is that of current_path, or of database_path when no current path is set.
    const QString ledger = core.current_path.isEmpty() ? core.database_path : core.current_path;
    const QString folder = QFileInfo(ledger).absolutePath() + QLatin1Char('/');
    const QString ext = csv_on ? QStringLiteral(".csv") : QStringLiteral(".txt");
    for (int i = 0; i <= 99; ++i) {
        // The number is padded to two digits: base "Journal" in tab mode tries Journal00.txt,
        // Journal01.txt and so on. The first name not on disk wins, so a gap left by a deleted
        // file is used again.
        const QString candidate = folder + base + qwel::pad_int(i, 2) + ext;
        if (!QFileInfo::exists(candidate)) {
            name = candidate;
            return true;
        }
    }
    qwel::show_msg(QStringLiteral("Cannot export - all 99 filenames in use, have a clearout!"));
    return false;
}

bool write_export_file(const QString& path, const QStringList& lines) {
    QFile f(path);
    // NewOnly makes the open fail when the file already exists, so a name taken after
    // make_export_name picked it is not overwritten.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        qwel::show_msg(QStringLiteral("Cannot write ") + qwel::dquote(QDir::toNativeSeparators(path)));
        return false;
    }
    const QString brk = export_line_break();
    QByteArray bytes;
    for (const QString& line : lines) bytes += (line + brk).toUtf8();
    // The whole text goes out in one write; a short write or a failed flush removes the file, so
    // nothing partial is left.
    if (f.write(bytes) != bytes.size() || !f.flush()) {
        f.close();
        f.remove();
        qwel::show_msg(QStringLiteral("Cannot write ") + qwel::dquote(QDir::toNativeSeparators(path)));
        return false;
    }
    return true;
}

bool export_lines_to_file(const Core& core, const QString& base, bool csv, const std::function<QStringList()>& build,
                          QString* path) {
    // The guard is declared before the mode is set, so its destructor runs on every return below,
    // and also when build throws.
    TabModeAtEnd restore;
    if (csv) {
        csv_mode();
    } else {
        tab_mode();
    }
    QString name;
    // The name is chosen before the build, so a refusal costs no building.
    if (!make_export_name(core, base, name)) return false;
    const QStringList lines = build();
    if (!write_export_file(name, lines)) return false;
    if (path) *path = name;
    qwel::show_msg(QStringLiteral("Exported OK to ") + QDir::toNativeSeparators(name));
    return true;
}

}  // namespace mintor
