#pragma once
// How a bench program reaches its ledger: by Firebird's embedded engine in its own process (the
// default), or through the server named by --server HOST (else MINTOR_FB_SERVER), with the
// user name MINTOR_FB_USER (default SYSDBA) and the password MINTOR_FB_PASSWORD.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <cstdio>

#include "core/db/core.h"

namespace mintor_bench {

// Takes "--server HOST" out of args and sets the core's server and credentials. False (after a
// message naming program) when a server is named without a password or --server without a host.
inline bool bench_login(mintor::Core& core, QStringList& args, const char* program) {
    const auto env = QProcessEnvironment::systemEnvironment();
    QString server = env.value(QStringLiteral("MINTOR_FB_SERVER"));
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] != QLatin1String("--server")) continue;
        if (i + 1 >= args.size()) {
            std::fprintf(stderr, "%s: --server needs a host\n", program);
            return false;
        }
        server = args[i + 1];
        args.remove(i, 2);
        break;
    }
    core.program.fb_server = server.trimmed();
    core.program.fb_username = env.value(QStringLiteral("MINTOR_FB_USER"), QStringLiteral("SYSDBA"));
    core.program.fb_password = env.value(QStringLiteral("MINTOR_FB_PASSWORD"));
    if (!core.program.fb_server.isEmpty() && core.program.fb_password.isEmpty()) {
        std::fprintf(stderr, "%s: set MINTOR_FB_PASSWORD for the server %s\n", program,
                     qUtf8Printable(core.program.fb_server));
        return false;
    }
    return true;
}

}  // namespace mintor_bench
