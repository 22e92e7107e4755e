// Exports: the field rule in both layouts, the lines of a query and of a grid export, the
// numbered file names beside the ledger, and the file holding exactly the built lines.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/db/core.h"
#include "core/reports/export.h"
#include "support/scripted_host.h"

using namespace mintor;

namespace {

// This is a fixed export time, so the "(exported at ...)" line in the expected texts never
// changes.
const qwel::Stamp kAt{{2024, 3, 5}, {14, 7, 9}, 0};

// There are three rows: one with a comma, one with double quotes, and one whose first and last
// fields are empty. Together they cover the quoting rules of both layouts.
QStringList query_lines(const QString& title = "Postings") {
    TableExportSource src({"Date", "Description", "Amount"},
                          {{"2024-03-01", "Smith, J", "1,250.00"},
                           {"2024-03-02", "The \"best\" shop", "-3.10"},
                           {"", "no date", ""}});
    return query_export_lines(src, title, QString(), kAt);
}

// Exports are written beside the ledger file, so each test points the ledger into its own
// temporary folder.
class ExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath("data");
        core.current_path = dir.path() + "/data/mintor.fdb";
        folder = dir.path() + "/data/";
        // The tab or CSV choice is state shared by every export call, so it is set to tab here and
        // again in TearDown. A test that ends in CSV mode therefore cannot change the next one.
        tab_mode();
    }
    void TearDown() override { tab_mode(); }
    // The file's bytes are compared exactly, so any change in line endings or quoting shows up.
    QByteArray file(const QString& name) {
        QFile f(folder + name);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        return f.readAll();
    }
    // This makes a placeholder file so that its number counts as taken when the next export name
    // is chosen.
    void touch(const QString& name) {
        QFile f(folder + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep\n");
    }
    QTemporaryDir dir;
    QString folder;
    Core core;
    testing_support::ScriptedHost host;
};

TEST_F(ExportTest, FieldRuleInBothLayouts) {
    struct Case {
        bool csv;
        QStringList fields;
        QString line;
    };
    // In CSV each field is quoted and an inner quote is doubled. In the tab layout commas and
    // quotes pass through, and a tab, a lone CR, a lone LF and a CRLF pair each become a single
    // space.
    const Case cases[] = {
        {false, {"a", "b,c", "say \"hi\""}, "a\tb,c\tsay \"hi\""},
        {true, {"a", "b,c", "say \"hi\""}, "\"a\",\"b,c\",\"say \"\"hi\"\"\""},
        {true, {""}, "\"\""},
        {false, {""}, ""},
        // a tab or line break inside a field of a tab export would start a new field or line
        {false, {"one\ttwo", "three\r\nfour\nfive\r"}, "one two\tthree four five "},
        {true, {"one\ttwo", "line\nbreak"}, "\"one\ttwo\",\"line\nbreak\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        if (c.csv) {
            csv_mode();
        } else {
            tab_mode();
        }
        QString line;
        for (const QString& f : c.fields) add_field(line, f);
        EXPECT_EQ(line, c.line);
        // The separator follows the mode that was just set.
        EXPECT_EQ(export_separator(), c.csv ? QChar(',') : QChar('\t'));
    }
}

TEST_F(ExportTest, QueryExportLinesInBothLayouts) {
    // Lines are the title, the export stamp, a blank line, the column titles, then one line per
    // row.
    EXPECT_EQ(query_lines(), (QStringList{"Postings", "(exported at 2024-03-05 14:07:09)", "",
                                          "Date\tDescription\tAmount",
                                          "2024-03-01\tSmith, J\t1,250.00",
                                          "2024-03-02\tThe \"best\" shop\t-3.10",
                                          "\tno date\t"}))
        << "an empty first field keeps its column";
    csv_mode();
    // In CSV even the title, stamp and blank lines are quoted fields.
    EXPECT_EQ(query_lines(), (QStringList{"\"Postings\"", "\"(exported at 2024-03-05 14:07:09)\"", "\"\"",
                                          "\"Date\",\"Description\",\"Amount\"",
                                          "\"2024-03-01\",\"Smith, J\",\"1,250.00\"",
                                          "\"2024-03-02\",\"The \"\"best\"\" shop\",\"-3.10\"",
                                          "\"\",\"no date\",\"\""}));
    tab_mode();
    // no title, a subtitle, no rows
    TableExportSource empty({"Id"}, {});
    // With no title the subtitle takes the first line. With no rows the export stops after the
    // column titles.
    EXPECT_EQ(query_export_lines(empty, QString(), "sub", kAt),
              (QStringList{"sub", "(exported at 2024-03-05 14:07:09)", "", "Id"}));
}

TEST_F(ExportTest, GridExportIsAlwaysTabbedAndUnquoted) {
    csv_mode();
    const std::vector<QStringList> rows{{"", "Jan", "Feb"}, {"Food, drink", "1.00", "say \"2\""}, {"a\tb", "x\ny", ""}};
    // CSV mode is on, but the grid still uses tabs and no quotes, and its tabs and line breaks
    // still become spaces.
    EXPECT_EQ(grid_export_lines(rows, "Analysis", QString()),
              (QStringList{"Analysis", "\tJan\tFeb", "Food, drink\t1.00\tsay \"2\"", "a b\tx y\t"}));
}

TEST_F(ExportTest, FilesAreNumberedPerLayoutAndEndInTabMode) {
    auto build = [] { return query_lines(); };
    QString path;
    // Numbers start at 00 and each extension counts on its own, so the first .txt file is 00 even
    // after two .csv files.
    ASSERT_TRUE(export_lines_to_file(core, "pstgs", true, build, &path));
    EXPECT_EQ(path, folder + "pstgs00.csv");
    EXPECT_FALSE(export_csv_on()) << "every export ends in tab mode";
    ASSERT_TRUE(export_lines_to_file(core, "pstgs", true, build, &path));
    EXPECT_EQ(path, folder + "pstgs01.csv");
    ASSERT_TRUE(export_lines_to_file(core, "pstgs", false, build, &path));
    EXPECT_EQ(path, folder + "pstgs00.txt");
    EXPECT_EQ(host.messages(), (QStringList{"Exported OK to " + folder + "pstgs00.csv",
                                            "Exported OK to " + folder + "pstgs01.csv",
                                            "Exported OK to " + folder + "pstgs00.txt"}));

    // the file holds exactly the lines, each ended by the line break
    EXPECT_EQ(file("pstgs00.txt"), query_lines().join("\n").toUtf8() + "\n");
    // The expected CSV bytes have to be built in CSV mode, and the mode is set back at once so
    // that the next check runs in tab mode.
    csv_mode();
    const QByteArray csv = query_lines().join("\n").toUtf8() + "\n";
    tab_mode();
    EXPECT_EQ(file("pstgs00.csv"), csv);
    EXPECT_TRUE(file("pstgs00.csv").startsWith("\"Postings\"\n\"(exported at"));
    // an export right after a CSV file export is tab-separated and unquoted
    EXPECT_EQ(query_lines()[3], "Date\tDescription\tAmount");
}

TEST_F(ExportTest, TheHundredthExportIsRefusedAndWritesNothing) {
    // Numbers 00 to 99 are taken as .csv, except 57. A .txt file with 57 is also made, and it does
    // not block the CSV number.
    for (int i = 0; i <= 99; ++i) {
        if (i != 57) touch(QString("bals%1.csv").arg(i, 2, 10, QChar('0')));
    }
    touch("bals57.txt");
    QString name;
    csv_mode();
    ASSERT_TRUE(make_export_name(core, "bals", name));
    EXPECT_EQ(name, folder + "bals57.csv") << "the first free number, not the next after the highest";
    touch("bals57.csv");

    int built = 0;
    // The counter shows that the lines are built only after a free name is found.
    EXPECT_FALSE(export_lines_to_file(core, "bals", true, [&] {
        ++built;
        return query_lines();
    }));
    EXPECT_EQ(host.messages(), QStringList{"Cannot export - all 99 filenames in use, have a clearout!"});
    EXPECT_EQ(built, 0) << "nothing is built";
    EXPECT_FALSE(export_csv_on());
    // There are 99 .csv placeholders from the loop, plus bals57.txt and bals57.csv, making 101.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 101);
    EXPECT_EQ(file("bals00.csv"), "keep\n") << "nothing is overwritten";

    host.clear();
    ASSERT_TRUE(export_lines_to_file(core, "bals", false, [] { return QStringList{"x"}; }));
    EXPECT_EQ(file("bals00.txt"), "x\n") << "the tab layout has numbers of its own";
}

TEST_F(ExportTest, AnUnwritableFolderIsReported) {
    // The ledger's folder does not exist, so the export cannot create its file there.
    core.current_path = dir.path() + "/missing/mintor.fdb";
    EXPECT_FALSE(export_lines_to_file(core, "pstgs", false, [] { return QStringList{"x"}; }));
    // The message quotes the full path of the file it tried to write.
    EXPECT_EQ(host.messages(), QStringList{"Cannot write \"" + dir.path() + "/missing/pstgs00.txt\""});
}

}  // namespace
