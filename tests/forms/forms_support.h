#pragma once
// Helpers for the form tests: acting on the modal dialog a form opens, and a program folder
// of the test's own with FORMS.INI open in it.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <ostream>
#include <QTemporaryDir>
#include <functional>

#include "support/scripted_host.h"

class QAbstractItemView;
class QWidget;

// Failures show texts as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '{';
    for (const QString& s : l) *os << " \"" << s.toStdString() << '"';
    *os << " }";
}

namespace forms_testing {

// Runs act on the next modal dialog as soon as it shows (within a few seconds).
void on_next_modal(std::function<void(QWidget*)> act);
// Clicks the button with this object name in the widget (fails the test when absent).
void click(QWidget* w, const char* name);

// A list's texts in one column, row by row.
QStringList column_texts(const QAbstractItemView* view, int column = 0);
// The row whose text in the column is text (-1 when none).
int row_with_text(const QAbstractItemView* view, const QString& text, int column = 0);
// Makes that row the current one (fails the test when there is none).
void stand_on_text(QAbstractItemView* view, const QString& text, int column = 0);
// The text of the list's current row in the column.
QString current_text(const QAbstractItemView* view, int column = 0);

// Lets the event loop turn, as it does when an operation is over: the ledger-change
// notification then reaches the windows.
void let_windows_follow();

class FormsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    QString folder;  // ends with "/"
    testing_support::ScriptedHost host;

private:
    QTemporaryDir dir_;
};

}  // namespace forms_testing
