// Exporting lists through the clipboard window: a view's visible columns, every row of a
// query model that fetches on demand, a string grid, the file entries of a list's menu and
// the "to Printer" message.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QSqlError>
#include <QSqlQueryModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>

#include "core/reports/export.h"
#include "forms/common/mydbgridb.h"
#include "forms/tools/clpbd2.h"
#include "forms/tools/export_menu.h"
#include "support/ledger_fixture.h"
#include "tests/forms/forms_support.h"

using namespace mintor::forms;

namespace {

// Column 1 ("Secret") is hidden in the view. The second row has an empty Id and a tab inside its
// description. The exports write into the window made here, and the tests read the lines back from
// it.
class ExportMenu : public testing_support::LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        open_forms_ini(folder + "FORMS.INI");
        clip = new TFClpBd2;
        model.setHorizontalHeaderLabels({"Id", "Secret", "Description", "Amount"});
        model.appendRow({new QStandardItem("1"), new QStandardItem("x"), new QStandardItem("Smith, \"JJ\""),
                         new QStandardItem("1,250.00")});
        model.appendRow({new QStandardItem(""), new QStandardItem("y"), new QStandardItem("two\tfields?"),
                         new QStandardItem("-3.10")});
        view.setModel(&model);
        view.setColumnHidden(1, true);
    }
    void TearDown() override {
        delete clip;
        close_forms_ini();
        // Restores tab mode, since a test switches to CSV mode.
        mintor::tab_mode();
        LedgerTest::TearDown();
    }
    QByteArray file(const QString& name) {
        // Exported files are written to the data subfolder of the test folder.
        QFile f(folder + "data/" + name);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        return f.readAll();
    }
    TFClpBd2* clip = nullptr;
    QStandardItemModel model;
    QTableView view;
};

TEST_F(ExportMenu, ViewExportSkipsHiddenColumnsAndFillsTheClipboard) {
    export_to_clipboard(&view, "MINTOR \"Test\"  Postings");
    const QStringList lines = clip->export_lines();
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], "MINTOR \"Test\"  Postings");
    // The second line is the time stamp and begins with today's date.
    EXPECT_TRUE(lines[1].startsWith("(exported at " + qwel::format_date(qwel::today()) + " "));
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "Id\tDescription\tAmount");
    EXPECT_EQ(lines[4], "1\tSmith, \"JJ\"\t1,250.00");
    // The tab inside a cell becomes a blank so it cannot split the field; commas and quotes are
    // kept as they are.
    EXPECT_EQ(lines[5], "\ttwo fields?\t-3.10");
    EXPECT_TRUE(clip->isVisible());
    EXPECT_EQ(clip->lines(), lines) << "the window shows the lines";
    EXPECT_EQ(QApplication::clipboard()->text(), lines.join("\n"));
    qint64 chars = 0;
    for (const QString& l : lines) chars += l.size();
    // The status counts every character of every line, without the line breaks.
    EXPECT_EQ(clip->StatusPnl->text(), " " + QString::number(chars) + " characters");
}

TEST_F(ExportMenu, QueryModelExportsEveryRow) {
    open_ledger();
    QSqlQueryModel q;
    // A recursive query over rdb$database yields exactly 700 rows with no table needed.
    q.setQuery("with recursive n (i) as (select 1 from rdb$database union all select i + 1 from n where i < 700) "
               "select i as num, 'row ' || i as label from n",
               core().db());
    ASSERT_FALSE(q.lastError().isValid()) << q.lastError().text().toStdString();
    // Fewer than 700 rows are loaded at first, so the export must fetch the rest itself.
    ASSERT_LT(q.rowCount(), 700) << "the model fetches on demand";
    q.setHeaderData(0, Qt::Horizontal, "Number");
    export_to_clipboard(&q, QString());
    const QStringList lines = clip->export_lines();
    // Three lines come before the 700 rows, the header being the third. Column 0 takes the name
    // set by setHeaderData; column 1 keeps the query's own name, LABEL.
    ASSERT_EQ(lines.size(), 3 + 700);
    EXPECT_EQ(lines[2], "Number\tLABEL");
    EXPECT_EQ(lines[3], "1\trow 1");
    EXPECT_EQ(lines.last(), "700\trow 700");
}

TEST_F(ExportMenu, GridExportIsTabbedWithoutTimeStamp) {
    QTableWidget grid(2, 3);
    grid.setHorizontalHeaderLabels({"", "Jan", "Feb"});
    grid.setItem(0, 0, new QTableWidgetItem("Food, drink"));
    grid.setItem(0, 1, new QTableWidgetItem("1.00"));
    grid.setItem(1, 2, new QTableWidgetItem("say \"2\""));
    mintor::csv_mode();  // the grid export ignores the layout
    grid_to_clipboard(&grid, "Monthly  2024", "(hint)");
    mintor::tab_mode();
    // The result has a title, a hint and no time stamp. The empty first header starts the header
    // row with a tab, and an unset cell gives an empty field.
    EXPECT_EQ(clip->export_lines(),
              (QStringList{"Monthly  2024", "(hint)", "\tJan\tFeb", "Food, drink\t1.00\t", "\t\tsay \"2\""}));
    text_to_clipboard("one cell");
    EXPECT_EQ(QApplication::clipboard()->text(), "one cell");
}

TEST_F(ExportMenu, MenuEntriesExportToNumberedFilesAndThePrinterMessage) {
    open_ledger();
    host.clear();
    QMenu menu;
    int builds = 0;
    // The menu takes a getter for the core, a callback that rebuilds the export (counted in
    // builds), and the file base name "pstgs".
    const ExportActions a = add_export_actions(&menu, {[this] { return &core(); },
                                                       [&] {
                                                           ++builds;
                                                           export_to_clipboard(&view, "Title, with comma");
                                                       },
                                                       "pstgs"});
    ASSERT_TRUE(a.to_clipboard && a.to_csv && a.to_tab && a.to_printer);
    QStringList names;
    for (QAction* x : menu.actions()) names << x->objectName() + "=" + x->text();
    EXPECT_EQ(names, (QStringList{"ToClipboard1=to Clipboard", "ToFileCSV1=to File ( CSV )",
                                  "ToFileTab1=to File ( tab delimited )", "ToPrinter1=to Printer"}));

    a.to_csv->trigger();
    // The first CSV file is numbered 00, and the message shows the path with native separators.
    const QString csv_path = QDir::toNativeSeparators(folder + "data/pstgs00.csv");
    EXPECT_EQ(host.messages(), QStringList{"Exported OK to " + csv_path});
    EXPECT_FALSE(clip->isVisible()) << "the window closes after a file export";
    const QList<QByteArray> csv = file("pstgs00.csv").split('\n');
    // Six lines and a trailing empty piece after the final line break. Every field is quoted,
    // inner quotes are doubled, and the tab stays inside its quoted field.
    ASSERT_EQ(csv.size(), 7);
    EXPECT_EQ(csv[0], "\"Title, with comma\"");
    EXPECT_EQ(csv[2], "\"\"");
    EXPECT_EQ(csv[3], "\"Id\",\"Description\",\"Amount\"");
    EXPECT_EQ(csv[4], "\"1\",\"Smith, \"\"JJ\"\"\",\"1,250.00\"");
    EXPECT_EQ(csv[5], "\"\",\"two\tfields?\",\"-3.10\"");
    EXPECT_EQ(csv[6], "") << "the last line ends with a line break";

    a.to_tab->trigger();
    // The tab export has its own numbering, so it also starts at 00.
    EXPECT_EQ(file("pstgs00.txt").split('\n')[3], "Id\tDescription\tAmount");
    a.to_csv->trigger();
    // A second CSV export does not overwrite the first; it takes the next number, 01.
    EXPECT_TRUE(QFile::exists(folder + "data/pstgs01.csv"));

    // straight after a CSV file export the clipboard export is tab-separated and unquoted
    a.to_clipboard->trigger();
    EXPECT_EQ(clip->export_lines()[0], "Title, with comma");
    EXPECT_EQ(clip->export_lines()[3], "Id\tDescription\tAmount");
    // Each trigger calls the build callback once: CSV, tab, CSV and clipboard make 4.
    EXPECT_EQ(builds, 4);

    host.clear();
    a.to_printer->trigger();
    EXPECT_EQ(host.messages(),
              QStringList{"Printing is unfortunately no longer supported because of a bug in Quick Reports - "
                          "apologies.\rSuggest export to Excel & print from there."});

    // a list without files offers only the clipboard entry
    QMenu small;
    // With no core getter, an empty base name and the last flag false, only the clipboard entry is
    // added.
    const ExportActions b = add_export_actions(&small, {{}, [] {}, QString(), false});
    EXPECT_EQ(small.actions().size(), 1);
    EXPECT_EQ(b.to_csv, nullptr);
}

}  // namespace
