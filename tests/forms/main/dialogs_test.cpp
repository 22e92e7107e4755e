// The Qt dialogs: the choice keys and its remembered place, the text input's width and
// calendar-button rules, and the message boxes' remembered place.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "forms/common/placement.h"
#include "forms/tools/choice.h"
#include "forms/tools/inpstr.h"
#include "forms/main/qthost.h"
#include "tests/forms/forms_support.h"

using namespace mintor::forms;

namespace {
// The older placement these tests look at: dialogs at the mouse pointer.
struct AtPointer {
    // Switches dialogs to open at the mouse pointer for the life of this object. The destructor
    // puts back OverOrigin, and it still runs when an ASSERT ends the test early, so later tests
    // get OverOrigin.
    AtPointer() { set_placement(Placement::NearPointer); }
    ~AtPointer() { set_placement(Placement::OverOrigin); }
};
}  // namespace

// Keys match the first letter of each caption, case ignored, and when both captions match, the
// second one's result wins. So 'c' gives 2 for Change/Clear and 's' gives 2 for the two simclick
// captions. 'n' picks "No wash", not the word inside "Wash (normal)". For Yes/No, 'c' still closes
// the dialog, with 0.
TEST(Choice, FirstLetterKeysLastMatchWins) {
    struct Case {
        const char* first;
        const char* second;
        char key;
        int result;  // -1: ignored, the dialog stays open
    };
    const Case cases[] = {
        {"Change", "Clear", 'c', 2}, {"Change", "Clear", 'C', 2}, {"Change", "Clear", 'x', -1},
        {"Wash (normal)", "No wash (debug)", 'w', 1}, {"Wash (normal)", "No wash (debug)", 'n', 2},
        {"simclick ON", "simclick OFF", 's', 2}, {"Yes", "No", 'c', 0},
    };
    // One dialog serves every case, and the hide at the end of each pass lets show() start the
    // next case on a closed dialog.
    TFchoice dlg;
    for (const Case& c : cases) {
        dlg.prepare(QStringLiteral("Pick"), QString::fromLatin1(c.first), QString::fromLatin1(c.second));
        dlg.show();
        QTest::keyClick(&dlg, c.key);
        // An ignored key leaves the dialog open, so Escape is needed to close it, and closing that
        // way must report 0.
        if (c.result < 0) {
            EXPECT_TRUE(dlg.isVisible()) << c.first << " " << c.key;
            QTest::keyClick(&dlg, Qt::Key_Escape);
            EXPECT_EQ(dlg.choice(), 0);
        } else {
            EXPECT_FALSE(dlg.isVisible()) << c.first << " " << c.key;
            EXPECT_EQ(dlg.choice(), c.result) << c.first << " " << c.key;
        }
        dlg.hide();
    }
}

TEST(Choice, ButtonsAndTheRememberedPlace) {
    AtPointer at_pointer;
    TFchoice dlg;
    // Under AtPointer, the pointer position decides where the first dialog opens.
    QCursor::setPos(200, 150);
    QPoint first_at;
    // The callback runs once the modal dialog is up. Moving it there stands for a user's drag,
    // which the dialog must remember for the next ask.
    forms_testing::on_next_modal([&](QWidget* w) {
        first_at = w->pos();
        w->move(first_at + QPoint(40, 30));  // the user drags it
        forms_testing::click(w, "Button2");
    });
    EXPECT_EQ(dlg.ask(QStringLiteral("Wash & rinse?"), QStringLiteral("One"), QStringLiteral("Two")), 2);
    // ask doubles each '&' in the question before putting it on Label1.
    EXPECT_EQ(dlg.Label1->text(), QStringLiteral("Wash && rinse?"));
    EXPECT_EQ(first_at, QPoint(200, 150));
    // the pointer has not moved: it opens where the last one opened
    QPoint second_at;
    forms_testing::on_next_modal([&](QWidget* w) {
        second_at = w->pos();
        forms_testing::click(w, "Button1");
    });
    EXPECT_EQ(dlg.ask(QStringLiteral("Again"), QStringLiteral("One"), QStringLiteral("Two")), 1);
    EXPECT_EQ(second_at, first_at);
    // Once the pointer moves away, the remembered place no longer applies and the dialog opens at
    // the new pointer. Button3 answers 0.
    QCursor::setPos(300, 250);
    forms_testing::on_next_modal([&](QWidget* w) {
        second_at = w->pos();
        forms_testing::click(w, "Button3");
    });
    EXPECT_EQ(dlg.ask(QStringLiteral("Moved"), QStringLiteral("One"), QStringLiteral("Two")), 0);
    EXPECT_EQ(second_at, QPoint(300, 250));
}

TEST(TextInput, WidthFollowsTheValueWithinLimits) {
    TFinpstr dlg;
    // The two side panels take width beside the text, so the limits below allow for them.
    const int edges = dlg.LeftPnl->width() + dlg.RightPnl->width();
    dlg.prepare(QStringLiteral("Title"), QString(), QString(1000, QLatin1Char('w')), 0);
    // A 1000-character value is capped at 572 plus the panels plus 20, or at the design width if
    // that is larger, yet it still grows past the design width.
    EXPECT_LE(dlg.width(), std::max(572 + edges + 20, dlg.design_width()));
    EXPECT_GT(dlg.width(), dlg.design_width());
    // A short value brings the width back to the design width, so each prepare recomputes the
    // width rather than only growing it.
    dlg.prepare(QStringLiteral("Title"), QString(), QStringLiteral("ab"), 0);
    EXPECT_EQ(dlg.width(), dlg.design_width());
    // a long title widens it
    dlg.prepare(QString(120, QLatin1Char('T')), QString(), QStringLiteral("ab"), 0);
    // A 120-character title makes the dialog at least as wide as the title's size hint plus 16 on
    // each side.
    EXPECT_GE(dlg.width(), dlg.TitleLbl->sizeHint().width() + 2 * 16);
}

TEST(TextInput, CalendarButtonOnlyForADateAndTheEditResult) {
    TFinpstr dlg;
    struct Case {
        const char* value;
        bool button;
    };
    // The calendar button shows only for a full year-month-day value, with or without the weekday.
    // isVisibleTo is used because the dialog itself is never shown here.
    for (const Case& c : {Case{"2024-01-05 (Fri)", true}, Case{"2024-01-05", true}, Case{"abc", false},
                          Case{"2024-01", false}, Case{"abcdefghijkl", false}}) {
        dlg.prepare(QStringLiteral("T"), QString(), QString::fromLatin1(c.value), 0);
        EXPECT_EQ(dlg.CalPnl->isVisibleTo(&dlg), c.button) << c.value;
    }
    dlg.prepare(QStringLiteral("T"), QStringLiteral("the prompt"), QStringLiteral("x"), 0);
    EXPECT_TRUE(dlg.PromptLbl->isVisibleTo(&dlg));
    // The starting value is preselected, so typing replaces it.
    EXPECT_EQ(dlg.Edit1->selectedText(), QStringLiteral("x"));

    // Escape cancels, so value keeps "old" although the edit held "new". The length limit of 5
    // holds only during that ask, and the limit is back to 32767 afterwards.
    QString value = QStringLiteral("old");
    forms_testing::on_next_modal([&dlg](QWidget*) {
        EXPECT_EQ(dlg.Edit1->maxLength(), 5);
        dlg.Edit1->setText(QStringLiteral("new"));
        QTest::keyClick(dlg.Edit1, Qt::Key_Escape);
    });
    EXPECT_FALSE(dlg.ask(QStringLiteral("T"), QString(), value, 5));
    EXPECT_EQ(value, QStringLiteral("old"));
    EXPECT_EQ(dlg.Edit1->maxLength(), 32767);
    // Return accepts, and with no limit given the edited text is copied back into value.
    forms_testing::on_next_modal([&dlg](QWidget*) {
        dlg.Edit1->setText(QStringLiteral("new"));
        QTest::keyClick(dlg.Edit1, Qt::Key_Return);
    });
    EXPECT_TRUE(dlg.ask(QStringLiteral("T"), QString(), value));
    EXPECT_EQ(value, QStringLiteral("new"));
}

TEST(QtHost, RunOfQuestionsStaysWhereTheFirstWasLeft) {
    AtPointer at_pointer;
    QtDialogHost host;
    QCursor::setPos(120, 100);
    QPoint moved_to;
    forms_testing::on_next_modal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        // The box carries the application title set in main, and ask_sure appends " - are you sure
        // ?" to the question.
        EXPECT_EQ(box->windowTitle(), QStringLiteral("mintor"));
        EXPECT_EQ(box->text(), QStringLiteral("Delete this - are you sure ?"));
        moved_to = w->pos() + QPoint(60, 20);
        w->move(moved_to);
        box->button(QMessageBox::Yes)->click();
    });
    EXPECT_TRUE(qwel::ask_sure(QStringLiteral("Delete this")));
    // The second question opens where the user left the first one, not at the pointer, which has
    // not moved.
    QPoint second;
    forms_testing::on_next_modal([&](QWidget* w) {
        second = w->pos();
        qobject_cast<QMessageBox*>(w)->button(QMessageBox::No)->click();
    });
    EXPECT_FALSE(qwel::ask_sure(QStringLiteral("Delete that")));
    EXPECT_EQ(second, moved_to);

    forms_testing::on_next_modal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        EXPECT_EQ(box->text(), QStringLiteral("line one\nline two"));
        box->button(QMessageBox::Cancel)->click();
    });
    // A carriage return in the text is shown as a newline, and Cancel answers 'C'.
    EXPECT_EQ(qwel::ask_ync(QStringLiteral("line one\rline two")), 'C');
}
