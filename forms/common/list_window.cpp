/*
 * Implements the base of the list dialogs. The constructor builds the menu bar, the grid over a
 * RowsModel and the GridPopup, and has WindowLife follow ledger changes. reload asks the
 * subclass's load_rows for rows and passes them to show_rows, which swaps them into the model,
 * marks the ledger state seen and restores the current row. showEvent and show_list read again
 * only when that state is out of date. run_if_enabled lets keys reuse menu actions after
 * updateActions.
 */
#include "forms/common/list_window.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "core/db/sql.h"
#include "forms/common/grid_popup.h"
#include "forms/common/named_widget.h"
#include "forms/common/window_life.h"
#include "forms/common/named_action.h"
#include "forms/common/placement.h"
#include "forms/main/fcore.h"
#include "forms/main/mainhooks.h"
#include "forms/tools/export_menu.h"
#include "qwellib/dialogs.h"

namespace mintor::forms {

ListWindow::ListWindow(const char* name, const QString& caption, std::vector<RowsColumn> columns, QSize size,
                       QWidget* parent, const char* grid_name, const char* model_name)
    : QDialog(parent) {
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(caption);

    top_ = new QVBoxLayout(this);
    MainMenu1 = main_menu_bar(this, top_);
    Close1 = named_action(MainMenu1, "Close1", QStringLiteral("&Close"));
    Refresh1 = named_action(MainMenu1, "Refresh1", QStringLiteral("&Refresh"));
    Refresh1->setShortcut(QKeySequence(Qt::Key_F5));
    // Also added to the dialog itself, so F5 reaches it from anywhere in the window.
    addAction(Refresh1);

    Query1 = new RowsModel(std::move(columns), this);
    Query1->setObjectName(QString::fromLatin1(model_name));
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QString::fromLatin1(grid_name));
    set_up_rows_grid(DBGrid1, Query1);
    top_->addWidget(DBGrid1, 1);

    PopupMenu1 = named_widget<QMenu>(this, "PopupMenu1");
    popup_ = new GridPopup(DBGrid1, PopupMenu1, this);
    // Items are enabled for the row the pop-up has just moved to.
    popup_->prepare = [this] { updateActions(); };

    connect(Close1, &QAction::triggered, this, &QDialog::reject);
    connect(Refresh1, &QAction::triggered, this, [this] { refresh(); });

    if (size.isValid()) resize(size);
    life_ = std::make_unique<WindowLife>(this);
    // Follows the program's core until attach_core switches it.
    life_->follow_ledger(app_core(), [this] { ledger_refresh(); });
}

ListWindow::~ListWindow() = default;

void ListWindow::attach_core(Core* c) {
    core_ = c;
    life_->follow_ledger(core(), [this] { ledger_refresh(); });
}

Core* ListWindow::core() const { return core_ ? core_ : app_core(); }

void ListWindow::refresh() { reload(current_key()); }

void ListWindow::reload(const QVariant& at) {
    Core* c = core();
    if (!c) return;
    RowsData rows;
    try {
        // A false load_rows, or a DbError after its report, leaves the grid's old rows in place.
        if (!load_rows(*c, rows)) return;
    } catch (const DbError& e) {
        qwel::show_msg(e.report());
        return;
    }
    show_rows(std::move(rows), at);
}

void ListWindow::show_rows(RowsData rows, const QVariant& at) {
    // The row is taken before set_rows, since a model reset invalidates the current index.
    const int before = current_row();
    Query1->set_rows(std::move(rows));
    life_->seen(core());
    // Rows read while hidden let the next showEvent skip a second read if the ledger has not
    // changed.
    read_while_hidden_ = !isVisible();
    if (fit_columns_) fit_grid_columns(DBGrid1);
    if (CountPanel) CountPanel->setText(QString::number(Query1->rowCount()) + QStringLiteral(" items  "));
    rows_shown();
    const int count = Query1->rowCount();
    if (go_to_key(at)) return;
    if (count == 0) return;
    const int start = start_last_ ? count - 1 : 0;
    // The old row number is used only when a key was given but is gone, clamped to the new count:
    // row 7 of 5 rows becomes row 4. With no key, the start row (first or last) is used.
    go_to_grid_row(DBGrid1, before >= 0 && !at.isNull() ? std::min(before, count - 1) : start);
}

void ListWindow::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // rows read for the showing (a chooser counts them first) are not read twice
    if (!read_while_hidden_ || !life_->up_to_date(core())) refresh();
    read_while_hidden_ = false;
    DBGrid1->setFocus();
}

void ListWindow::show_list() {
    // When hidden, showing fires showEvent, which does the reading. When visible, it reads only if
    // out of date.
    if (!isVisible()) show_near_pointer(this);
    else if (!life_->up_to_date(core())) refresh();
    raise();
    activateWindow();
    DBGrid1->setFocus();
}

void ListWindow::open_popup(const QPoint& pos, bool from_keyboard) { popup_->open(pos, from_keyboard); }

int ListWindow::current_row() const {
    const QModelIndex i = DBGrid1->currentIndex();
    return i.isValid() ? i.row() : -1;
}

QVariant ListWindow::current_key() const { return Query1->key(current_row()); }

bool ListWindow::go_to_key(const QVariant& key) {
    // Null keys never match, so reload() without a key falls through to the start row.
    const int row = key.isNull() ? -1 : Query1->row_of(key);
    if (row < 0) return false;
    go_to_grid_row(DBGrid1, row);
    return true;
}

QString ListWindow::export_title() const { return QStringLiteral("MINTOR ") + windowTitle(); }

QAction* ListWindow::menu_item(const char* name, const QString& text) { return named_action(MainMenu1, name, text); }

QMenu* ListWindow::menu_menu(const char* name, const QString& text) {
    QMenu* m = MainMenu1->addMenu(text);
    m->setObjectName(QString::fromLatin1(name));
    return m;
}

QAction* ListWindow::popup_item(const char* name, const QString& text) { return named_action(PopupMenu1, name, text); }

QAction* ListWindow::export_item() {
    QAction* a = menu_item("Export1", QStringLiteral("&Export"));
    connect(a, &QAction::triggered, this, [this] { export_to_clipboard(DBGrid1, export_title()); });
    return a;
}

void ListWindow::run_if_enabled(QAction* a) {
    if (current_row() < 0) return;
    // updateActions runs first, so the enabled state matches the current row, as before the pop-up
    // opens.
    updateActions();
    if (a->isEnabled()) a->trigger();
}

void ListWindow::set_choose_action(QAction* a, bool on_one_click) {
    popup_->on_enter = [this, a] { run_if_enabled(a); };
    if (!on_one_click) return;
    // The setting is read on every click, so a change takes effect without reconnecting.
    connect(DBGrid1, &QTableView::clicked, this, [this, a](const QModelIndex& i) {
        const Core* c = core();
        if (i.isValid() && c && c->settings.one_click_select) run_if_enabled(a);
    });
}

void ListWindow::set_delete_action(QAction* a) {
    popup_->on_delete = [this, a] { run_if_enabled(a); };
}

void ListWindow::set_choose(std::function<void()> run) { popup_->on_enter = std::move(run); }

void ListWindow::set_delete(std::function<void()> run) { popup_->on_delete = std::move(run); }

QLabel* ListWindow::add_count_panel(const char* name) {
    CountPanel = new QLabel(this);
    CountPanel->setObjectName(QString::fromLatin1(name));
    CountPanel->setFrameShape(QFrame::StyledPanel);
    top_->addWidget(CountPanel);
    return CountPanel;
}

// Inserted at the grid's index, pushing the grid down; repeated calls stack in call order above
// it.
void ListWindow::insert_above_grid(QWidget* w) { top_->insertWidget(top_->indexOf(DBGrid1), w); }

void ListWindow::insert_above_grid(QLayout* l) { top_->insertLayout(top_->indexOf(DBGrid1), l); }

}  // namespace mintor::forms
