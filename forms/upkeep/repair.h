#pragma once
// TFRpr ("Repair"): the healthcheck's log window. The core's run (core/upkeep/healthcheck.h)
// writes its lines into Memo1 as it goes and paints Panel1 while it runs; the menu offers
// "Close" (which reads "Cancel" during a run: the first press stops the run, the next closes
// the window), "Recheck", "Repair" and "Statistics". Esc and Button1 do what "Close" does.
// The main form's "&Healthcheck" and "Statistics", and the repair that follows an archive,
// come here through the main form's hooks; so does "&Archive".

#include <memory>
#include <QWidget>

#include "core/upkeep/healthcheck.h"

class QAction;
class QLabel;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;

namespace mintor {
class Core;
}

namespace mintor::forms {

class WindowLife;

class TFRpr : public QWidget {
    Q_OBJECT
public:
    explicit TFRpr(QWidget* parent = nullptr);
    ~TFRpr() override;

    // The core the window works on (the program's core unless another is attached).
    void attach_core(Core* core) { core_ = core; }

    // The main form's "&Healthcheck": shows the window and starts a check when the log is empty.
    void show_healthcheck();
    // The menu items.
    void CloseClick();
    void RecheckClick();
    void RepairClick();
    void StatisticsClick();
    // The repair that follows an archive: asks nothing first.
    void repair_after_archive();

    const HealthRun& run() const { return run_; }
    HealthRun& run() { return run_; }
    HealthResult last_result() const { return last_; }

    QMenuBar* MainMenu1;
    QAction* Close1;
    QAction* Recheck1;
    QAction* Repair1;
    QAction* Statistics1;
    QLabel* Panel1;
    QPlainTextEdit* Memo1;
    QPushButton* Button1;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    std::unique_ptr<WindowLife> life_;
    Core* core() const;
    void start(bool repair);
    void set_running(bool on);
    Core* core_ = nullptr;
    HealthRun run_;
    HealthResult last_ = HealthResult::Abandoned;
};

extern TFRpr* FRpr;

}  // namespace mintor::forms
