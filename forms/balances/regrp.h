#pragma once
// TFRegrp: "Regroup", moving the balances view's selected (or listed) accounts and groups
// under another parent group of the view's group kind. The objects are listed, the new parent
// is chosen from every group of the kind, open and closed ("<none>" for the top level); OK
// moves them through the core (regroup_objects: the details dialogs' checks, each object
// refused on its own) and commits.

#include <memory>
#include <QDialog>
#include <vector>

#include "core/db/core.h"
#include "core/store/acc_picker.h"

class QComboBox;
class QListWidget;
class QPushButton;

namespace mintor::forms {

class WindowLife;

class TFRegrp : public QDialog {
    Q_OBJECT
public:
    explicit TFRegrp(QWidget* parent = nullptr);
    ~TFRegrp() override;

    void attach_core(Core* core) { core_ = core; }
    Core* core() const;

    // Fills the form for the objects and the group kind (8, 9 or 10); false when nothing can
    // be offered.
    bool load(const std::vector<int>& ids, int group_type2);
    // load, then the modal run; true when objects were regrouped.
    bool regroup(const std::vector<int>& ids, int group_type2);
    // Chooses the parent group in GrpCombo; false when it is not offered.
    bool choose_group(int grpid);

    void Button1Click();

    QListWidget* ListBox1;  // "Accounts / Groups for regrouping "
    QComboBox* GrpCombo;    // "New parent Group"
    QPushButton* Button1;   // "OK"
    QPushButton* CancelBtn;

private:
    std::unique_ptr<WindowLife> life_;
    Core* core_ = nullptr;
    std::vector<int> ids_;
    std::vector<AccPickerItem> groups_;
    bool moved_ = false;
};

}  // namespace mintor::forms
