/*
 * Turns a list's rows into export text and sends it through the clipboard window to the system
 * clipboard or to a file. ModelExportSource walks a model row by row for the core's query export,
 * while the grid exports collect every row first and pass them to grid_export_lines. Every
 * clipboard export ends in lines_to_clipboard. export_to_file reuses a list's clipboard export by
 * reading back the lines the window recorded, and add_export_actions wires these exports into a
 * menu from an ExportTarget.
 */
#include "forms/tools/export_menu.h"

#include <QAction>
#include <QTableView>
#include <QTableWidget>

#include "forms/tools/clpbd2.h"
#include "qwellib/dialogs.h"

namespace mintor::forms {

using namespace qwel;

ModelExportSource::ModelExportSource(QAbstractItemModel* model, const QTableView* view) : model_(model) {
    // Without a model no columns are kept, and next_row reports no rows at once.
    if (!model_) return;
    while (model_->canFetchMore(QModelIndex())) model_->fetchMore(QModelIndex());
    for (int c = 0; c < model_->columnCount(); ++c) {
        if (!view || !view->isColumnHidden(c)) columns_ << c;
    }
}

QStringList ModelExportSource::labels() {
    QStringList out;
    for (int c : columns_) out << model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return out;
}

bool ModelExportSource::next_row(QStringList& values) {
    // row_ only moves forward, so a source can be walked only once.
    if (!model_ || row_ >= model_->rowCount()) return false;
    values.clear();
    for (int c : columns_) values << model_->data(model_->index(row_, c), Qt::DisplayRole).toString();
    ++row_;
    return true;
}

TFClpBd2* clipboard_window() {
    if (!FClpBd2) new TFClpBd2;  // made at start-up in the program; here for callers without it
    return FClpBd2;
}

namespace {
void lines_to_clipboard(const QStringList& lines) {
    TFClpBd2* w = clipboard_window();
    // The order matters: clip_start clears the clipboard and the memo, and clip_finish puts the
    // text on the clipboard.
    w->clip_start();
    w->clip_add_lines(lines);
    w->clip_finish();
}

void query_export(ExportSource& source, const QString& title, const QString& subtitle) {
    BusyCursor busy;
    lines_to_clipboard(query_export_lines(source, title, subtitle, now_stamp()));
}
}  // namespace

void export_to_clipboard(QAbstractItemModel* model, const QString& title, const QString& subtitle) {
    ModelExportSource source(model);
    query_export(source, title, subtitle);
}

void export_to_clipboard(QTableView* view, const QString& title, const QString& subtitle) {
    ModelExportSource source(view ? view->model() : nullptr, view);
    query_export(source, title, subtitle);
}

void grid_to_clipboard(QTableWidget* grid, const QString& title, const QString& subtitle) {
    std::vector<QStringList> rows;
    bool headed = false;
    QStringList heading;
    for (int c = 0; c < grid->columnCount(); ++c) {
        const QTableWidgetItem* h = grid->horizontalHeaderItem(c);
        headed = headed || h;
        // A column without a header item adds an empty label. The heading row is kept when at
        // least one column has an item; for example, if only column 1 is headed, the row is "",
        // "Name", "".
        heading << (h ? h->text() : QString());
    }
    if (headed) rows.push_back(heading);
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->columnCount(); ++c) {
            const QTableWidgetItem* it = grid->item(r, c);
            // Cells that were never set have no item and export as empty text.
            cells << (it ? it->text() : QString());
        }
        rows.push_back(cells);
    }
    lines_to_clipboard(grid_export_lines(rows, title, subtitle));
}

void grid_to_clipboard(const QAbstractItemModel* model, const QString& title, const QString& subtitle) {
    std::vector<QStringList> rows;
    QStringList heading;
    for (int c = 0; c < model->columnCount(); ++c) heading << model->headerData(c, Qt::Horizontal).toString();
    // This version always adds the heading row, even when every title is empty.
    rows.push_back(heading);
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c) cells << model->index(r, c).data().toString();
        rows.push_back(cells);
    }
    lines_to_clipboard(grid_export_lines(rows, title, subtitle));
}

void text_to_clipboard(const QString& text) { lines_to_clipboard(QStringList{text}); }

bool export_to_file(const Core& core, const QString& base, bool csv, const std::function<void()>& build) {
    return export_lines_to_file(core, base, csv, [&] {
        build();
        TFClpBd2* w = clipboard_window();
        // The recorded lines are taken exactly as given, not the memo's text, and the window that
        // build showed is then closed.
        const QStringList lines = w->export_lines();
        w->close();
        return lines;
    });
}

void export_to_printer() {
    show_msg(QStringLiteral("Printing is unfortunately no longer supported because of a bug in Quick Reports - "
                            "apologies.") +
             QLatin1Char('\r') + QStringLiteral("Suggest export to Excel & print from there."));
}

ExportActions add_export_actions(QWidget* menu, const ExportTarget& target) {
    ExportActions out;
    auto item = [menu](const char* name, const QString& text) {
        auto* a = new QAction(text, menu);
        a->setObjectName(QString::fromLatin1(name));
        menu->addAction(a);
        return a;
    };
    out.to_clipboard = item("ToClipboard1", QStringLiteral("to Clipboard"));
    // The callable is copied into the connection; an empty one makes the entry do nothing.
    QObject::connect(out.to_clipboard, &QAction::triggered, menu, [run = target.to_clipboard] {
        if (run) run();
    });
    if (!target.base.isEmpty()) {
        out.to_csv = item("ToFileCSV1", QStringLiteral("to File ( CSV )"));
        out.to_tab = item("ToFileTab1", QStringLiteral("to File ( tab delimited )"));
        for (QAction* a : {out.to_csv, out.to_tab}) {
            const bool csv = a == out.to_csv;
            // The target is captured by value so the entries keep working after the caller's
            // struct is gone; csv tells the two file entries apart.
            QObject::connect(a, &QAction::triggered, menu, [target, csv] {
                const Core* core = target.core ? target.core() : nullptr;
                // Without a ledger or a clipboard export, the file entries do nothing.
                if (core && target.to_clipboard) export_to_file(*core, target.base, csv, target.to_clipboard);
            });
        }
    }
    if (target.printer) {
        out.to_printer = item("ToPrinter1", QStringLiteral("to Printer"));
        QObject::connect(out.to_printer, &QAction::triggered, menu, [] { export_to_printer(); });
    }
    return out;
}

}  // namespace mintor::forms
