#pragma once
// The journeys: the real program started on a fresh ledger of the test's own, its main form
// up, driven the way a person drives it. The fixture starts the program; the helpers find
// windows and widgets by their object names, click, trigger menu items, keep the currencies
// through their windows, and set the rest of the books up through the core as the program's
// own operations would.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QString>
#include <QStringList>
#include <ostream>
#include <QWidget>
#include <functional>
#include <memory>

#include "core/db/core.h"
#include "core/store/records.h"
#include "forms/main/startup.h"
#include "support/ledger_fixture.h"
#include "tests/forms/forms_support.h"  // PrintTo for texts, on_next_modal

namespace mintor::forms {
class TFCtrl;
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
    // Runs act on the next modal dialog as soon as it shows (within a few seconds).
    static void on_next_modal(std::function<void(QWidget*)> act);

    // The currencies, through the windows a person uses: the main menu's "Currencies", the
    // list's "New" and the details dialog (the first is the base currency); a currency's
    // rates through the list's "Exchange rates" and the rates window's "New".
    void enter_currency(const QString& code, const QString& name);
    void enter_rate(const QString& code, qwel::Date date, const QString& rate);

    // Setting the books up through the core: accounts and transactions saved as the input form
    // saves an entered one (valued at the rate of their day). Each returns the new id.
    int account(int type2, const QString& name, const QString& ccy = QString());
    int payment(int ext, int cpty, int ctgy, qint64 amt, qwel::Date date, const QString& narrative);
    int receipt(int ext, int cpty, int ctgy, qint64 amt, qwel::Date date, const QString& narrative,
                const QString& ccy = QString());
    int transfer(int from, int to, qint64 amt, qwel::Date date, const QString& narrative);

    // What the program said while it started, before the journey began.
    QStringList start_messages;

private:
    int entered(QChar type, int ext, int cpty, int ctgy, qint64 amt, qwel::Date date, const QString& narrative,
                const QString& ccy = QString());
    std::unique_ptr<mintor::forms::Program> program_;
};

}  // namespace journeys
