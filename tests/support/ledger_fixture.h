#pragma once
// Each database test works on its own fresh ledger: a copy of a template file made once per
// run, in a folder of its own that also serves as the program folder.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "core/db/core.h"
#include "support/scripted_host.h"

namespace testing_support {

// The local Firebird server's SYSDBA password (MINTOR_FB_PASSWORD, set by scripts/test); empty
// when no server runs. Ledgers opened by the embedded engine need none.
QString fb_password();
// Whether the server-mode tests can run: a server that scripts/test started, and its password.
bool server_available();
// isql-fb's arguments for a ledger opened by the embedded engine: quiet, as SYSDBA, the path.
QStringList isql_args(const QString& path);
// Copies the version-34 (empty, uninitialised) or version-37 template to dest.
void copy_template(int version, const QString& dest);

class LedgerTest : public ::testing::Test {
protected:
    // server: empty for the embedded engine (every test but the server-mode set), else the
    // server the ledger is opened through ("localhost", "127.0.0.1").
    explicit LedgerTest(QString server = QString()) : server_(std::move(server)) {}
    void SetUp() override;
    void TearDown() override;

    // The core over ledger_path (not yet opened), credentials set as from the program ini.
    mintor::Core& core() { return *core_; }
    // Opens core() on ledger_path through open_database; asserts success.
    void open_ledger();
    // Copies the template of the given version to ledger_path (done by SetUp for version 37).
    void use_template(int version);
    // A new core over the same folder (after close): the program started again.
    void restart_core();
    // Runs SQL directly (test set-up and checks).
    void sql(const QString& statement);
    qint64 sql_int(const QString& query);

    QString folder;       // program folder, ends with "/"
    QString ledger_path;  // folder + "data/mintor.fdb"
    ScriptedHost host;

    const QString& server() const { return server_; }

private:
    QString server_;
    QTemporaryDir dir_;
    std::unique_ptr<mintor::Core> core_;
};

}  // namespace testing_support
