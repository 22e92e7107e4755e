#pragma once
// TFPgrp: the group dialog ("Account Group details", captioned "Account group - " + the kind)
// for external account groups (8), counterparty groups (9) and internal account groups (10):
// name, the parent group, "Opened", "Closed" with its button (close_group_date), the opening
// balance, and the common fields of every details dialog (accdets_base.h). The core saves it
// (group_save.h).

#include "forms/accounts/accdets_base.h"

namespace mintor::forms {

class TFPgrp : public TFAccDets {
    Q_OBJECT
public:
    explicit TFPgrp(QWidget* parent = nullptr);
    ~TFPgrp() override;

    // Mode 'N' for a group of the kind (8, 9 or 10) with the name, modal: the new id, 0 when
    // cancelled or for another kind ("Invalid account type ...").
    int add(int kind, const QString& name);

    int kind() const { return kind_; }

    QLabel* OpeningBalLbl;

protected:
    void take_account(const Tacc& group) override;
    SaveOutcome save() override;
    void fill() override;
    bool propose_close_date(qwel::Date& date) override;

private:
    void set_kind(int kind);
    int kind_ = 8;
};

extern TFPgrp* FPgrp;

}  // namespace mintor::forms
