#pragma once
// TFDiary: "Diary entry", a dated note that appears among the transactions (a diary entry,
// type D, with no accounts). The boxes keep their text between uses; "Add" writes the entry
// and closes, "Cancel" and "Close" close without writing.

#include <memory>
#include <QDialog>

#include "core/db/core.h"

class QAction;
class QLineEdit;
class QMenuBar;
class QPushButton;

namespace mintor::forms {

class WindowLife;

class TFDiary : public QDialog {
    Q_OBJECT
public:
    explicit TFDiary(QWidget* parent = nullptr);
    ~TFDiary() override;

    void attach_core(Core* core) { core_ = core; }
    Core* core() const;

    void show_diary();
    // Validates the date (a refused date keeps the form open), writes the entry, closes and
    // commits. True when written.
    bool AddBtnClick();

    QMenuBar* MainMenu1;
    QAction* Close1;
    QLineEdit* DateBx;
    QPushButton* CalBtn1;
    QPushButton* CalBtn2;
    QLineEdit* DescBx;
    QPushButton* AddBtn;
    QPushButton* CancelBtn;

private:
    std::unique_ptr<WindowLife> life_;
    Core* core_ = nullptr;
};

extern TFDiary* FDiary;

TFDiary* diary_window(Core& core);

}  // namespace mintor::forms
