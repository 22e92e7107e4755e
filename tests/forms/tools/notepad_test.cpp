// The notepad: its save messages, autosave, search with F3, export names, the reload that
// keeps unsaved text, and the font settings file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include "forms/tools/notepad.h"
#include "tests/forms/forms_support.h"
#include "qwellib/inifile.h"

using namespace mintor::forms;

namespace {
// A file that can't be opened reads as "<missing>", so a failed comparison shows a readable value.
QString read_file(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
}

// Moves the caret to pos without selecting anything.
void caret_to(QPlainTextEdit* memo, int pos) {
    QTextCursor c = memo->textCursor();
    c.setPosition(pos);
    memo->setTextCursor(c);
}
}  // namespace

class Notepad : public forms_testing::FormsTest {};

TEST_F(Notepad, SaveMessagesAndAutosave) {
    TFnotepad pad(folder);
    pad.show_notepad();
    EXPECT_EQ(pad.windowTitle(), QStringLiteral("mintor - Notepad"));
    // With nothing changed, Save only reports that there are no changes to save.
    pad.SaveClick();
    pad.Memo1->insertPlainText(QStringLiteral("first line"));
    ASSERT_TRUE(pad.changed());
    EXPECT_TRUE(pad.Timer1->isActive());
    EXPECT_EQ(pad.Timer1->interval(), 15000);
    // While the autosave is due, Save does not write; it reports the time left, in singular for 1
    // second and in plural for 15.
    pad.set_autosave_due(QDateTime::currentDateTime().addMSecs(1000));
    pad.SaveClick();
    pad.set_autosave_due(QDateTime::currentDateTime().addMSecs(15000));
    pad.SaveClick();
    // Restarting the timer at 1 ms makes the autosave run at once; the check waits for changed()
    // to clear.
    pad.Timer1->start(1);  // the autosave, due now
    QTRY_VERIFY_WITH_TIMEOUT(!pad.changed(), 5000);
    // The saved file ends with a line break.
    EXPECT_EQ(read_file(folder + QStringLiteral("npad.txt")), QStringLiteral("first line\n"));
    pad.SaveClick();

    const QStringList expected = {
        QStringLiteral("There are no changes to save"),
        QStringLiteral("Changes will anyway be saved automatically in 1 second,\ror when the Notepad is closed."),
        QStringLiteral("Changes will anyway be saved automatically in 15 seconds,\ror when the Notepad is closed."),
        QStringLiteral("All changes have already been saved"),
    };
    EXPECT_EQ(host.messages(), expected);
    for (const auto& e : host.events()) EXPECT_EQ(e.caption, QStringLiteral(" Notepad"));
}

TEST_F(Notepad, ReopeningKeepsUnsavedTextAndClosingSaves) {
    TFnotepad pad(folder);
    pad.show_notepad();
    pad.Memo1->insertPlainText(QStringLiteral("typed just now"));
    // Showing the notepad again does not reload the file, so the typed text survives.
    pad.show_notepad();  // the main menu's Notepad again, within the autosave delay
    EXPECT_EQ(pad.Memo1->toPlainText(), QStringLiteral("typed just now"));
    pad.Memo1->appendPlainText(QStringLiteral("more"));
    pad.close();
    // Closing saves. appendPlainText starts a new paragraph, which is why "more" comes after a
    // line break.
    EXPECT_EQ(read_file(folder + QStringLiteral("npad.txt")), QStringLiteral("typed just now\nmore\n"));

    // clearing asks twice
    TFnotepad again(folder);
    again.show_notepad();
    // Reloading drops the file's final line break.
    EXPECT_EQ(again.Memo1->toPlainText(), QStringLiteral("typed just now\nmore"));
    // The answers are used in order: yes then no leaves the text; two yeses clear it.
    host.answer_yes();
    host.answer_no();
    again.ClearClick();
    EXPECT_FALSE(again.Memo1->toPlainText().isEmpty());
    host.answer_yes(2);
    again.ClearClick();
    EXPECT_TRUE(again.Memo1->toPlainText().isEmpty());
    EXPECT_EQ(host.questions(), (QStringList{QStringLiteral("Clear the notepad - are you sure ?"),
                                             QStringLiteral("... really sure ? (last chance)"),
                                             QStringLiteral("Clear the notepad - are you sure ?"),
                                             QStringLiteral("... really sure ? (last chance)")}));
}

TEST_F(Notepad, SearchAndFindNext) {
    TFnotepad pad(folder);
    pad.show_notepad();
    pad.Memo1->setPlainText(QStringLiteral("one xabcx two"));
    caret_to(pad.Memo1, 0);
    host.answer(QStringLiteral("ABC"));
    pad.SearchClick();
    // The search ignores case. The caret lands at 8, just after "abc" in "one xabcx two" (the a is
    // at 5), with nothing selected.
    EXPECT_EQ(pad.Memo1->textCursor().position(), 8);
    EXPECT_FALSE(pad.Memo1->textCursor().hasSelection());
    // F3 repeats the search from the caret. No further match is found, and the message shows the
    // term in lower case.
    QTest::keyClick(pad.Memo1, Qt::Key_F3);
    caret_to(pad.Memo1, 0);
    host.answer(QStringLiteral("zzz"));
    pad.SearchClick();
    EXPECT_EQ(host.messages(), (QStringList{QStringLiteral("\"abc\" - no more instances"),
                                            QStringLiteral("\"zzz\" - not found")}));
    EXPECT_EQ(host.events().back().caption, QStringLiteral("mintor"));
}

TEST_F(Notepad, ExportNamesClipboardAndFont) {
    TFnotepad pad(folder);
    pad.show_notepad();
    pad.Memo1->setPlainText(QStringLiteral("exported text"));
    const std::pair<QString, QString> names[] = {
        {folder + QStringLiteral("notes"), folder + QStringLiteral("notes.txt")},
        {folder + QStringLiteral("Notes.TXT"), folder + QStringLiteral("Notes.TXT")},
    };
    // A name without an extension gets ".txt". A name already ending in ".TXT" is kept as it is,
    // in any case, and is not given a second extension.
    for (const auto& [given, written] : names) {
        ASSERT_TRUE(pad.export_to_file(given));
        EXPECT_EQ(read_file(written), QStringLiteral("exported text\n")) << given.toStdString();
    }
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("Notes.TXT.txt")));
    pad.export_to_clipboard();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("exported text"));
    // After the clipboard export the caret is back at position 0.
    EXPECT_EQ(pad.Memo1->textCursor().position(), 0);
    EXPECT_TRUE(host.flash_text.endsWith(QStringLiteral("\rExported OK")));  // the notices add up

    // the font settings file: defaults, then what close writes after a font change
    qwel::IniFile ini(folder + QStringLiteral("npad.ini"));
    // The settings are written before the next notepad is made, since it reads them when it is
    // constructed.
    ini.write_string(QStringLiteral("notepad"), QStringLiteral("FONTNAME"), QStringLiteral("DejaVu Sans Mono"));
    ini.write_int(QStringLiteral("notepad"), QStringLiteral("FONTSIZE"), 14);
    ini.write_bool(QStringLiteral("notepad"), QStringLiteral("FONTBOLD"), true);
    ASSERT_TRUE(ini.save());
    TFnotepad styled(folder);
    EXPECT_EQ(styled.Memo1->font().pointSize(), 14);
    EXPECT_TRUE(styled.Memo1->font().bold());
    EXPECT_FALSE(styled.Memo1->font().italic());
}
