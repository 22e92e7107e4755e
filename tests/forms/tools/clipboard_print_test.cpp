// The clipboard window (exports, fix_layout) and the page layout (tiling small pages on a
// sheet, a resolution of 0, a real print to PDF).
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QRegularExpression>

#include "forms/tools/clpbd2.h"
#include "forms/tools/pagelayout.h"
#include "tests/forms/forms_support.h"

using namespace mintor::forms;

namespace {
// Widths of 10 pixels a character.
int tens(const QString& s) { return int(s.size()) * 10; }

// Records what the layout draws: the sheets, and the outlines and lines on each.
class Recorder : public PrintTarget {
public:
    // Starts with no sheet; begin sets the count to 1 and each new_sheet adds one. Every line and
    // outline is tagged with the sheet it was drawn on.
    Recorder(int rx, int ry) : rx_(rx), ry_(ry) {}
    bool begin() override {
        sheets = 1;
        return true;
    }
    int resolution_x() const override { return rx_; }
    int resolution_y() const override { return ry_; }
    void new_sheet() override { ++sheets; }
    void set_font(const QFont&) override {}
    // A fixed height of 50 pixels, so the number of lines per page depends only on the page size
    // and the resolution.
    int text_height(const QString&) override { return 50; }
    void draw_text(int x, int y, const QString& t) override { lines.push_back({sheets, QPoint(x, y), t}); }
    void draw_outline(const QRect& r) override { outlines.push_back({sheets, r}); }
    void end() override { ended = true; }
    void abort() override { aborted = true; }

    struct Line {
        int sheet;
        QPoint at;
        QString text;
    };
    struct Outline {
        int sheet;
        QRect r;
    };
    int sheets = 0;
    std::vector<Line> lines;
    std::vector<Outline> outlines;
    bool ended = false, aborted = false;

private:
    int rx_, ry_;
};
}  // namespace

// With tens, a limit of 80 fits "aaa bbb" (70) but not "aaa bbb ccc" (110). In "one two three four
// five" with limit 100, the pieces are 70, 50 and 90 wide. Trailing blanks are dropped ("ab cd   "
// gives "ab" and "cd"). "a bcdefghijklmnop" stays whole because its only blank is at index 1. In
// the last case "xyz" is cut off first, and the rest still splits at its blank.
TEST(FixLayout, PiecesEndNarrowerThanTheLimitOrWithoutABlank) {
    struct Case {
        const char* line;
        int limit;
        QStringList pieces;
    };
    const Case cases[] = {
        {"", 100, {QString()}},
        {"short line", 200, {QStringLiteral("short line")}},
        {"aaa bbb ccc", 80, {QStringLiteral("aaa bbb"), QStringLiteral("ccc")}},
        {"one two three four five", 100, {QStringLiteral("one two"), QStringLiteral("three"), QStringLiteral("four five")}},
        // a piece with no blank from the third character on is kept whole, and the cutting ends
        {"abcdefghijklmnop", 50, {QStringLiteral("abcdefghijklmnop")}},
        {"a bcdefghijklmnop", 50, {QStringLiteral("a bcdefghijklmnop")}},
        {"ab cd   ", 40, {QStringLiteral("ab"), QStringLiteral("cd")}},
        {"xyz abcdefghijklmnop q", 50, {QStringLiteral("xyz"), QStringLiteral("abcdefghijklmnop"), QStringLiteral("q")}},
    };
    for (const Case& c : cases) {
        const QStringList got = TFClpBd2::fix_line(QString::fromLatin1(c.line), c.limit, tens);
        EXPECT_EQ(got, c.pieces) << c.line;
    }
}

TEST(ClipboardWindow, ExportLinesFixAndSave) {
    testing_support::ScriptedHost host;
    TFClpBd2 w;
    w.resize(300, 300);
    // clip_start shows the window and empties the system clipboard before any line is added.
    w.clip_start();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
    w.clip_add_line(QStringLiteral("Title"));
    w.clip_add_line(QStringLiteral("a\tb"));
    w.clip_finish();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Title\na\tb"));
    // The count leaves out the line break: "Title" has 5 characters and "a\tb" has 3, for 8.
    EXPECT_EQ(w.StatusPnl->text(), QStringLiteral(" 8 characters"));

    // showing it again reloads the system clipboard, with word wrap on
    w.hide();
    QApplication::clipboard()->setText(QString(60, QLatin1Char('w')) + QStringLiteral(" tail of a long line ") +
                                       QString(40, QLatin1Char('v')));
    w.show();
    EXPECT_EQ(w.Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    // fix_layout cuts the lines to the viewport width minus 5, turns word wrap off, and puts the
    // cut text back on the system clipboard.
    w.fix_layout();
    const QFontMetrics fm(w.Memo1->font());
    const int limit = w.Memo1->viewport()->width() - 5;
    const QStringList lines = w.lines();
    EXPECT_GT(lines.size(), 1);
    for (const QString& l : lines)
        EXPECT_TRUE(fm.horizontalAdvance(l) < limit || l.lastIndexOf(QLatin1Char(' ')) < 2) << l.toStdString();
    EXPECT_EQ(w.Memo1->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(QApplication::clipboard()->text(), lines.join(QLatin1Char('\n')));

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/out.txt");
    // The first save creates the file. The second finds it there, asks whether to overwrite, gets
    // "no" and returns false.
    ASSERT_TRUE(w.save_to(path));
    host.answer_no();
    EXPECT_FALSE(w.save_to(path));
    EXPECT_EQ(host.questions(), QStringList{QStringLiteral("File already exists - overwrite?")});
}

TEST(PageLayout, SmallPagesAreTiledOnTheSheet) {
    struct Case {
        double w, h;
        int pages_per_sheet;  // outlines on each sheet; 0: A4, no outline
    };
    // 100 x 140 mm pages fit 4 to a sheet, each with an outline. A5 (148 x 210) gets one outline
    // per sheet, and A4 none.
    const Case cases[] = {{100, 140, 4}, {148, 210, 1}, {210, 297, 0}};
    for (const Case& c : cases) {
        testing_support::ScriptedHost host;
        Recorder rec(300, 300);
        PageLayout layout;
        PageSettings s;
        s.width_mm = c.w;
        s.height_mm = c.h;
        ASSERT_TRUE(layout.print_begin(rec, s));
        // 400 lines guarantee more than two sheets for every size, so at least one full sheet is
        // counted.
        for (int i = 0; i < 400; ++i) layout.print_line(QStringLiteral("line\t") + QString::number(i));
        layout.print_end();
        EXPECT_TRUE(rec.ended);
        ASSERT_GT(rec.sheets, 2) << c.w;
        // the full sheets (every one but the last)
        for (int sheet = 1; sheet < rec.sheets; ++sheet) {
            int outlines = 0;
            for (const auto& o : rec.outlines) outlines += o.sheet == sheet;
            EXPECT_EQ(outlines, c.pages_per_sheet) << c.w << " x " << c.h << " sheet " << sheet;
        }
        // A tab in the text is printed as two blanks: "line\t1" becomes "line  1".
        EXPECT_EQ(rec.lines[1].text, QStringLiteral("line  1"));
        // every line inside the area of its page, below its top margin
        const int margin = layout.mm_to_px(10, 300);
        // Only the first line's position is checked: 10 mm from the left and from the top at 300
        // dpi.
        EXPECT_EQ(rec.lines[0].at, QPoint(margin, margin));
    }
}

TEST(PageLayout, ResolutionZeroAbandonsOnlyThatPrintJob) {
    testing_support::ScriptedHost host;
    // A zero resolution on either axis makes print_begin fail and abort the target. The later
    // print_line and print_end draw nothing, and the message names the axis.
    for (auto [rx, ry, words] : {std::tuple{0, 300, "Program error : pxlsperinch.x = 0"},
                                 std::tuple{300, 0, "Program error : pxlsperinch.y = 0"}}) {
        Recorder rec(rx, ry);
        PageLayout layout;
        EXPECT_FALSE(layout.print_begin(rec, PageSettings{}));
        layout.print_line(QStringLiteral("ignored"));
        layout.print_end();
        EXPECT_TRUE(rec.aborted);
        EXPECT_TRUE(rec.lines.empty());
        EXPECT_TRUE(host.said(QString::fromLatin1(words)));
    }
    // the next job prints
    Recorder ok(300, 300);
    PageLayout layout;
    EXPECT_TRUE(layout.print_begin(ok, PageSettings{}));
    layout.print_line(QStringLiteral("printed"));
    layout.print_end();
    EXPECT_EQ(ok.lines.size(), 1u);
}

TEST(PageLayout, PrintsToAPdfFile) {
    testing_support::ScriptedHost host;
    QTemporaryDir dir;
    const QString pdf = dir.path() + QStringLiteral("/out.pdf");
    // This prints for real through Qt's PDF output instead of the Recorder.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    PrinterTarget target(&printer);
    PageLayout layout;
    PageSettings s;
    s.width_mm = 100;
    s.height_mm = 140;
    ASSERT_TRUE(layout.print_begin(target, s));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(10);
    layout.print_set_font(f);
    // 10 pt lines: about 24 on a 120 mm area, so 4 small pages a sheet hold about 96 lines
    for (int i = 0; i < 150; ++i) layout.print_line(QStringLiteral("Line ") + QString::number(i));
    layout.print_end();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString body = QString::fromLatin1(file.readAll());
    // "[^s]" leaves out the "/Pages" tree node, so only page objects are counted.
    const auto pages = body.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]")));
    EXPECT_EQ(pages, 2);
}
