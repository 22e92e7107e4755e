#pragma once
// ListWindow: the one base of the program's list windows, owning a list window's whole life.
// - The menu bar "MainMenu1" with "&Close" (Close1) and "&Refresh" (Refresh1, F5), to which
//   a window adds its own items (menu_item), and the grid DBGrid1 over the rows model Query1
//   (rows_model.h), set up once.
// - One pop-up mechanism (grid_popup.h) for PopupMenu1 (popup_item), and the keys: Enter, a
//   double click (and one click where the window asks for it, with one-click select on) run
//   the choose action, Delete the delete action, Esc closes.
// - The current row's key; after every reload the grid stands on the row it stood on (by its
//   key), else where it was; the count panel ("N items  ") where a window has one.
// - Its place: the size restored from FORMS.INI at creation and saved at destruction, and its
//   registration with the main form (closed before a ledger exchange).
// - The core it works on (the one attached, else the program's), and a refresh whenever the
//   ledger-change notification (core/db/ledger_events.h) says the ledger changed while the
//   window is shown; a window reads its rows again each time it is shown.
// A window supplies its columns, its rows (load_rows), its items and which of them are
// enabled for the current row: refresh() and updateActions() are its hooks.

#include <QDialog>
#include <QMetaObject>
#include <QSize>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "core/db/core.h"
#include "forms/common/rows_model.h"

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QTableView;
class QVBoxLayout;

namespace mintor::forms {

class GridPopup;
class WindowLife;

class ListWindow : public QDialog {
    Q_OBJECT
public:
    ~ListWindow() override;

    // The core the window works on: the attached one, else the program's.
    virtual void attach_core(Core* core);
    Core* core() const;

    // Reads the rows again and shows them, standing on the row that was current.
    virtual void refresh();
    // Enables (and captions) the items for the current row; run before the pop-up opens and
    // before Enter or Delete act.
    virtual void updateActions() {}

    // Reads the rows and stands on the row whose key is at (where the grid was when it is
    // gone, the start row when there was none).
    void reload(const QVariant& at = QVariant());
    // Shows the window (reading its rows), on top, the grid focused.
    void show_list();
    // The pop-up for the row at pos (the grid's viewport coordinates), or under the current
    // row from the keyboard.
    void open_popup(const QPoint& pos, bool from_keyboard);

    int current_row() const;
    QVariant current_key() const;
    int current_id() const { return current_key().toInt(); }
    // Stands on the row of key; false when no row has it.
    bool go_to_key(const QVariant& key);

    QMenuBar* MainMenu1;
    QAction* Close1;
    QAction* Refresh1;
    QTableView* DBGrid1;
    RowsModel* Query1;
    QMenu* PopupMenu1;
    QLabel* CountPanel = nullptr;  // when the window has one

protected:
    // name: the window's object name (FORMS.INI keys); size: its size before FORMS.INI; the
    // grid and its model are named DBGrid1 and Query1 unless the window names them.
    ListWindow(const char* name, const QString& caption, std::vector<RowsColumn> columns, QSize size,
               QWidget* parent = nullptr, const char* grid_name = "DBGrid1", const char* model_name = "Query1");

    // The window's rows as the ledger has them; false when they could not be read (the grid
    // keeps what it showed).
    virtual bool load_rows(Core& core, RowsData& rows) = 0;
    // Shows rows read otherwise, as reload does.
    void show_rows(RowsData rows, const QVariant& at);
    // After new rows are shown: what follows them (captions, panels).
    virtual void rows_shown() {}
    // The ledger changed while the window is shown: refresh() unless the window says otherwise.
    virtual void ledger_refresh() { refresh(); }
    // The title line of "Export".
    virtual QString export_title() const;

    // The window's own items.
    QAction* menu_item(const char* name, const QString& text);
    QMenu* menu_menu(const char* name, const QString& text);
    QAction* popup_item(const char* name, const QString& text);
    QAction* export_item();  // "&Export" (Export1): the rows to the clipboard window
    // Enter and a double click trigger a (when updateActions leaves it enabled); with
    // on_one_click also a single click while one-click select is on.
    void set_choose_action(QAction* a, bool on_one_click = false);
    void set_delete_action(QAction* a);
    // The same for what is not an item of the window (empty: the key is left to the grid).
    void set_choose(std::function<void()> run);
    void set_delete(std::function<void()> run);
    // A panel under the grid with the row count ("N items  ").
    QLabel* add_count_panel(const char* name);
    // The window's layout: its widgets go above the grid (insert_above) or below it.
    QVBoxLayout* top_layout() const { return top_; }
    void insert_above_grid(QWidget* w);
    void insert_above_grid(QLayout* l);
    // The row stood on when there was none: the first (false) or the last (true).
    void start_on_last_row(bool last) { start_last_ = last; }
    // Columns fitted to their texts after each reload.
    void fit_columns_on_reload(bool fit) { fit_columns_ = fit; }
    GridPopup* grid_popup() const { return popup_; }

    void showEvent(QShowEvent* e) override;

private:
    void run_if_enabled(QAction* a);
    Core* core_ = nullptr;
    QVBoxLayout* top_;
    GridPopup* popup_;
    std::unique_ptr<WindowLife> life_;
    bool read_while_hidden_ = false;
    bool start_last_ = false;
    bool fit_columns_ = false;
};

}  // namespace mintor::forms
