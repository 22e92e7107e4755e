#pragma once
// The journeys: the real program started on a fresh ledger of the test's own, its main form
// up, driven the way a person drives it. The fixture starts the program; the helpers find
// windows and widgets by their object names, click, trigger menu items, and set the books up
// through the core as the program's own operations would.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QString>
#include <QStringList>
#include <ostream>
#include <QWidget>
#include <memory>

#include "core/db/core.h"
#include "core/store/records.h"
#include "forms/main/startup.h"
#include "support/ledger_fixture.h"

namespace mintor::forms {
class TFCtrl;
}

// Failures show texts as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '{';
    for (const QString& s : l) *os << " \"" << s.toStdString() << '"';
    *os << " }";
}

namespace journeys {

class Journey : public testing_support::LedgerTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The program, its main form and its core.
    mintor::forms::TFCtrl* main_form() const;
    mintor::Core& books() const;

    // A top-level window of the program by object name (null when there is none).
    static QWidget* window(const char* name);
    // The widget of that name inside a window; fails the test when absent.
    template <typename T>
    static T* in(QWidget* window, const char* name) {
        T* w = window ? window->findChild<T*>(QString::fromLatin1(name)) : nullptr;
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Clicks a button, triggers a menu item (by object name, in a window).
    static void click(QWidget* window, const char* name);
    static void trigger(QWidget* window, const char* name);

    // Setting the books up through the core: the base currency, accounts and transactions
    // saved as the input form saves an entered one. Each returns the new id.
    void base_currency(const QString& code, const QString& name);
    int account(int type2, const QString& name);
    int payment(int ext, int cpty, int ctgy, qint64 amt, qwel::Date date, const QString& narrative);
    int receipt(int ext, int cpty, int ctgy, qint64 amt, qwel::Date date, const QString& narrative);

private:
    int entered(QChar type, int ext, int cpty, int ctgy, qint64 amt, qwel::Date date, const QString& narrative);
    std::unique_ptr<mintor::forms::Program> program_;
};

}  // namespace journeys
