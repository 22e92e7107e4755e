#pragma once
// Exports: the text a list exports, line by line, in one of two layouts, and the numbered
// export files beside the ledger.
//
// Layouts: tab mode (the default) joins fields with a tab and writes them as they are,
// except that a tab or line break inside a field becomes a blank (it would otherwise start a
// new field or line); CSV mode joins them with "," and encloses every field in double quotes,
// each quote inside written twice, which keeps commas, quotes and line breaks inside the
// field. Every export ends in tab mode.
//
// A query export is: the title and the subtitle (each when not empty), "(exported at " +
// date and time + ")", a line of one empty field, the header (the labels of the visible
// fields) and one line per row. Every line, the title's included, follows the field rule.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "core/db/core.h"
#include "qwellib/dates.h"

namespace mintor {

// The export mode: set CSV or tab layout; whether CSV is on; the field separator.
void csv_mode();
void tab_mode();
bool export_csv_on();
QChar export_separator();

// The field rule: appends the separator when the line is not empty, then the field, quoted
// in CSV mode (tab mode: tabs and line breaks become blanks).
void add_field(QString& line, const QString& text);
// A line of one field.
QString one_field_line(const QString& text);

// The rows a query export walks: the labels of the visible fields, and the text values of
// the visible fields of each row, in field order, from the first row to the last.
class ExportSource {
public:
    virtual ~ExportSource() = default;
    virtual QStringList labels() = 0;
    // Moves to the next row (the first at the first call) and gives its values; false at the end.
    virtual bool next_row(QStringList& values) = 0;
};

// A source over rows held in memory.
class TableExportSource : public ExportSource {
public:
    TableExportSource(QStringList labels, std::vector<QStringList> rows)
        : labels_(std::move(labels)), rows_(std::move(rows)) {}
    QStringList labels() override { return labels_; }
    bool next_row(QStringList& values) override;

private:
    QStringList labels_;
    std::vector<QStringList> rows_;
    size_t next_ = 0;
};

// The lines of a query export in the current mode; at is the time stamp shown. A header or
// row line has one field per visible field: an empty first field keeps its place (in tab mode
// the line then starts with the separator).
QStringList query_export_lines(ExportSource& source, const QString& title, const QString& subtitle,
                               const qwel::Stamp& at);

// The lines of a grid export: the title and subtitle (when not empty, as they are), then
// every row (the headings first) as its cells joined with a tab, never quoted, whatever the
// mode; tabs and line breaks inside a cell become blanks. No time stamp, no empty line.
QStringList grid_export_lines(const std::vector<QStringList>& rows, const QString& title, const QString& subtitle);

// The line break export files end their lines with: the platform's.
QString export_line_break();

// The first free name of base + 00 .. 99 + ".csv" (CSV mode) or ".txt" (tab mode) in the
// folder of the open ledger file. When all 100 are taken: "Cannot export - all 99 filenames
// in use, have a clearout!" and false.
bool make_export_name(const Core& core, const QString& base, QString& name);

// Writes the lines, each ended by the platform's line break, as UTF-8 to a new file; never
// replaces an existing file. A failure is reported ("Cannot write " + "path") and gives false.
bool write_export_file(const QString& path, const QStringList& lines);

// The file export around a build: CSV or tab mode; the file name (on refusal nothing is
// built or written); build() gives the lines (the view's "to Clipboard" export); the file is
// written and "Exported OK to " + the full file name shown. Tab mode again at the end, also
// when the build fails. True when the file was written; path (when given) receives its name.
bool export_lines_to_file(const Core& core, const QString& base, bool csv, const std::function<QStringList()>& build,
                          QString* path = nullptr);

}  // namespace mintor
