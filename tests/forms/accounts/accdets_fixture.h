#pragma once
// The account details dialogs over a real ledger (base currency GBP, USD known), made and
// attached to the test's core, with helpers that act on the dialog a call opens.

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "core/db/sql.h"
#include "forms/accounts/acc_details.h"
#include "forms/accounts/cpty.h"
#include "forms/accounts/cptypots.h"
#include "forms/accounts/ctgy.h"
#include "forms/accounts/extacc.h"
#include "forms/accounts/pgrp.h"
#include "forms/common/mydbgridb.h"
#include "forms/main/mainhooks.h"
#include "support/store_test_support.h"
#include "tests/forms/forms_support.h"

namespace accdets_testing {

class AccDetsTest : public store_testing::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        mintor::forms::open_forms_ini(folder + "FORMS.INI");
        core().run.bals_ccy = "GBP";
        ext = new mintor::forms::TFExtAcc;
        ctgy = new mintor::forms::TFCtgy;
        cpty = new mintor::forms::TFCpty;
        grp = new mintor::forms::TFPgrp;
        pots = new mintor::forms::Tfcptypots;
        for (mintor::forms::TFAccDets* d : {static_cast<mintor::forms::TFAccDets*>(ext),
                                            static_cast<mintor::forms::TFAccDets*>(ctgy),
                                            static_cast<mintor::forms::TFAccDets*>(cpty),
                                            static_cast<mintor::forms::TFAccDets*>(grp)})
            d->attach_core(&core());
        pots->attach_core(&core());
    }
    void TearDown() override {
        mintor::forms::main_hooks().pick_account_at = nullptr;
        mintor::forms::main_hooks().open_postings = nullptr;
        delete pots;
        delete grp;
        delete cpty;
        delete ctgy;
        delete ext;
        mintor::forms::close_forms_ini();
        StoreTest::TearDown();
    }

    // Runs act on the dialog the call opens; a dialog act leaves open is cancelled afterwards
    // (and the test fails).
    template <class D>
    static void on_dialog(std::function<void(D*)> act) {
        forms_testing::on_next_modal([act](QWidget* w) {
            auto* d = qobject_cast<D*>(w);
            EXPECT_NE(d, nullptr) << w->objectName().toStdString();
            if (d) act(d);
            if (w->isVisible()) {
                ADD_FAILURE() << "the dialog stayed open";
                static_cast<QDialog*>(w)->done(QDialog::Rejected);
            }
        });
    }
    // new_acc with act on its dialog; the result.
    template <class D>
    int make(int type, const QString& name, std::function<void(D*)> act) {
        on_dialog<D>(act);
        return mintor::forms::new_acc(core(), type, name);
    }
    // acc_details with act on its dialog; the result.
    template <class D>
    bool details(int id, std::function<void(D*)> act) {
        on_dialog<D>(act);
        return mintor::forms::acc_details(core(), id);
    }
    static void select_group(QComboBox* combo, int grpid) {
        const int at = combo->findData(grpid);
        ASSERT_GE(at, 0) << grpid;
        combo->setCurrentIndex(at);
    }
    QString text_of(const QString& query) { return mintor::query_value(core(), query).toString(); }
    int group(int kind, const QString& name, int opendate = 20000101, int parent = 0) {
        const int id = add_acc(kind, name, kind == 9 ? "   " : "GBP");
        sql(QStringLiteral("update account set opendate = %1, grpid = %2 where id = %3").arg(opendate).arg(parent).arg(id));
        return id;
    }

    mintor::forms::TFExtAcc* ext = nullptr;
    mintor::forms::TFCtgy* ctgy = nullptr;
    mintor::forms::TFCpty* cpty = nullptr;
    mintor::forms::TFPgrp* grp = nullptr;
    mintor::forms::Tfcptypots* pots = nullptr;
};

}  // namespace accdets_testing
