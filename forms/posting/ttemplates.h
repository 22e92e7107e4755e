#pragma once
// TFttemplates: "Transaction templates", the named transactions that serve as patterns for
// new ones. Opened from the main menu or the postings list it only lists; opened from the
// transaction details window (show_templates_for) its "New" makes a template of that
// transaction. The popup uses a template (a new transaction patterned on it), shows its
// transaction, renames or deletes it.

#include <QDialog>

#include "core/db/core.h"

class QAction;
class QMenu;
class QMenuBar;
class QTableView;

namespace mintor::forms {

class RowsModel;

class TFttemplates : public QDialog {
    Q_OBJECT
public:
    explicit TFttemplates(QWidget* parent = nullptr);
    ~TFttemplates() override;

    void attach_core(Core* core) { core_ = core; }
    Core* core() const;

    // Shows the list; a candidate id > 0 enables "New" for that transaction.
    void show_for(int candidate);
    int candidate() const { return candidate_; }
    // Reopens the list, standing on the template of that transaction when it is there.
    void reload(int at_txnid = 0);
    // The txnid of the current row, 0 when none.
    int current_txnid() const;

    void New1Click();
    void UseTemplate1Click();
    void ViewDetails1Click();
    void Rename1Click();
    void Delete1Click();
    void open_popup(const QPoint& pos, bool from_keyboard);

    QMenuBar* MainMenu1;
    QAction* Close1;
    QAction* Refresh1;
    QAction* New1;
    QTableView* DBGrid1;
    RowsModel* Query1;
    QMenu* PopupMenu1;
    QAction* UseTemplate1;
    QAction* ViewDetails1;
    QAction* Rename1;
    QAction* Delete1;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void done(int r) override;

private:
    Core* core_ = nullptr;
    int candidate_ = 0;
};

extern TFttemplates* Fttemplates;

TFttemplates* templates_window(Core& core);
// The templates window with "New" enabled for the transaction.
void show_templates_for(Core& core, int txnid);
// Enters a new transaction patterned on the template's transaction (through the input form):
// an instance of an active repeater lists that repeater's instances instead. The new id, 0
// when nothing was entered.
int use_template(Core& core, int txnid);

}  // namespace mintor::forms
