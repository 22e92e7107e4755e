// mintor-cli archive: the archive of the transactions before --from, then the repair that
// follows an archive (its log on standard output).
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

#include "cli/commands.h"
#include "core/balances/rebalance.h"
#include "core/db/runstate.h"
#include "core/upkeep/archive.h"
#include "core/upkeep/healthcheck.h"

namespace mintor_cli {

int cmd_archive(const Options& o) {
    qwel::Date from;
    if (o.args.size() != 1 || !o.flag(QStringLiteral("from")) || !o.yes) {
        std::fputs("usage: mintor-cli archive PATH --from yyyy-mm-dd --yes\n", stderr);
        return 2;
    }
    if (!qwel::parse_user_date(o.value(QStringLiteral("from")), from)) {
        std::fprintf(stderr, "--from: not a date (yyyy-mm-dd): %s\n", qUtf8Printable(o.value(QStringLiteral("from"))));
        return 2;
    }
    Session s = open_session(o, o.args[0]);
    if (!s.core) return 2;
    mintor::Core& core = *s.core;
    // the period starts on --from; its figures must be current for the archive
    qwel::Date to = core.run.to;
    if (qwel::date_to_int(to) < qwel::date_to_int(from)) to = qwel::today();
    if (!(from == core.run.from && to == core.run.to)) {
        mintor::set_period(core, from, to);
        mintor::set_rebalance_needed(core, true);
    }
    int rc = 0;
    if (core.run.rebal_needed && !mintor::rebalance(core)) {
        rc = 2;
    } else {
        mintor::ArchiveOptions options;
        // the desktop program is what the archive keeps beside its ledger, when it is here
        const QString desktop = QCoreApplication::applicationDirPath() + QStringLiteral("/mintor");
        options.executable = QFileInfo::exists(desktop) ? desktop : QCoreApplication::applicationFilePath();
        if (!mintor::archive(core, options)) {
            rc = 2;
        } else {
            mintor::HealthRun run;
            run.confirmed = true;
            run.log.on_line = [](const QString& line) {
                std::printf("%s\n", qUtf8Printable(line));
                return true;
            };
            const mintor::HealthResult r = mintor::repair_db(core, run);
            rc = r == mintor::HealthResult::Clean || r == mintor::HealthResult::Findings ? 0 : 2;
        }
    }
    std::fflush(stdout);
    close_session(s);
    return rc;
}

}  // namespace mintor_cli
