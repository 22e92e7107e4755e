#pragma once
// Exporting a list: what every list window calls to put its rows into the clipboard window
// (and on the system clipboard) or into a numbered file beside the ledger, and the menu
// entries that offer it. The text itself is built by the core (core/reports/export.h).
//
// A list with a grid wires its export menu in one call:
//
//     add_export_actions(ExportMenu1, {[this] { return core(); },  // the ledger (its folder)
//                                      [this] { export_to_clipboard(Grid1, title()); },
//                                      QStringLiteral("pstgs")}); // empty: no file entries
//
// which adds "to Clipboard", "to File ( CSV )", "to File ( tab delimited )" and "to Printer".
// A list offering only "Export" connects its item to export_to_clipboard itself.

#include <QAbstractItemModel>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/db/core.h"
#include "core/reports/export.h"

class QAction;
class QTableView;
class QTableWidget;
class QWidget;

namespace mintor::forms {

class TFClpBd2;

// The rows of a model as the query export walks them: the columns the view does not hide
// (every column without a view), in the model's column order, labelled by the model's
// horizontal header; each value is the text the grid shows (the display role). A model that
// fetches rows on demand (QSqlQueryModel) is made to fetch all of them first.
class ModelExportSource : public ExportSource {
public:
    explicit ModelExportSource(QAbstractItemModel* model, const QTableView* view = nullptr);
    QStringList labels() override;
    bool next_row(QStringList& values) override;

private:
    QAbstractItemModel* model_;
    QList<int> columns_;
    int row_ = 0;
};

// The clipboard window of the running program (made when it does not exist yet).
TFClpBd2* clipboard_window();

// The query export ("to Clipboard", "Export"): title and subtitle lines when not empty, the
// time-stamp line, the empty-field line, the header and every row, in the current layout,
// into the clipboard window and on the system clipboard.
void export_to_clipboard(QAbstractItemModel* model, const QString& title, const QString& subtitle = QString());
// The same over the view's model, without the columns the view hides.
void export_to_clipboard(QTableView* view, const QString& title, const QString& subtitle = QString());
// The grid export: title and subtitle as they are, the header labels (when the grid has
// any) and every row, cells joined by tabs; no time stamp.
void grid_to_clipboard(QTableWidget* grid, const QString& title, const QString& subtitle = QString());
// The same for a model's rows, every column, headed by the model's titles.
void grid_to_clipboard(const QAbstractItemModel* model, const QString& title, const QString& subtitle = QString());
// One text as the whole export (a cell's text).
void text_to_clipboard(const QString& text);

// The file export: CSV or tab layout, the next free file name of base in the ledger's folder,
// build() (the list's "to Clipboard" export) fills the clipboard window, its lines go to the
// file, the window closes and "Exported OK to " + the file name is shown. Tab layout again at
// the end. True when the file was written.
bool export_to_file(const Core& core, const QString& base, bool csv, const std::function<void()>& build);

// "to Printer": printing lists is not offered; says so.
void export_to_printer();

// What the export entries of a list act on.
struct ExportTarget {
    std::function<const Core*()> core;       // the ledger whose folder takes the files
    std::function<void()> to_clipboard;      // the list's query or grid export
    QString base;                            // file base name; empty = no file entries
    bool printer = true;                     // offer "to Printer"
};

// The entries added to a menu (null when not offered). Object names: ToClipboard1,
// ToFileCSV1, ToFileTab1, ToPrinter1.
struct ExportActions {
    QAction* to_clipboard = nullptr;
    QAction* to_csv = nullptr;
    QAction* to_tab = nullptr;
    QAction* to_printer = nullptr;
};
ExportActions add_export_actions(QWidget* menu, const ExportTarget& target);

}  // namespace mintor::forms
