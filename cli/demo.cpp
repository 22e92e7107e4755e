// mintor-cli create-demo: a new ledger filled with the demo household's three years up to
// today (or --today), then rebalanced for the rolling year to that day as the program's
// "Rebalance now" does, so that a newcomer can open it and explore at once.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "bench/generator.h"
#include "cli/commands.h"
#include "cli/print.h"
#include "core/balances/period.h"
#include "core/balances/rebalance.h"
#include "core/db/ledgerfile.h"
#include "core/db/program_places.h"
#include "core/db/runstate.h"
#include "core/db/sql.h"
#include "qwellib/inifile.h"
#include "qwellib/text.h"

namespace mintor_cli {

namespace {

const char* kUsage = "usage: mintor-cli create-demo PATH [--today yyyy-mm-dd] [--seed N]";
const QString kDemoName = QStringLiteral("Demo household");


// Another ledger in the folder would share its settings file (mintordb.ini) with the demo.
QString other_ledger_in(const QFileInfo& target) {
    const QDir folder = target.absoluteDir();
    if (!folder.exists()) return QString();
    for (const QFileInfo& f : folder.entryInfoList(QDir::Files))
        if (f.suffix().compare(QLatin1String("fdb"), Qt::CaseInsensitive) == 0 && f.fileName() != target.fileName())
            return f.absoluteFilePath();
    return QString();
}

// Prints the held messages of a failed step.
void show_held(Session& s) {
    if (!s.host) return;
    for (const QString& m : s.host->held()) err(m);
}

}  // namespace

int cmd_create_demo(const Options& o) {
    if (o.args.size() != 1) {
        err(QString::fromLatin1(kUsage));
        return 2;
    }
    qwel::Date today = qwel::today();
    if (o.flag(QStringLiteral("today"))) {
        const QString t = o.value(QStringLiteral("today"));
        if (!qwel::parse_user_date(t, today) || qwel::is_null_date(today)) {
            err(QStringLiteral("--today: not a date (yyyy-mm-dd): ") + t);
            return 2;
        }
        if (qwel::compare_date(today, qwel::today()) > 0) {
            err(QStringLiteral("--today: ") + t + QStringLiteral(" is in the future"));
            return 2;
        }
    }
    mintor_bench::GeneratorOptions gen;
    gen.profile = mintor_bench::Profile::Demo;
    gen.today = qwel::date_to_int(today);
    gen.verbose = false;
    if (o.flag(QStringLiteral("seed"))) {
        bool ok = false;
        gen.seed = o.value(QStringLiteral("seed")).toUInt(&ok);
        if (!ok) {
            err(QStringLiteral("--seed: not a whole number: ") + o.value(QStringLiteral("seed")));
            return 2;
        }
    }

    const QFileInfo target(o.args[0]);
    const QString path = target.absoluteFilePath();
    if (target.exists()) {
        err(qwel::dquote(path) + QStringLiteral(" already exists: create-demo makes a new ledger and never overwrites one"));
        return 1;
    }
    const QString other = other_ledger_in(target);
    if (!other.isEmpty()) {
        err(QStringLiteral("The folder of ") + qwel::dquote(path) + QStringLiteral(" holds another ledger, ") +
            qwel::dquote(other) + QStringLiteral(", whose settings (mintordb.ini) the demo would share: give the demo a "
                                                 "folder of its own"));
        return 1;
    }

    QString error;
    const QString schema = mintor::find_program_places(QCoreApplication::applicationDirPath()).schema_folder;
    if (!mintor::create_ledger_file(schema, path, o.password, error, o.user, o.server)) {
        err(error);
        return 1;
    }
    {
        // the name is taken into the ledger when it is first opened
        qwel::IniFile ini(target.absolutePath() + QStringLiteral("/mintordb.ini"));
        ini.load();
        ini.write_string(QStringLiteral("main"), QStringLiteral("DatabaseName"), kDemoName);
        if (!ini.save()) {
            err(QStringLiteral("cannot write ") + ini.path());
            return 1;
        }
    }

    // Fill it: opened as the program opens it (which initialises the new ledger), generated,
    // closed (which saves its settings).
    Options quiet = o;
    quiet.hold_messages = true;
    Session s = open_session(quiet, path);
    if (!s.core) return s.exit_code;
    const bool filled = mintor_bench::generate_ledger(*s.core, gen);
    if (!filled) show_held(s);
    close_session(s);
    if (!filled) return 1;

    // Rebalance it for the rolling year to its last day.
    s = open_session(quiet, path);
    if (!s.core) return s.exit_code;
    mintor::Core& core = *s.core;
    const mintor::Period year = mintor::rolling_year_to(today);
    mintor::set_period(core, year.from, year.to);
    mintor::set_rebalance_needed(core, true);
    const bool rebalanced = mintor::rebalance(core);
    int rc = 0;
    if (!rebalanced) {
        show_held(s);
        err(QStringLiteral("the demo ledger was made but its rebalance failed"));
        rc = 1;
    } else {
        try {
            auto count = [&](const char* what) {
                return mintor::query_int64(core, QString::fromLatin1(what));
            };
            out(QStringLiteral("created the demo ledger ") + path);
            out(QStringLiteral("%1 transactions, %2 postings, %3 accounts, %4 repeaters, from %5 to %6")
                    .arg(count("select count(*) from txn"))
                    .arg(count("select count(*) from pstg"))
                    .arg(count("select count(*) from account where isgrp = 0"))
                    .arg(count("select count(*) from rptr"))
                    .arg(qwel::format_date_int(int(count("select min(txndate) from txn"))),
                         qwel::format_date(today)));
            out(QStringLiteral("rebalanced for ") + qwel::format_date(year.from) + QStringLiteral(" to ") +
                qwel::format_date(year.to));
        } catch (const mintor::DbError& e) {
            err(e.report());
            rc = 1;
        }
    }
    close_session(s);
    return rc;
}

}  // namespace mintor_cli
