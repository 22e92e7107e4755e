// Every prompt for a text that is stored is limited to its column: the edit box takes no more
// characters than the column holds, and a text whose letters beyond ASCII take it past the
// column's bytes is refused with its own words before anything is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/db/params.h"
#include "core/maintenance/templates.h"
#include "core/maintenance/txn_edit.h"
#include "support/maintenance_fixture.h"

using namespace mintor;

namespace posting_testing {
namespace {

class TextPromptsTest : public MaintenanceTest {
public:
    void remove_templates() { sql("delete from ttemplate"); }
    testing_support::ScriptedHost& dialogs() { return host; }
};

struct Prompt {
    const char* title;
    const char* what;  // the text's name in the refusal
    int width;         // of the column it is stored in
    // Runs the operation with the answer for its text prompt (and yes to what comes before it).
    std::function<bool(TextPromptsTest&, int txnid, const QString& text)> run;
    // The text stored by the last run.
    std::function<QString(TextPromptsTest&, int txnid)> stored;
};

TEST_F(TextPromptsTest, EachPromptTakesAtMostItsColumn) {
    const Prompt prompts[] = {
        {"Template name", "Template name", 255,
         [](TextPromptsTest& f, int id, const QString& text) {
             f.dialogs().answer_yes();
             f.dialogs().answer(text);
             return make_template(f.core(), id);
         },
         [](TextPromptsTest& f, int) {
             return query_value(f.core(), "select ttname from ttemplate").toString();
         }},
        {"Edit transaction description", "Description", 40,
         [](TextPromptsTest& f, int id, const QString& text) {
             f.dialogs().answer(text);
             return edit_txn_text(f.core(), id, QString(), 'D');
         },
         [](TextPromptsTest& f, int id) { return f.read(id).narrative; }},
        {"Edit transaction reference", "Reference", 20,
         [](TextPromptsTest& f, int id, const QString& text) {
             f.dialogs().answer(text);
             return edit_txn_text(f.core(), id, QString(), 'R');
         },
         [](TextPromptsTest& f, int id) { return f.read(id).ref; }},
        {"Edit database name", "Database name", 255,
         [](TextPromptsTest& f, int, const QString& text) {
             f.dialogs().answer(text);
             return edit_db_name(f.core());
         },
         [](TextPromptsTest& f, int) {
             return query_value(f.core(), "select pmstr from param where pmid = 4").toString();
         }},
    };
    const int id = stored(payment(10000, {2024, 1, 15}));
    for (const Prompt& p : prompts) {
        SCOPED_TRACE(p.title);
        // far too long: the edit box stops at the column's width, and all of that is stored
        remove_templates();
        host.clear();
        EXPECT_TRUE(p.run(*this, id, QString(p.width + 50, QLatin1Char('w'))));
        const auto asked = std::find_if(host.events().begin(), host.events().end(),
                                        [&](const auto& e) { return e.kind == "text"; });
        ASSERT_NE(asked, host.events().end());
        EXPECT_EQ(asked->caption, p.title);
        EXPECT_EQ(asked->max_length, p.width);
        EXPECT_EQ(p.stored(*this, id), QString(p.width, QLatin1Char('w')));
        EXPECT_TRUE(host.messages().isEmpty()) << host.messages().join(" | ").toStdString();

        // as many characters, but one of them takes two bytes: refused, nothing written
        remove_templates();
        const QString before = snapshot();
        const QString stored_before = p.stored(*this, id);
        const QString accented = QString(p.width - 1, QLatin1Char('a')) + QString::fromUtf8("é");
        host.clear();
        EXPECT_FALSE(p.run(*this, id, accented));
        EXPECT_EQ(host.messages(),
                  QStringList{QStringLiteral("%1 too long (%2 bytes) - at most %3 bytes, where an accented letter takes 2")
                                  .arg(QString::fromLatin1(p.what))
                                  .arg(p.width + 1)
                                  .arg(p.width)});
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(p.stored(*this, id), stored_before);

        // the column's bytes exactly, letters beyond ASCII among them
        const QString fits = QString(p.width - 2, QLatin1Char('b')) + QString::fromUtf8("é");
        remove_templates();
        host.clear();
        EXPECT_TRUE(p.run(*this, id, fits));
        EXPECT_EQ(p.stored(*this, id), fits);
    }
}

}  // namespace
}  // namespace posting_testing
