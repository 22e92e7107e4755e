/*
 * Turns the text of a failed database connection into one of the ConnectProblem kinds and then
 * into a message saying what to do. classify_connect_error tests the text for known phrases,
 * ignoring case, in a fixed order where the first match wins, and returns Other when none matches.
 * connect_problem_advice builds a heading and, for all kinds but Other, instructions, then appends
 * the error text under a prefix that says where it came from.
 */
#include "core/db/connect_problem.h"

#include <QFileInfo>

namespace mintor {

namespace {

// Case-insensitive substring test; the phrases are plain Latin-1 literals.
bool has(const QString& text, const char* words) {
    return text.contains(QLatin1String(words), Qt::CaseInsensitive);
}

}  // namespace

// Shared so the advice heading and other callers use the same words.
QString open_elsewhere_text() { return QStringLiteral("The ledger is open in another Mintor"); }

// Order decides overlaps: a text holding "lock", "I/O error", "operation for file" and "Permission
// denied" is OpenElsewhere, because that test runs before NoFileAccess.
ConnectProblem classify_connect_error(const QString& t) {
    // the embedded engine finds the file locked by another engine: another Mintor process, or a
    // database server that has it open
    if (has(t, "already opened with engine instance") || has(t, "incompatible with current") ||
        (has(t, "lock") && has(t, "I/O error") && has(t, "operation for file")))
        return ConnectProblem::OpenElsewhere;
    // no engine provider took the file: the embedded engine's plugin is missing
    if (has(t, "unavailable database") || has(t, "Error loading plugin Engine12"))
        return ConnectProblem::NoEngine;
    // Phrases of a refused or failed network connection to the server.
    if (has(t, "Unable to complete network request") || has(t, "Failed to establish a connection") ||
        has(t, "Connection refused"))
        return ConnectProblem::ServerNotRunning;
    if (has(t, "user name and password are not defined")) return ConnectProblem::LoginRefused;
    if (has(t, "Install incomplete") || has(t, "security database") || has(t, "password database"))
        return ConnectProblem::SecurityDatabase;
    // "Permission denied" alone is not enough; it must come with an I/O or open-file failure.
    if (has(t, "Permission denied") && (has(t, "I/O error") || has(t, "open file")))
        return ConnectProblem::NoFileAccess;
    return ConnectProblem::Other;
}

QString connect_problem_advice(ConnectProblem problem, const QString& ledger_path, const QString& user,
                               const QString& server_text) {
    const QString nl = QStringLiteral("\n");
    QString head, todo;
    switch (problem) {
    case ConnectProblem::ServerNotRunning:
        head = QStringLiteral("Mintor cannot reach the Firebird database server on this computer: it is not running.");
        todo = QStringLiteral("Start it, and let it start with the computer, with:") + nl +
               QStringLiteral("    sudo systemctl enable --now firebird3.0") + nl +
               QStringLiteral("then start Mintor again. (The server comes with the Debian package "
                              "firebird3.0-server.)");
        break;
    case ConnectProblem::LoginRefused:
        head = QStringLiteral("The Firebird database server refused the user name ") + user +
               QStringLiteral(" and the password Mintor gave it.");
        todo = QStringLiteral("Mintor logs in as the server's administrator SYSDBA. Debian keeps that "
                              "password in /etc/firebird/3.0/SYSDBA.password; show it with:") + nl +
               QStringLiteral("    sudo cat /etc/firebird/3.0/SYSDBA.password") + nl +
               QStringLiteral("Mintor asks for the user name and password when its mintor.ini holds none "
                              "(keys FBUSERNAME and FBPASSWORD); remove a wrong FBPASSWORD line from "
                              "mintor.ini and start Mintor again to be asked.");
        break;
    case ConnectProblem::NoFileAccess: {
        // The absolute folder holding the ledger, named as the one the server must be able to
        // reach.
        const QString folder = QFileInfo(ledger_path).absolutePath();
        head = QStringLiteral("The Firebird database server may not open the ledger ") + ledger_path +
               QStringLiteral(".");
        todo = QStringLiteral("The server runs as the user firebird, so it must be able to pass through "
                              "every folder above the ledger and to read and write the file. "
                              "For a ledger in your home folder, let it through with:") + nl +
               QStringLiteral("    setfacl -m u:firebird:x ~ ~/.local ~/.local/share") + nl +
               QStringLiteral("(Debian package acl), or make the ledger's folder ") + folder +
               QStringLiteral(" reachable in another way, then start Mintor again.");
        break;
    }
    case ConnectProblem::SecurityDatabase:
        head = QStringLiteral("The Firebird database server's own security database is not set up.");
        todo = QStringLiteral("Set the server up again, which also sets the SYSDBA password, with:") + nl +
               QStringLiteral("    sudo dpkg-reconfigure firebird3.0-server") + nl +
               QStringLiteral("then start Mintor again.");
        break;
    case ConnectProblem::OpenElsewhere:
        head = open_elsewhere_text() + QStringLiteral(": ") + ledger_path + QStringLiteral(".");
        todo = QStringLiteral("Only one program at a time may open a ledger. Close the other Mintor "
                              "(or mintor-cli, or the database server that has it open) and try again; "
                              "nothing of the ledger is lost.");
        break;
    case ConnectProblem::NoEngine:
        head = QStringLiteral("Mintor cannot open the ledger ") + ledger_path +
               QStringLiteral(": Firebird's embedded engine is not installed.");
        todo = QStringLiteral("Install it with:") + nl + QStringLiteral("    sudo apt install firebird3.0-server-core") + nl +
               QStringLiteral("then start Mintor again.");
        break;
    case ConnectProblem::Other:
        head = QStringLiteral("Mintor could not work with the ledger ") + ledger_path + QStringLiteral(".");
        break;
    }
    QString text = head;
    if (!todo.isEmpty()) text += nl + nl + todo;
    // the words of the server (or, for a failure of another kind, whatever reported it)
    const bool engine = problem == ConnectProblem::OpenElsewhere || problem == ConnectProblem::NoEngine;
    text += nl + nl +
            (problem == ConnectProblem::Other ? QStringLiteral("Details: ")
             : engine                         ? QStringLiteral("Firebird said: ")
                                              : QStringLiteral("The server said: ")) +
            server_text.trimmed();
    return text;
}

}  // namespace mintor
