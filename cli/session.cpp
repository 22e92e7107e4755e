/*
 * Parses a command's arguments into Options and opens or closes one ledger through the core for a
 * mintor-cli command. parse_options splits positional arguments from --name options and keeps the
 * options as flat name/value pairs, which value and flag scan. open_session installs a ConsoleHost
 * as the dialog host, settles the Firebird server, user and password from options, environment and
 * mintor.ini, checks the file, and calls open_database. A Session with a null core means the
 * command must stop and return exit_code; otherwise the command must call close_session, which
 * closes the database and removes the dialog host.
 */
#include "cli/session.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcessEnvironment>

#include "core/db/connection.h"
#include "core/db/engine.h"
#include "qwellib/inifile.h"
#include "qwellib/text.h"

#include <cstdio>
#include <unistd.h>

namespace mintor_cli {

// Names sit at even indices of named, each followed by its value; the first match wins. A name
// given with no value returns an empty string, the same as an absent one, so flag is needed to
// tell them apart.
QString Options::value(const QString& name) const {
    // The i + 1 bound keeps a lone trailing name from reading past the end.
    for (int i = 0; i + 1 < named.size(); i += 2)
        if (named[i] == name) return named[i + 1];
    return QString();
}

// True for any occurrence, even with an empty value, e.g. "--tab" is stored as ("tab", "").
bool Options::flag(const QString& name) const {
    for (int i = 0; i < named.size(); i += 2)
        if (named[i] == name) return true;
    return false;
}

// On a missing value this sets error and returns the Options filled so far, without yes, user,
// password or server; the caller must check error before using it.
Options parse_options(const QStringList& argv, QString& error) {
    // Only these names take the next argument as their value when no "=" is given; any other name
    // is a flag with an empty value, so "--tab x" gives ("tab", "") and x as a positional
    // argument.
    static const QStringList with_value = {QStringLiteral("user"), QStringLiteral("password"), QStringLiteral("server"),
                                           QStringLiteral("from"),
                                           QStringLiteral("to"), QStringLiteral("type"), QStringLiteral("when"),
                                           QStringLiteral("rows"), QStringLiteral("today"), QStringLiteral("seed"),
                                           QStringLiteral("date"), QStringLiteral("mode"),
                                           // search
                                           QStringLiteral("amount"), QStringLiteral("id"), QStringLiteral("text"),
                                           QStringLiteral("journal"), QStringLiteral("instances"),
                                           QStringLiteral("cpty-ctgy"), QStringLiteral("batch"), QStringLiteral("id-range"),
                                           QStringLiteral("straddles"), QStringLiteral("input-date"),
                                           QStringLiteral("position"),
                                           // accounts

                                           QStringLiteral("filter"), QStringLiteral("seek"), QStringLiteral("ccy"),
                                           QStringLiteral("find"), QStringLiteral("search"),
                                           // import
                                           QStringLiteral("format"), QStringLiteral("dates"),
                                           QStringLiteral("csv-mapping"), QStringLiteral("closing"),
                                           QStringLiteral("closing-date"), QStringLiteral("statement"),
                                           QStringLiteral("category"),
                                           // home
                                           QStringLiteral("times")};
    Options o;
    for (int i = 0; i < argv.size(); ++i) {
        const QString& a = argv[i];
        // Anything not starting with "--", including "-x", counts as positional.
        if (!a.startsWith(QLatin1String("--"))) {
            o.args << a;
            continue;
        }
        QString name = a.mid(2), val;
        // Split at the first '=': "--when=all" gives ("when", "all") and "--rows=" gives an empty
        // value; this form works for any name, listed or not.
        int eq = name.indexOf(QLatin1Char('='));
        if (eq >= 0) {
            val = name.mid(eq + 1);
            name = name.left(eq);
        } else if (with_value.contains(name)) {
            if (i + 1 >= argv.size()) {
                error = QStringLiteral("--") + name + QStringLiteral(" needs a value");
                return o;
            }
            val = argv[++i];
        }
        o.named << name << val;
    }
    o.yes = o.flag(QStringLiteral("yes"));
    o.user = o.value(QStringLiteral("user"));
    o.password = o.value(QStringLiteral("password"));
    o.server = o.value(QStringLiteral("server"));
    // The environment fallback is applied here; open_session applies it again together with the
    // ini.
    if (o.server.isEmpty()) o.server = QProcessEnvironment::systemEnvironment().value(QStringLiteral("MINTOR_FB_SERVER"));
    return o;
}

Session open_session(const Options& opts, const QString& path) {
    Session s;
    s.host = std::make_unique<ConsoleHost>(opts.yes);
    s.host->hold_messages(opts.hold_messages);
    // The host is installed before the core is made, so every dialog the core raises from here on
    // goes to the console host.
    qwel::install_dialog_host(s.host.get());
    s.core = std::make_unique<mintor::Core>();
    mintor::Core& core = *s.core;

    // The server and its credentials: options, then the environment, then the program ini;
    // else the core asks. No server: the embedded engine, which needs none.
    auto env = QProcessEnvironment::systemEnvironment();
    qwel::IniFile ini(core.program_folder + QStringLiteral("mintor.ini"));
    ini.load();
    // The first non-empty of the option, the environment variable and the ini key in section
    // "main".
    auto pick = [&](const QString& opt, const char* var, const char* key) {
        if (!opt.isEmpty()) return opt;
        QString v = env.value(QString::fromLatin1(var));
        if (!v.isEmpty()) return v;
        return ini.read_string(QStringLiteral("main"), QString::fromLatin1(key), QString());
    };
    core.program.fb_server = pick(opts.server, "MINTOR_FB_SERVER", "FBSERVER").trimmed();
    core.program.fb_username = pick(opts.user, "MINTOR_FB_USER", "FBUSERNAME");
    // An empty user name from all three sources becomes SYSDBA.
    if (core.program.fb_username.isEmpty()) core.program.fb_username = QStringLiteral("SYSDBA");
    core.program.fb_password = pick(opts.password, "MINTOR_FB_PASSWORD", "FBPASSWORD");

    // With a server but no password and stdin not a terminal, nobody could answer a prompt, so
    // this fails with 2 instead of letting the core ask.
    if (!core.program.fb_server.isEmpty() && core.program.fb_password.isEmpty() && !isatty(STDIN_FILENO)) {
        std::fprintf(stderr, "no Firebird password: use --password, MINTOR_FB_PASSWORD or FBPASSWORD in %s\n",
                     qUtf8Printable(ini.path()));
        s.exit_code = 2;
        s.core.reset();
        return s;
    }
    QFileInfo fi(path);
    // The local existence check is skipped for a remote server, where the path need not exist on
    // this machine.
    if (!mintor::server_is_remote(core.program.fb_server) && !fi.exists()) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(qwel::dquote(fi.absoluteFilePath()) + QStringLiteral(" not found")));
        s.exit_code = 2;
        s.core.reset();
        return s;
    }
    // Made absolute, so a relative path is resolved against the current directory.
    core.database_path = fi.absoluteFilePath();
    if (!mintor::open_database(core)) {
        // The host's exit code when it set a non-zero one, else 1.
        s.exit_code = s.host->exit_code() ? s.host->exit_code() : 1;
        // A database left half open by the failed open is closed before the core is dropped.
        if (mintor::database_open(core)) mintor::close_database(core);
        s.core.reset();
        return s;
    }
    // Opened, but the host reports it stopped: the database is closed and the core dropped, with
    // the host's exit code.
    if (s.host->stopped()) {
        s.exit_code = s.host->exit_code();
        mintor::close_database(core);
        s.core.reset();
    }
    return s;
}

// With a null core, only the dialog host is removed.
void close_session(Session& s) {
    if (s.core) {
        mintor::close_database(*s.core);
        s.core.reset();
    }
    qwel::install_dialog_host(nullptr);
}

}  // namespace mintor_cli
