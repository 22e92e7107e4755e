/*
 * Builds the account group details dialog on the TFAccDets base. kind_ holds the group's type code
 * and is set either by add or, for an existing group, by take_account. It drives the window
 * caption, the group list that fill_common offers, and the save_group call. The favourite box is
 * hidden.
 */
#include "forms/accounts/pgrp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>

#include "core/accounts/acc_dispatch.h"
#include "core/accounts/detail_fields.h"
#include "core/accounts/group_save.h"
#include "core/maintenance/account_close.h"
#include "core/store/acctypes.h"
#include "forms/accounts/acc_details.h"
#include "forms/common/mydbgridb.h"
#include "forms/common/named_widget.h"
#include "qwellib/amounts.h"
#include "qwellib/dialogs.h"

namespace mintor::forms {

using namespace qwel;

TFPgrp* FPgrp = nullptr;

TFPgrp::TFPgrp(QWidget* parent) : TFAccDets(QStringLiteral("FPgrp"), parent) {
    setWindowTitle(QStringLiteral("Account Group details"));
    // Groups have no favourite flag on this dialog.
    FavBox->hide();
    OpenDateLbl->setText(QStringLiteral("Opened"));
    OpenDateBox->setToolTip(QStringLiteral("the Group is available for use from this date, and not before"));
    ClosedBtn->setToolTip(QStringLiteral("Close the group: propose a close date"));
    OpeningBalLbl = named_widget<QLabel>(DetailsTab, "OpeningBalLbl");

    auto* form = new QFormLayout(DetailsTab);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(QStringLiteral("Group name"), NameBox);
    add_common_rows(form, QStringLiteral("Parent group"));
    form->addRow(QString(), OpeningBalLbl);

    setTabOrder(NameBox, OpenDateBox);
    resize(480, 439);
    setMinimumHeight(439);
    keep_place();
    if (!FPgrp) FPgrp = this;
    install_account_hooks();
}

TFPgrp::~TFPgrp() {
    if (FPgrp == this) FPgrp = nullptr;
}

// Keeps the window caption in step with kind_.
void TFPgrp::set_kind(int kind) {
    kind_ = kind;
    setWindowTitle(group_caption(kind));
}

// When the base loads an existing group, its kind comes from the record's type2.
void TFPgrp::take_account(const Tacc& group) { set_kind(group.type2); }

void TFPgrp::fill() {
    IdLbl->setText(QStringLiteral("Id ") + QString::number(work_.id));
    NameBox->setText(work_.name);
    // A blank currency shows no currency line at all.
    CcyLbl->setText(work_.ccy.trimmed().isEmpty() ? QString() : QStringLiteral("Currency = ") + work_.ccy);
    fill_common(kind_);
    ClosedBox->setText(closed_text(work_.closedate));
    // The opening balance line appears only when the balance is non-zero.
    OpeningBalLbl->setText(work_.bfdbal != 0 ? QStringLiteral("Opening balance  ") + format_amount(work_.bfdbal) : QString());
    OpeningBalLbl->setVisible(work_.bfdbal != 0);
}

int TFPgrp::add(int kind, const QString& name) {
    Core* c = core();
    if (!c) return 0;
    // A kind with no caption is rejected before any state changes: report_invalid_acc_type reports
    // it and add returns 0.
    if (group_caption(kind).isEmpty()) {
        report_invalid_acc_type(kind);
        return 0;
    }
    set_kind(kind);
    work_ = new_group_record(*c, kind, name);
    set_mode(QLatin1Char('N'));
    NameBox->setText(name);
    NameBox->setCursorPosition(name.size());
    HeaderLbl->setText(QStringLiteral(" "));
    IdLbl->setText(QStringLiteral("Id 0"));
    // Counterparty groups show no currency.
    CcyLbl->setText(kind == kTypeCptyGroup ? QString() : QStringLiteral("Currency = ") + work_.ccy);
    // A new group opens on the start date held in the core's run.from.
    OpenDateBox->setText(format_date(c->run.from));
    ClosedBox->clear();
    FirstUsedLbl->clear();
    LastUsedLbl->clear();
    StatusLbl->clear();
    CreatedLbl->clear();
    CreatedLbl->hide();
    OpeningBalLbl->hide();
    return run_new(kind, false);
}

SaveOutcome TFPgrp::save() {
    GroupInput in;
    in.name = NameBox->text();
    in.opened = OpenDateBox->text();
    in.closed = ClosedBox->text();
    in.parent = chosen_group();
    in.note = note_edit();
    return save_group(*core(), mode_, kind_, work_, in);
}

// Returns false when no core is attached.
bool TFPgrp::propose_close_date(Date& date) {
    Core* c = core();
    if (!c) return false;
    if (work_.id < 1) return TFAccDets::propose_close_date(date);  // a new group has no members
    return close_group_date(*c, work_, date);
}

}  // namespace mintor::forms
