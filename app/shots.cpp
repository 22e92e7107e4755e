// mintor-shots: the desktop program's start-up on a program folder (its mintor.ini chooses the
// ledger), then windows that the main form does not open yet, each shown on that ledger and
// saved as a PNG. scripts/screenshot runs it under the same virtual display as the program.
//   mintor-shots PROGRAM_FOLDER OUTPUT_FOLDER WINDOW...
// WINDOW is channels:ACCOUNT_ID (the channel list of an external account, saved as
// channels.png), chdets:CHANNEL_NUMBER (the channel details, chdets.png) or
// pstgs:ACCOUNT_ID (the account's postings list in Statement mode, its brought-forward line
// at the top, pstgs.png), accs:TYPE (the account list of a kind as "List Accounts" opens it,
// 1 external, 6 internal, 4 counterparties, saved as accs-TYPE.png) or acsrchr:TYPE:TEXT (the
// name/notes search results for a kind and text, acsrchr.png) or inpacc:TYPE:TEXT (the
// find-account picker after searching a kind for a name's start, inpacc.png).
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "core/store/accounts.h"
#include "forms/accounts/accs.h"
#include "forms/accounts/acsrchr.h"
#include "forms/accounts/chdets.h"
#include "forms/accounts/inpacc.h"
#include "forms/accounts/channels.h"
#include "forms/balances/pstgs.h"
#include "forms/main/mainhooks.h"
#include "forms/main/fcore.h"
#include "forms/main/qthost.h"
#include "forms/main/startup.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"

using namespace mintor;
using namespace mintor::forms;

namespace {

// Shows the window a request names; the window, or null when the request is not understood.
QWidget* show_window(Core& core, const QString& request) {
    const QString kind = request.section(QLatin1Char(':'), 0, 0);
    const int id = request.section(QLatin1Char(':'), 1, 1).toInt();
    if (kind == QLatin1String("channels")) {
        Tacc acc;
        if (!read_acc(core, id, acc)) return nullptr;
        show_channels(core, acc);
        FChannels->ListBox1->setCurrentRow(FChannels->ListBox1->count() - 1);
        return FChannels;
    }
    if (kind == QLatin1String("pstgs")) {
        // as the account lists open it, then "Statement"
        if (!main_hooks().open_postings || !FPstgs) return nullptr;
        main_hooks().open_postings(id);
        FPstgs->Button2->click();
        FPstgs->go_to_row(0);
        return FPstgs->isVisible() ? FPstgs : nullptr;
    }
    if (kind == QLatin1String("accs")) {
        list_accs(core, id);
        TFAccs* w = acc_list_window(core, id);
        return w && w->isVisible() ? w : nullptr;
    }
    if (kind == QLatin1String("acsrchr")) {
        acc_text_search_for(core, id, request.section(QLatin1Char(':'), 2));
        return FAcSrchR && FAcSrchR->isVisible() ? FAcSrchR : nullptr;
    }
    if (kind == QLatin1String("chdets")) {
        view_channel(core, id);
        return FChDets && FChDets->isVisible() ? FChDets : nullptr;
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("mintor"));
    qwel::set_app_title(QStringLiteral("mintor"));
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 3) {
        std::fputs("usage: mintor-shots PROGRAM_FOLDER OUTPUT_FOLDER channels:ACCOUNT_ID|chdets:CHANNEL|pstgs:ACCOUNT_ID|accs:TYPE|acsrchr:TYPE:TEXT|inpacc:TYPE:TEXT...\n", stderr);
        return 2;
    }
    QtDialogHost host;
    Program program;
    if (!program.start(QDir(args[0]).absolutePath() + QLatin1Char('/')) || !app_core()) return 1;
    const QString out = QDir(args[1]).absolutePath() + QLatin1Char('/');
    int rc = 0;
    for (const QString& request : args.mid(2)) {
        if (request.startsWith(QLatin1String("inpacc:"))) {
            // the find-account picker is modal: searched and taken while it runs
            bool saved = false;
            QTimer::singleShot(300, [&] {
                if (!FInpacc) return;
                FInpacc->SearchBtn->click();
                QTimer::singleShot(800, [&] {
                    if (!FInpacc) return;
                    saved = FInpacc->grab().save(out + QStringLiteral("inpacc.png"));
                    FInpacc->reject();
                });
            });
            find_acc(*app_core(), request.section(QLatin1Char(':'), 1, 1).toInt(), request.section(QLatin1Char(':'), 2));
            if (!saved) {
                std::fprintf(stderr, "mintor-shots: cannot show %s\n", qUtf8Printable(request));
                rc = 1;
            }
            continue;
        }
        QWidget* w = show_window(*app_core(), request);
        if (!w) {
            std::fprintf(stderr, "mintor-shots: cannot show %s\n", qUtf8Printable(request));
            rc = 1;
            continue;
        }
        // let the window lay itself out and paint before it is taken
        QTimer wait;
        wait.setSingleShot(true);
        QEventLoop loop;
        QObject::connect(&wait, &QTimer::timeout, &loop, &QEventLoop::quit);
        wait.start(800);
        loop.exec();
        QString name = request.section(QLatin1Char(':'), 0, 0);
        if (name == QLatin1String("accs")) name += QLatin1Char('-') + request.section(QLatin1Char(':'), 1, 1);
        const QString file = out + name + QStringLiteral(".png");
        if (!w->grab().save(file)) {
            std::fprintf(stderr, "mintor-shots: cannot write %s\n", qUtf8Printable(file));
            rc = 1;
        }
        w->close();
    }
    return rc;
}
