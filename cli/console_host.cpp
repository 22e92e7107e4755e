/*
 * ConsoleHost answers the dialog host's calls on a terminal. Messages go to standard error, or
 * into held_ while holding is on. Each question is answered yes at once when yes_ is set, declined
 * when standard input is not a terminal, and otherwise asked on standard error and answered from a
 * line read on standard input. stop_application only records that a stop was asked for and with
 * which exit code, for the caller to read through stopped() and exit_code().
 */
#include "cli/console_host.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace mintor_cli {

namespace {
// "\r\n" is replaced first so that a Windows line end becomes one newline, not two; a lone "\r"
// then also becomes "\n".
QString one_line(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}
// Decides whether questions are asked at all: only when standard input is a terminal, not a pipe
// or file.
bool interactive() { return isatty(STDIN_FILENO) != 0; }
}  // namespace

void ConsoleHost::message(const QString&, const QString& text) {
    // While held, the text is kept in held_ instead of printed, for a caller that shows it only on
    // failure.
    if (hold_) {
        held_ << one_line(text);
        return;
    }
    std::fprintf(stderr, "%s\n", qUtf8Printable(one_line(text)));
}

// The prompt goes to standard error and is flushed so it is visible before getline blocks. ok is
// false at end of input; the answer is trimmed.
QString ConsoleHost::read_line(const QString& prompt, bool* ok) {
    std::fprintf(stderr, "%s ", qUtf8Printable(one_line(prompt)));
    std::fflush(stderr);
    std::string line;
    *ok = static_cast<bool>(std::getline(std::cin, line));
    return QString::fromStdString(line).trimmed();
}

// Echo is turned off only when tcgetattr succeeds, i.e. standard input is a terminal. The old
// settings are restored afterwards, and a newline is printed because the user's Enter was not
// echoed. The line is returned untrimmed.
QString ConsoleHost::read_hidden_line(const QString& prompt, bool* ok) {
    std::fprintf(stderr, "%s: ", qUtf8Printable(one_line(prompt)));
    std::fflush(stderr);
    termios old {};
    const bool tty = tcgetattr(STDIN_FILENO, &old) == 0;
    if (tty) {
        termios quiet = old;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    *ok = static_cast<bool>(std::getline(std::cin, line));
    if (tty) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &old);
        std::fprintf(stderr, "\n");
    }
    return QString::fromStdString(line);
}

// Returns 'Y' under --yes, 'C' without a terminal, ' ' at end of input, and otherwise 'Y' or 'N'
// by the answer's first letter; an empty or other answer gives 'C'.
char ConsoleHost::ask_ync(const QString& caption, const QString& text) {
    if (yes_) {
        message(caption, text + QStringLiteral(" [yes]"));
        return 'Y';
    }
    if (!interactive()) {
        message(caption, text + QStringLiteral(" [cancelled: use --yes]"));
        return 'C';
    }
    bool ok = false;
    QString a = read_line(text + QStringLiteral(" [y/n/c]"), &ok).toLower();
    if (!ok) return ' ';
    return a.startsWith(QLatin1Char('y')) ? 'Y' : a.startsWith(QLatin1Char('n')) ? 'N' : 'C';
}

// End of input or any answer not starting with y counts as no.
bool ConsoleHost::ask_yes(const QString& caption, const QString& text) {
    if (yes_) {
        message(caption, text + QStringLiteral(" [yes]"));
        return true;
    }
    if (!interactive()) {
        message(caption, text + QStringLiteral(" [no: use --yes]"));
        return false;
    }
    bool ok = false;
    QString a = read_line(text + QStringLiteral(" [y/n]"), &ok).toLower();
    return ok && a.startsWith(QLatin1Char('y'));
}

// Returns 1 or 2 only when that number is typed; no terminal, end of input, or anything else
// (toInt gives 0 for "abc") returns 0, the cancel.
int ConsoleHost::ask_choice(const QString& prompt, const QString& first, const QString& second) {
    if (!interactive()) return 0;
    bool ok = false;
    QString a = read_line(prompt + QStringLiteral(" [1 ") + first + QStringLiteral(" / 2 ") + second +
                              QStringLiteral(" / 0 Cancel]"),
                          &ok);
    if (!ok) return 0;
    int n = a.toInt();
    return n == 1 || n == 2 ? n : 0;
}

// A password is read hidden, with only the title as prompt, and an empty line sets an empty value.
// For text, the current value is shown in brackets and an empty answer keeps it.
bool ConsoleHost::ask_text(const QString& title, const QString& prompt, QString& value, int,
                           qwel::InputKind kind) {
    if (!interactive()) return false;
    bool ok = false;
    if (kind == qwel::InputKind::Password) {
        value = read_hidden_line(title, &ok);
        return ok;
    }
    QString shown = prompt.isEmpty() ? title : title + QStringLiteral(": ") + prompt;
    QString a = read_line(shown + QStringLiteral(" [") + value + QStringLiteral("]"), &ok);
    if (!ok) return false;
    if (!a.isEmpty()) value = a;
    return true;
}

// An empty answer keeps the shown date and returns true; otherwise the result is whether
// parse_user_date_msg accepted the text.
bool ConsoleHost::ask_date(const QString& caption, qwel::Date& date) {
    if (!interactive()) return false;
    bool ok = false;
    QString a = read_line(caption + QStringLiteral(" (yyyy-mm-dd) [") + qwel::format_date(date) + QStringLiteral("]"), &ok);
    if (!ok) return false;
    if (a.isEmpty()) return true;
    return qwel::parse_user_date_msg(a, date);
}

// folder is changed only when ask_text succeeds, so a declined question leaves it as it was.
bool ConsoleHost::pick_folder(const QString& title, QString& folder) {
    QString v = folder;
    if (!ask_text(title, QString(), v, 0, qwel::InputKind::Text)) return false;
    folder = v;
    return true;
}

// Only the first stop's code is kept, and a stop with code 0 is stored as 1, so any stop leaves a
// nonzero exit code.
void ConsoleHost::stop_application(qwel::StopKind, int exit_code) {
    stopped_ = true;
    if (exit_code_ == 0) exit_code_ = exit_code == 0 ? 1 : exit_code;
}

}  // namespace mintor_cli
