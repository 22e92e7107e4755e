#include "forms/main/startup.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

#include "core/db/config.h"
#include "core/db/connection.h"
#include "core/db/first_start.h"
#include "forms/accounts/accs.h"
#include "forms/accounts/acsrchr.h"
#include "forms/accounts/chdets.h"
#include "forms/accounts/inpacc.h"
#include "forms/accounts/channels.h"
#include "forms/accounts/cpty.h"
#include "forms/accounts/cptypots.h"
#include "forms/accounts/ctgy.h"
#include "forms/accounts/extacc.h"
#include "forms/accounts/pgrp.h"
#include "forms/tools/about.h"
#include "forms/tools/cal.h"
#include "forms/tools/choice.h"
#include "forms/tools/clpbd2.h"
#include "forms/common/placement.h"
#include "forms/main/ctrl.h"
#include "forms/main/fcore.h"
#include "forms/tools/flash.h"
#include "forms/tools/inpstr.h"
#include "forms/main/lock.h"
#include "forms/tools/notepad.h"
#include "forms/tools/pdets.h"
#include "forms/tools/ptg.h"
#include "forms/main/qthost.h"
#include "forms/balances/pstgs.h"
#include "forms/balances/rebal.h"
// balances view and reconciliation
#include "forms/balances/bals.h"
#include "forms/balances/recbal.h"
#include "forms/currencies/accvals.h"
#include "forms/currencies/ccies.h"
#include "forms/currencies/ccydets.h"
#include "forms/currencies/fxgainloss.h"
#include "forms/currencies/ratedets.h"
#include "forms/currencies/rates.h"
#include "forms/reports/anlsys.h"
#include "forms/reports/monthly.h"
#include "forms/upkeep/repair.h"
#include "forms/reports/search.h"
#include "forms/reports/searchr.h"
#include "forms/tools/selfldr2.h"
// statement import
#include "forms/import/stmtimport.h"
// repeaters and reminders
#include "forms/repeaters/remdrs.h"
#include "forms/repeaters/rmdets.h"
#include "forms/repeaters/rptrs.h"
// the transaction input form
#include "forms/posting/txnip3.h"
// transaction details, templates, input days and diary
#include "forms/posting/diary.h"
#include "forms/posting/dptxn.h"
#include "forms/posting/ttemplates.h"
#include "forms/posting/txninpdays.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor::forms {

const std::vector<FormEntry>& first_forms() {
    static const std::vector<FormEntry> list = {
        {"TFAbout1", [] { return new TFAbout1; }},
        {"TFChDets", [] { return new TFChDets; }},
        {"TFChannels", [] { return new TFChannels; }},
        {"TFCtgy", [] { return new TFCtgy; }},
        {"TFFlash", [] { return new TFFlash; }},
        {"TFinpstr", [] { return new TFinpstr; }},
        {"TFnotepad", [] { return new TFnotepad; }},
        {"TFselfldr2", [] { return new TFselfldr2; }},
        {"TFCal", [] { return new TFCal; }},
        {"TFchoice", [] { return new TFchoice; }},
        {"TFClpBd2", [] { return new TFClpBd2; }},
        {"TFPtg", [] { return new TFPtg; }},
        {"TFpdets", [] { return new TFpdets; }},
        {"TFRates", [] { return new TFRates; }},
        {"TFratedets", [] { return new TFratedets; }},
        {"TFAccVals", [] { return new TFAccVals; }},
        {"TFfxgainloss", [] { return new TFfxgainloss; }},
    };
    return list;
}

const std::vector<FormEntry>& after_open_forms() {
    static const std::vector<FormEntry> list = {
        {"TFAcSrchR", [] { return new TFAcSrchR; }},
        // the three account lists: external accounts, internal accounts, counterparties
        {"TFAccs", [] { return new TFAccs(1, 1); }},
        {"TFAccs", [] { return new TFAccs(2, 6); }},
        {"TFAccs", [] { return new TFAccs(3, 4); }},
        {"TFRebal", [] { return new TFRebal; }},
        {"Tfcptypots", [] { return new Tfcptypots; }},
        {"TFExtAcc", [] { return new TFExtAcc; }},
        {"TFCpty", [] { return new TFCpty; }},
        {"TFPgrp", [] { return new TFPgrp; }},
        {"TFPstgs", [] { return new TFPstgs; }},
        {"TFccies", [] { return new TFccies; }},
        {"TFccydets", [] { return new TFccydets; }},
        {"TFanlsys", [] { return new TFanlsys; }},
        {"TFMonthly", [] { return new TFMonthly; }},
        {"TFRpr", [] { return new TFRpr; }},
        {"TFSearch", [] { return new TFSearch; }},
        {"TFSearchR", [] { return new TFSearchR; }},
        {"TFinpacc", [] { return new TFinpacc; }},
        // balances view and reconciliation
        {"TFBals", [] { return new TFBals; }},
        {"Tfrecbal", [] { return new Tfrecbal; }},
        // statement import
        {"TFStmtImport", [] { return new TFStmtImport; }},
        // repeaters and reminders
        {"TFRptrs", [] { return new TFRptrs; }},
        {"TFRemdrs", [] { return new TFRemdrs; }},
        {"TFRmDets", [] { return new TFRmDets; }},
        // the transaction input form
        {"TFtxnip3", [] { return new TFtxnip3; }},
        // transaction details, templates, input days and diary
        {"Tfdptxn", [] { return new Tfdptxn; }},
        {"TFttemplates", [] { return new TFttemplates; }},
        {"TfTxnInpDays", [] { return new TfTxnInpDays; }},
        {"TFDiary", [] { return new TFDiary; }},
    };
    return list;
}

Program::Program() = default;

Program::~Program() {
    // the forms go in reverse order of creation, the core just before the main form
    for (auto it = forms_.rbegin(); it != forms_.rend(); ++it) delete *it;
    forms_.clear();
    delete core_;
    delete ctrl_;
    if (locked_) release_instance_lock();
    if (!saved_folder_.isEmpty()) qwel::set_program_folder(saved_folder_);
}

bool Program::start(const QString& program_folder, const QString& ledger) {
    // every file of the program folder (ini files, notepad, lock) is looked for here
    saved_folder_ = qwel::program_folder();
    qwel::set_program_folder(program_folder);
    if (instance_already_running(program_folder, qwel::app_title())) return false;
    locked_ = true;
    // windows open over the window they come from, never at the top-left
    install_window_placement(qobject_cast<QApplication*>(QCoreApplication::instance()));
    ctrl_ = new TFCtrl(program_folder);
    for (const FormEntry& e : first_forms()) forms_.push_back(e.create());
    QApplication::processEvents();

    core_ = new TFCore(program_folder, /*read_ini=*/false);
    // the installed program's first start: a new default ledger in the user's folder
    if (places_.installed && ledger.isEmpty() && first_start_needed(core_->core) &&
        !create_default_ledger(core_->core, places_.schema_folder))
        return false;
    read_program_ini(core_->core, ledger);
    ctrl_->attach_core(&core_->core);
    QObject::connect(ctrl_, &TFCtrl::database_changed, ctrl_, [this](bool ok) {
        if (ok) create_after_open();
    });
    if (open_at_start(core_->core)) {
        create_after_open();
        QApplication::processEvents();
        ctrl_->Timer1->start();
    }
    return !core_->core.terminating;
}

void Program::create_after_open() {
    // made once, after the first ledger that opens
    if (late_created_) return;
    late_created_ = true;
    for (const FormEntry& e : after_open_forms()) forms_.push_back(e.create());
}

int run_program(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("mintor"));
    qwel::set_app_title(QStringLiteral("mintor"));
    // what is left once Qt has taken its own options: at most the ledger to open
    const QStringList args = app.arguments().mid(1);
    if (args.size() > 1 || (args.size() == 1 && args[0].startsWith(QLatin1Char('-')))) {
        std::fputs("usage: mintor [LEDGER]\n", stderr);
        return 2;
    }
    QtDialogHost host;
    // run from the build folder, everything stays beside the program; installed, the user's
    // files go to a folder of their own
    const ProgramPlaces places = find_program_places(QCoreApplication::applicationDirPath());
    QString folder_error;
    if (places.installed && !make_user_folder(places, folder_error)) {
        qwel::show_msg(folder_error);
        return 1;
    }
    int rc = 1;
    {
        Program program;
        program.use_places(places);
        if (program.start(places.program_folder, args.value(0)) && !host.stop_requested()) {
            program.main_form()->show();
            rc = app.exec();
        }
        if (host.stop_requested()) rc = host.exit_code();
    }
    return rc;
}

}  // namespace mintor::forms
