// mintor-cli check: the healthcheck from the command line, its log on standard output.
#include <cstdio>

#include "cli/commands.h"
#include "core/upkeep/healthcheck.h"

namespace mintor_cli {

int cmd_check(const Options& o) {
    if (o.args.size() != 1) {
        std::fputs("usage: mintor-cli check PATH [--repair] [--times]\n", stderr);
        return 2;
    }
    Session s = open_session(o, o.args[0]);
    if (!s.core) return 2;
    mintor::HealthRun run;
    run.full_scan = true;
    run.log.on_line = [](const QString& line) {
        std::printf("%s\n", qUtf8Printable(line));
        return true;
    };
    mintor::HealthResult r;
    if (o.flag(QStringLiteral("repair"))) {
        run.confirmed = true;  // --repair is the answer to "OK to Repair now?"
        r = mintor::repair_db(*s.core, run);
    } else {
        r = mintor::healthcheck(*s.core, run);
    }
    std::fflush(stdout);
    if (o.flag(QStringLiteral("times")))
        for (const auto& [name, ms] : run.timings) std::fprintf(stderr, "%-10s %8.2f s\n", qUtf8Printable(name), ms / 1000.0);
    close_session(s);
    switch (r) {
    case mintor::HealthResult::Clean: return 0;
    case mintor::HealthResult::Findings: return 1;
    default: return 2;
    }
}

}  // namespace mintor_cli
