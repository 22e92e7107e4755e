#pragma once
// Why the database server could not be reached or would not let the program in, told in
// words a person can act on: the server not running, the user name and password refused, the
// server unable to reach the ledger file, or its own security database not set up. Used when
// connecting to a ledger fails and when a new ledger cannot be created.

#include <QString>

namespace mintor {

enum class ConnectProblem {
    Other,              // not one of these: the server's own words are all there is
    ServerNotRunning,   // nothing answers on the local server's port
    LoginRefused,       // user name and password not accepted
    NoFileAccess,       // the server (its own user) may not open the ledger file or its folders
    SecurityDatabase,   // the server's security database is missing or not set up
    OpenElsewhere,      // another process (another Mintor, or a server) has the ledger open
    NoEngine,           // the embedded engine is not installed
};

// What the program says when a ledger is open in another process.
QString open_elsewhere_text();

// Sorts the server's error text into one of the problems above.
ConnectProblem classify_connect_error(const QString& server_text);

// One message saying what went wrong and what to do about it, ending with the server's own
// words (for Other, the failure's own report). ledger_path is the ledger that was being
// opened or created; user is the user name the program logged in with.
QString connect_problem_advice(ConnectProblem problem, const QString& ledger_path, const QString& user,
                               const QString& server_text);

}  // namespace mintor
