#include "forms/reports/anlsys.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "forms/common/mydbgridb.h"
#include "forms/main/fcore.h"
#include "forms/main/mainhooks.h"
#include "forms/common/placement.h"
#include "forms/reports/monthly.h"
#include "forms/tools/cal.h"
#include "qwellib/dialogs.h"

namespace mintor::forms {

using namespace qwel;

TFanlsys* Fanlsys = nullptr;

TFanlsys::TFanlsys(QWidget* parent) : QDialog(parent) {
    Fanlsys = this;
    setObjectName(QStringLiteral("Fanlsys"));
    setWindowTitle(QStringLiteral("Internal accounts - Movement analysis"));

    Label1 = new QLabel(QStringLiteral("Earliest on database "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    Edit1->setFocusPolicy(Qt::NoFocus);
    Label2 = new QLabel(QStringLiteral("Analysis end-date "), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Label2->setBuddy(Edit2);
    for (QLineEdit* e : {Edit1, Edit2}) e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + 24);
    PickDateBtn = new QPushButton(QStringLiteral("..."), this);
    PickDateBtn->setObjectName(QStringLiteral("PickDateBtn"));
    PickDateBtn->setToolTip(QStringLiteral("Calendar"));
    PickDateBtn->setAutoDefault(false);
    PickDateBtn->setMaximumWidth(PickDateBtn->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(Edit2, 1, 1);
    grid->addWidget(PickDateBtn, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addSpacing(6);
    top->addLayout(buttons);
    setTabOrder(Edit2, PickDateBtn);
    setTabOrder(PickDateBtn, OKBtn);
    setTabOrder(OKBtn, CancelBtn);

    connect(OKBtn, &QPushButton::clicked, this, &TFanlsys::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(PickDateBtn, &QPushButton::clicked, this, &TFanlsys::PickDateBtnClick);

    main_hooks().analysis = [] {
        if (Fanlsys) show_near_pointer(Fanlsys);
    };
    restore_form_geometry(this);
    register_closable_form(this);
}

TFanlsys::~TFanlsys() {
    save_form_geometry(this);
    unregister_closable_form(this);
    main_hooks().analysis = nullptr;
    if (Fanlsys == this) Fanlsys = nullptr;
}

Core* TFanlsys::core() const { return core_ ? core_ : app_core(); }

void TFanlsys::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (Core* c = core()) {
        Edit1->setText(format_date(c->params.start_date));
        Edit2->setText(format_date(c->run.to));
    }
    Edit2->setFocus();
    Edit2->selectAll();
}

void TFanlsys::PickDateBtnClick() {
    if (FCal) FCal->pick_plain_date_into_edit(Edit2);
}

void TFanlsys::OKBtnClick() {
    accept();
    Date end;
    if (!parse_user_date_msg(Edit2->text().trimmed(), end)) return;
    Core* c = core();
    if (!c) return;
    c->run.bals_ccy = c->run.base_ccy;
    if (FMonthly) FMonthly->show_analysis(end);
}

}  // namespace mintor::forms
