/*
 * Runs the monthly analysis window: a grid of account rows against month or year columns with a
 * frozen first column, two charts below it under a splitter, a menu bar and a context menu.
 * open_analysis runs build_analysis on the core and reports its stages through callbacks.
 * show_analysis_grid then asks the AnalysisView for the rows to show (kept in shown_), fill_grid
 * writes them into the grid, and update_charts redraws both charts for the current row. row_ids_
 * maps each grid row to an account id; every row action goes through it, and 0 means "no account".
 * The navigation and menu actions change the view and then redisplay, and they are refused unless
 * idle() holds; build_flag_ lets Close stop a build that is running.
 */
#include "core/db/ledger_events.h"
#include "forms/reports/monthly.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include "core/reports/analysis.h"
#include "core/reports/analysis_chart.h"
#include "core/db/sql.h"
#include "core/reports/export.h"
#include "core/store/acctypes.h"
#include "forms/common/named_widget.h"
#include "forms/common/run_hook.h"
#include "forms/balances/pstgs.h"
#include "forms/common/frozen_grid.h"
#include "forms/common/mydbgridb.h"
#include "forms/common/named_action.h"
#include "forms/common/uitext.h"
#include "forms/common/window_life.h"
#include "forms/main/fcore.h"
#include "forms/main/mainhooks.h"
#include "forms/reports/analysis_charts.h"
#include "forms/tools/export_menu.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor::forms {

using namespace qwel;

TFMonthly* FMonthly = nullptr;

namespace {

// Panel4 is painted in this colour while open_analysis runs, and reset to the application palette
// afterwards.
constexpr unsigned kBuildColour = 0x80FFFF;  // RGB(128, 255, 255) while the table is rebuilt

// Forwards the grid's context-menu events (mouse on the viewport or the fixed column,
// keyboard on the grid) to the popup.
class PopupFilter : public QObject {
public:
    // The filter is a child of the form, so it is deleted together with the form.
    explicit PopupFilter(TFMonthly* form) : QObject(form), form_(form) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::ContextMenu) return false;
        auto* ce = static_cast<QContextMenuEvent*>(e);
        auto* w = static_cast<QWidget*>(o);
        // The event may come from the grid, its viewport or the fixed column's viewport. The point
        // is converted through global coordinates into the main viewport's coordinates, because
        // open_popup looks it up with indexAt on that viewport.
        const QPoint pos = form_->StringGrid1->viewport()->mapFromGlobal(w->mapToGlobal(ce->pos()));
        form_->open_popup(pos, ce->reason() == QContextMenuEvent::Keyboard);
        // The event is consumed, so no other context menu appears.
        return true;
    }

private:
    TFMonthly* form_;
};

// Month headings are numeric keys whose last two digits are 01 to 12. For example "202403" gives
// key 202403 and 03, so it is a month. "2024" is shorter than 5 characters, so it is not, and
// "202413" fails the month range. key is written even when the result is false.
bool is_month_heading(const QString& text, int& key) {
    bool ok = false;
    key = text.toInt(&ok);
    return ok && text.size() >= 5 && key % 100 >= 1 && key % 100 <= 12;
}

}  // namespace

TFMonthly::TFMonthly(QWidget* parent) : QMainWindow(parent) {
    FMonthly = this;
    setObjectName(QStringLiteral("FMonthly"));
    setWindowTitle(QStringLiteral("MINTOR2 - ") + acc_type_name(kTypeCategory, true) + QStringLiteral(" Analysis"));
    // Widgets come first, then the menus and then the popup; the signal connections made in
    // build_widgets refer to actions that are only called later, once all three exist.
    build_widgets();
    build_menus();
    build_popup();
    resize(1200, 760);
    // its figures are those of its own build ("Rebuild"), not followed change by change
    life_ = std::make_unique<WindowLife>(this);
    // Without a core at startup, view_ stays null and every method that checks view_ or idle()
    // does nothing until attach_core is called.
    if (Core* c = app_core()) attach_core(c);
}

TFMonthly::~TFMonthly() {
    if (FMonthly == this) FMonthly = nullptr;
}

void TFMonthly::attach_core(Core* c) {
    // Each call replaces the AnalysisView with a new one over the given core; a null core drops
    // the view.
    core_ = c;
    view_ = c ? std::make_unique<AnalysisView>(*c) : nullptr;
    if (!c) return;
    // the ledger's close forgets what was shown of it
    connect(&c->events(), &LedgerEvents::ledger_closed, this, &TFMonthly::forget, Qt::UniqueConnection);
}

Core* TFMonthly::core() const { return core_; }

// Empties the stored grid, the row map, the grid itself, both charts and the captions, then
// restarts the view at the end date it already holds.
void TFMonthly::forget() {
    shown_ = AnalysisGrid{};
    row_ids_.clear();
    StringGrid1->clear();
    StringGrid1->setRowCount(0);
    StringGrid1->setColumnCount(0);
    RowChart->clear_chart();
    LevelChart->clear_chart();
    Label3->clear();
    Label4->clear();
    if (view_) view_->start(view_->end);
}

// ---- construction

void TFMonthly::build_widgets() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* top = new QVBoxLayout(central);
    top->setContentsMargins(8, 6, 8, 8);
    top->setSpacing(6);

    // the mode, the month steps, the group shown, the build's progress
    auto* bar = new QHBoxLayout;
    MthlyRdio = named_widget<QRadioButton>(central, "MthlyRdio", QStringLiteral("Month-on-Month"));
    MthlyRdio->setChecked(true);
    RollingRdio = named_widget<QRadioButton>(central, "RollingRdio", QStringLiteral("Year-on-Month"));
    RollingRdio->setToolTip(QStringLiteral("Rolling yearly figures"));
    yrlyrdio = named_widget<QRadioButton>(central, "yrlyrdio", QStringLiteral("Year-on-Year"));
    PrevBtn = named_widget<QPushButton>(central, "PrevBtn", QStringLiteral(" < "));
    PrevBtn->setToolTip(QStringLiteral("Previous month"));
    NextBtn = named_widget<QPushButton>(central, "NextBtn", QStringLiteral(" > "));
    NextBtn->setToolTip(QStringLiteral("Next month"));
    for (QPushButton* b : {PrevBtn, NextBtn}) {
        b->setAutoDefault(false);
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral(" < ")) + 28);
    }
    Label4 = named_widget<QLabel>(central, "Label4");
    QFont bold = Label4->font();
    bold.setBold(true);
    Label4->setFont(bold);
    Panel4 = named_widget<QFrame>(central, "Panel4");
    Panel4->setFrameShape(QFrame::NoFrame);
    Panel4->setAutoFillBackground(true);
    Label1 = named_widget<QLabel>(Panel4, "Label1");
    Label2 = named_widget<QLabel>(Panel4, "Label2");
    Label2->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* progress = new QHBoxLayout(Panel4);
    progress->setContentsMargins(8, 2, 8, 2);
    progress->addWidget(Label1);
    progress->addWidget(Label2);
    // Panel4 is made wide enough for the text of the years stage plus room for the count beside
    // it, so the bar does not jump while stages change.
    Panel4->setMinimumWidth(Panel4->fontMetrics().horizontalAdvance(QLatin1String(kAnalysisStageYears)) + 90);
    bar->addWidget(MthlyRdio);
    bar->addWidget(RollingRdio);
    bar->addWidget(yrlyrdio);
    bar->addSpacing(12);
    bar->addWidget(PrevBtn);
    bar->addWidget(NextBtn);
    bar->addSpacing(16);
    bar->addWidget(Label4, 1);
    bar->addWidget(Panel4);
    top->addLayout(bar);

    StringGrid1 = new FrozenColumnGrid(central);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(StringGrid1->fontMetrics().height() + 8);
    StringGrid1->horizontalHeader()->setHighlightSections(false);
    StringGrid1->setAlternatingRowColors(true);
    StringGrid1->setWordWrap(false);
    StringGrid1->fixed_view()->setAlternatingRowColors(true);
    // The one filter is installed on the grid, its viewport and the fixed column's viewport, so
    // right-clicks and the menu key are handled the same way everywhere.
    auto* filter = new PopupFilter(this);
    StringGrid1->installEventFilter(filter);
    StringGrid1->viewport()->installEventFilter(filter);
    StringGrid1->fixed_view()->viewport()->installEventFilter(filter);

    ChartPanel = named_widget<QWidget>(central, "ChartPanel");
    RowChart = new AnalysisRowChartView(ChartPanel);
    RowChart->setObjectName(QStringLiteral("RowChart"));
    LevelChart = new AnalysisStackChartView(ChartPanel);
    LevelChart->setObjectName(QStringLiteral("LevelChart"));
    auto* charts = new QHBoxLayout(ChartPanel);
    charts->setContentsMargins(0, 0, 0, 0);
    charts->setSpacing(6);
    charts->addWidget(RowChart, 1);
    charts->addWidget(LevelChart, 1);
    ChartPanel->setMinimumHeight(240);

    Splitter1 = named_widget<QSplitter>(central, "Splitter1", Qt::Vertical);
    Splitter1->addWidget(StringGrid1);
    Splitter1->addWidget(ChartPanel);
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setChildrenCollapsible(false);
    top->addWidget(Splitter1, 1);

    Label3 = named_widget<QLabel>(central, "Label3");
    top->addWidget(Label3);

    // Any drag of the divider marks the sizes as the user's own, and fit_splitter stops changing
    // them from then on.
    connect(Splitter1, &QSplitter::splitterMoved, this, [this] { user_sized_ = true; });
    connect(MthlyRdio, &QRadioButton::clicked, this, &TFMonthly::mode_clicked);
    connect(RollingRdio, &QRadioButton::clicked, this, &TFMonthly::mode_clicked);
    connect(yrlyrdio, &QRadioButton::clicked, this, &TFMonthly::mode_clicked);
    connect(PrevBtn, &QPushButton::clicked, this, [this] { step_month(-1); });
    connect(NextBtn, &QPushButton::clicked, this, [this] { step_month(1); });
    // The clicked cell is recorded for the popup actions, which all read clicked_row_ and
    // clicked_col_ instead of the current cell.
    connect(StringGrid1, &QTableWidget::cellClicked, this, [this](int r, int c) {
        clicked_row_ = r;
        clicked_col_ = c;
    });
    // fill_grid blocks this signal while it refills the grid and calls update_charts itself once
    // it has finished.
    connect(StringGrid1, &QTableWidget::currentCellChanged, this, [this](int, int, int, int) { update_charts(); });
    // The "GROUP" marker in column 1 decides the action: a group row drills down, and any other
    // row opens its postings.
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, [this](int r, int c) {
        clicked_row_ = r;
        clicked_col_ = c;
        const QTableWidgetItem* g = StringGrid1->item(r, 1);
        if (g && g->text() == QStringLiteral("GROUP"))
            DrillDown1Click();
        else
            Postings1Click();
    });
    // Return only drills into group rows. WidgetShortcut limits it to the moment the grid has
    // focus.
    auto* enter = new QShortcut(QKeySequence(Qt::Key_Return), StringGrid1, nullptr, nullptr, Qt::WidgetShortcut);
    connect(enter, &QShortcut::activated, this, [this] {
        clicked_row_ = StringGrid1->currentRow();
        clicked_col_ = StringGrid1->currentColumn();
        const QTableWidgetItem* g = StringGrid1->item(clicked_row_, 1);
        if (g && g->text() == QStringLiteral("GROUP")) DrillDown1Click();
    });
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape goes through Close1Click, so it asks for confirmation just as the menu item does.
    connect(esc, &QShortcut::activated, this, &TFMonthly::Close1Click);
}

void TFMonthly::build_menus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    auto named = [](QMenu* m, const char* name) {
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };
    Close1 = named_action(bar, "Close1", QStringLiteral("&Close"));
    Back1 = named_action(bar, "Back1", QStringLiteral("&Back"));
    // Backspace is added to the window itself with a window-wide context, so it works whatever
    // widget has focus. It stays disabled until a drill-down.
    Back1->setShortcut(QKeySequence(Qt::Key_Backspace));
    Back1->setShortcutContext(Qt::WindowShortcut);
    Back1->setEnabled(false);
    addAction(Back1);

    Display1 = named(bar->addMenu(QStringLiteral("&Display")), "Display1");
    Column01 = named(Display1->addMenu(QStringLiteral("Column 0")), "Column01");
    Resize1 = named_action(Column01, "Resize1", QStringLiteral("Resize"));
    Fix1 = named_action(Column01, "Fix1", QStringLiteral("Fix"));
    // Resize and Fix act as one choice with Fix ticked at first; fill_grid applies it again after
    // every refill.
    one_ticked_of(this, {Resize1, Fix1}, Fix1);
    Display1->addSeparator();
    ExpandAll1 = named_action(Display1, "ExpandAll1", QStringLiteral("Expand all"));
    CollapseAll1 = named_action(Display1, "CollapseAll1", QStringLiteral("Collapse all"));
    Display1->addSeparator();
    Sort1 = named(Display1->addMenu(QStringLiteral("Sort")), "Sort1");
    ByName1 = named_action(Sort1, "ByName1", QStringLiteral("by name"));
    ByValue1 = named_action(Sort1, "ByValue1", QStringLiteral("by value"));
    one_ticked_of(this, {ByName1, ByValue1}, ByName1);
    ShowGrouping1 = named_action(Display1, "ShowGrouping1", QStringLiteral("Show grouping"));
    ShowGrouping1->setCheckable(true);
    ShowGrouping1->setChecked(true);

    Export1 = named(bar->addMenu(QStringLiteral("&Export")), "Export1");
    ToClipboard1 = named_action(Export1, "ToClipboard1", QStringLiteral("to Clipboard"));
    ChartToFile1 = named_action(Export1, "ChartToFile1", QStringLiteral("Charts to File ( PNG )"));

    Debug1 = named(bar->addMenu(QStringLiteral("Debu&g")), "Debug1");
    Clear1 = named_action(Debug1, "Clear1", QStringLiteral("Clear"));
    Refresh1 = named_action(Debug1, "Refresh1", QStringLiteral("Refresh"));
    Rebuild1 = named_action(Debug1, "Rebuild1", QStringLiteral("Rebuild"));

    connect(Close1, &QAction::triggered, this, &TFMonthly::Close1Click);
    connect(Back1, &QAction::triggered, this, &TFMonthly::Back1Click);
    connect(Resize1, &QAction::triggered, this, [this] { StringGrid1->set_first_column_fixed(false); });
    connect(Fix1, &QAction::triggered, this, [this] { StringGrid1->set_first_column_fixed(true); });
    connect(ExpandAll1, &QAction::triggered, this, [this] {
        if (!idle()) return;
        view_->expand_all();
        redisplay();
    });
    connect(CollapseAll1, &QAction::triggered, this, [this] {
        if (!idle()) return;
        view_->collapse_all();
        redisplay();
    });
    connect(ByName1, &QAction::triggered, this, [this] { sort_rows(false); });
    connect(ByValue1, &QAction::triggered, this, [this] { sort_rows(true); });
    // The checked state goes into the view before redisplay, so the next refresh shows or hides
    // the grouping.
    connect(ShowGrouping1, &QAction::triggered, this, [this](bool on) {
        if (!idle()) return;
        view_->show_grouping = on;
        redisplay();
    });
    connect(ToClipboard1, &QAction::triggered, this, &TFMonthly::ToClipboard1Click);
    connect(ChartToFile1, &QAction::triggered, this, [this] { ChartToFile1Click(); });
    connect(Clear1, &QAction::triggered, this, [this] {
        // Only the row map is emptied. Every row action then finds account 0 and does nothing
        // until the grid is filled again.
        if (idle()) row_ids_.clear();
    });
    connect(Refresh1, &QAction::triggered, this, [this] {
        // Asks the view again without a rebuild.
        if (!idle()) return;
        show_analysis_grid();
        StringGrid1->viewport()->update();
    });
    connect(Rebuild1, &QAction::triggered, this, &TFMonthly::Rebuild1Click);
}

void TFMonthly::build_popup() {
    PopupMenu1 = named_widget<QMenu>(this, "PopupMenu1");
    DrillDown1 = named_action(PopupMenu1, "DrillDown1", QStringLiteral("&Drill-down group"));
    ExpandGroup1 = named_action(PopupMenu1, "ExpandGroup1", QStringLiteral("&Expand group"));
    CollapseGroup1 = named_action(PopupMenu1, "CollapseGroup1", QStringLiteral("&Collapse group"));
    PopupMenu1->addSeparator();
    Postings1 = named_action(PopupMenu1, "Postings1", QStringLiteral("&Postings"));
    Details1 = named_action(PopupMenu1, "Details1", QStringLiteral("De&tails"));
    PopupMenu1->addSeparator();
    CopyCell1 = named_action(PopupMenu1, "CopyCell1", QStringLiteral("Copy cell"));
    connect(DrillDown1, &QAction::triggered, this, &TFMonthly::DrillDown1Click);
    connect(ExpandGroup1, &QAction::triggered, this, &TFMonthly::ExpandGroup1Click);
    connect(CollapseGroup1, &QAction::triggered, this, &TFMonthly::CollapseGroup1Click);
    connect(Postings1, &QAction::triggered, this, &TFMonthly::Postings1Click);
    connect(Details1, &QAction::triggered, this, &TFMonthly::Details1Click);
    connect(CopyCell1, &QAction::triggered, this, &TFMonthly::CopyCell1Click);
}

// ---- opening and building

void TFMonthly::show_analysis(Date end) {
    // Nothing happens while a build is running or while no core is attached.
    if (building() || !view_) return;
    view_->end = end;
    setWindowTitle(QStringLiteral("MINTOR2 - ") + acc_type_name(kTypeCategory, true) + QStringLiteral(" Analysis"));
    open_analysis();
}

void TFMonthly::open_analysis() {
    if (building() || !view_) return;
    BusyCursor busy;
    // Each opening starts at the chosen end date with every group collapsed.
    view_->start(view_->end);
    view_->collapse_all();
    take_list_font();
    if (isMinimized()) showNormal();
    showMaximized();
    raise();
    activateWindow();
    Back1->setEnabled(false);
    Label4->clear();
    // build_flag_ is 0 while the build runs. Close sets it to 1, and abort_requested reports that
    // to the build.
    build_flag_ = 0;
    paint_background(Panel4, kBuildColour);
    AnalysisBuildWatch watch;
    // The stage callback shows the stage and its hint, then processes pending events so the window
    // repaints and a Close pressed meanwhile is seen.
    watch.stage = [this](const QString& text, const QString& hint) {
        Label1->setText(text);
        Label1->setToolTip(hint);
        // the stage shows, and a Close pressed meanwhile is seen
        QApplication::processEvents();
    };
    watch.count = [this](const QString& text) { Label2->setText(text); };
    watch.abort_requested = [this] { return build_flag_ != 0; };
    // The build runs to its end, or until it stops on abort, before this call returns.
    const AnalysisBuild built = build_analysis(*core_, watch);
    Panel4->setPalette(QApplication::palette(Panel4));
    Label1->clear();
    Label1->setToolTip(QString());
    Label2->clear();
    StringGrid1->set_first_column_width(200);
    // close_confirmed_ keeps closeEvent from asking again, because the user has already chosen to
    // close.
    if (build_flag_ != 0) {
        // Close was pressed during the build: the window goes now the build has stopped
        build_flag_ = 1;
        close_confirmed_ = true;
        close();
        return;
    }
    build_flag_ = 1;
    // A failed build leaves the grid as it was.
    if (built == AnalysisBuild::Failed) return;
    // A new table gets a fresh splitter fit even if the divider was moved before.
    user_sized_ = false;
    show_analysis_grid();
    StringGrid1->setFocus();
}

void TFMonthly::fit_splitter() {
    // the grid as tall as its rows (within reason), the charts below take the rest; once the
    // user has moved the divider it stays where they put it
    const int total = Splitter1->height();
    if (total <= 0 || user_sized_) return;
    const int rows = StringGrid1->rowCount();
    int width = 0;
    for (int c = 0; c < StringGrid1->columnCount(); ++c) width += StringGrid1->columnWidth(c);
    // The horizontal scroll bar's height is added only when the columns together are wider than
    // the viewport.
    const bool scrolls = width > StringGrid1->viewport()->width();
    int want = StringGrid1->horizontalHeader()->height() + 2 * StringGrid1->frameWidth() + 2 +
               (scrolls ? StringGrid1->horizontalScrollBar()->sizeHint().height() : 0);
    for (int r = 0; r < rows; ++r) want += StringGrid1->rowHeight(r);
    // For example, with total 800 the charts get max(240, 320) = 320, and the grid gets min(want,
    // max(120, 480)), so 300 wanted rows give the grid 300 and the charts 500. With total 300 the
    // grid is capped at 120.
    const int charts = std::max(ChartPanel->minimumHeight(), total * 2 / 5);
    const int grid = std::min(want, std::max(120, total - charts));
    Splitter1->setSizes({grid, total - grid});
}

// ---- display

void TFMonthly::take_list_font() {
    // the grid takes the lists' font: the one chosen with "Font" in the postings list
    if (!FPstgs) return;
    const QFont f = FPstgs->DBGrid1->font();
    // The same font means nothing to redo.
    if (f == StringGrid1->font()) return;
    StringGrid1->setFont(f);
    const int height = QFontMetrics(f).height() + 8;
    StringGrid1->verticalHeader()->setDefaultSectionSize(height);
    // The default section size only covers new rows, so the rows already there are resized one by
    // one.
    for (int r = 0; r < StringGrid1->rowCount(); ++r) StringGrid1->setRowHeight(r, height);
}

void TFMonthly::show_analysis_grid() {
    if (!view_) return;
    Label4->setText(view_->group_caption());
    // The current row's account id is taken before the refresh so that fill_grid can select the
    // same account in the new rows.
    const int keep = row_accid(StringGrid1->currentRow());
    try {
        // If refresh throws, the assignment does not happen, so shown_ and the grid keep the
        // previous contents.
        shown_ = view_->refresh();
    } catch (const DbError& e) {
        show_msg(e.report());
        return;
    }
    Label3->setText(analysis_note(view_->mode));
    fill_grid(keep);
    fit_splitter();
}

void TFMonthly::redisplay() { show_analysis_grid(); }

void TFMonthly::fill_grid(int select_accid) {
    const AnalysisColumns& cols = shown_.columns;
    // The blocker keeps currentCellChanged from redrawing the charts while rows are half-filled.
    const QSignalBlocker block(StringGrid1);
    StringGrid1->clear();
    StringGrid1->setColumnCount(cols.count());
    StringGrid1->setHorizontalHeaderLabels(shown_.headings());
    // An empty result still gets one blank data row, so the totals row is always the last row and
    // the grid always has at least two rows. row_ids_ gets one entry per grid row, with 0 for the
    // blank row and the totals row.
    const int data_rows = std::max<int>(1, int(shown_.rows.size()));
    StringGrid1->setRowCount(data_rows + 1);
    row_ids_.clear();

    const QFont text_font = StringGrid1->font();
    QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    digits.setPointSizeF(text_font.pointSizeF());
    QFont bold = text_font;
    bold.setBold(true);
    QFont bold_digits = digits;
    bold_digits.setBold(true);
    const QColor negative(0xa0, 0x10, 0x10);
    const QColor totals_back = StringGrid1->palette().color(QPalette::Button);

    // Columns 0 and 1 hold text, with column 1 centred, where the "GROUP" marker sits. Columns
    // from 2 on hold figures: right-aligned, fixed-pitch, and red when the text starts with '-'.
    // strong makes the row bold.
    auto put = [&](int r, const QStringList& cells, bool strong, const QColor& back) {
        for (int c = 0; c < cols.count(); ++c) {
            auto* it = new QTableWidgetItem(cells.value(c));
            if (c >= 2) {
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                it->setFont(strong ? bold_digits : digits);
                if (cells.value(c).startsWith(QLatin1Char('-'))) it->setForeground(negative);
            } else {
                it->setTextAlignment((c == 1 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
                if (strong) it->setFont(bold);
            }
            if (back.isValid()) it->setBackground(back);
            StringGrid1->setItem(r, c, it);
        }
    };
    int select = 0;
    for (int r = 0; r < int(shown_.rows.size()); ++r) {
        const AnalysisRow& row = shown_.rows[size_t(r)];
        // Only groups at depth 0 are shown in bold.
        put(r, row.cells, row.is_group() && row.depth == 0, QColor());
        row_ids_ << row.accid;
        // The earlier account is selected again only if it had a positive id; otherwise row 0 is
        // selected.
        if (row.accid == select_accid && select_accid > 0) select = r;
    }
    if (shown_.rows.empty()) {
        put(0, QStringList(), false, QColor());
        row_ids_ << 0;
    }
    put(data_rows, shown_.totals, true, totals_back);
    row_ids_ << 0;

    // column 0 as wide as its widest text; the others fit their figures
    int widest = QFontMetrics(text_font).horizontalAdvance(shown_.headings().value(0));
    QFontMetrics bold_metrics(bold);
    for (int r = 0; r < StringGrid1->rowCount(); ++r)
        if (const QTableWidgetItem* it = StringGrid1->item(r, 0))
            widest = std::max(widest, bold_metrics.horizontalAdvance(it->text()));
    // Column 0 is measured in bold, since top-level groups and totals are bold, with 22 pixels of
    // padding.
    StringGrid1->set_first_column_width(widest + 10 + 12);
    // Figure columns get at least the width of a bold "+9,999.99" plus 14; only columns from 2 on
    // with a non-empty heading are widened.
    const int figure = QFontMetrics(bold_digits).horizontalAdvance(QStringLiteral("+9,999.99")) + 14;
    for (int c = 1; c < cols.count(); ++c) {
        StringGrid1->resizeColumnToContents(c);
        if (c >= 2 && !shown_.headings().value(c).isEmpty())
            StringGrid1->setColumnWidth(c, std::max(StringGrid1->columnWidth(c) + 6, figure));
    }
    // The Fix or Resize choice is applied again because column 0's width has just been set.
    StringGrid1->set_first_column_fixed(Fix1->isChecked());
    select_row(select);
    update_charts();
}

void TFMonthly::select_row(int row) {
    if (StringGrid1->rowCount() == 0) return;
    // The row is clamped into the grid; for example row 50 in a 10-row grid becomes 9. The current
    // column is kept if there is one, also clamped.
    row = std::clamp(row, 0, StringGrid1->rowCount() - 1);
    const int col = StringGrid1->currentColumn() >= 0 ? StringGrid1->currentColumn() : 0;
    StringGrid1->setCurrentCell(row, std::min(col, StringGrid1->columnCount() - 1));
}

// Any row outside row_ids_, including -1 for no current row, maps to account 0.
int TFMonthly::row_accid(int row) const { return row >= 0 && row < row_ids_.size() ? row_ids_[row] : 0; }

void TFMonthly::update_charts() {
    if (!core_ || !view_ || shown_.columns.keys.isEmpty()) return;
    const int row = StringGrid1->currentRow();
    // The totals row and the blank row of an empty table are not data rows; for these the row
    // chart is asked for row -1.
    const bool data = row >= 0 && row < int(shown_.rows.size()) && row < StringGrid1->rowCount() - 1;
    const QString ccy = core_->run.base_ccy;
    try {
        RowChart->show_row(analysis_row_chart(*core_, shown_, data ? row : -1), ccy);
    } catch (const DbError& e) {
        show_msg(e.report());
        return;
    }
    // The stack chart's title names the group shown, or "Top level", and the current mode.
    const QString level = view_->at_top() ? QStringLiteral("Top level") : view_->group.name;
    const char* mode = view_->mode == AnalysisMode::MonthOnMonth  ? "months"
                       : view_->mode == AnalysisMode::YearOnMonth ? "rolling years"
                                                                  : "years to month";
    LevelChart->show_stack(analysis_level_stack(shown_), level + QStringLiteral(": ") + QLatin1String(mode), ccy);
}

void TFMonthly::sort_rows(bool by_value) {
    (by_value ? ByValue1 : ByName1)->setChecked(true);
    // The menu tick changes even while busy, but the rows are only sorted when idle. The sort
    // reorders shown_ in place without asking the view again, then refills the grid on the same
    // account.
    if (!idle()) return;
    const int keep = row_accid(StringGrid1->currentRow());
    sort_analysis_rows(shown_, by_value);
    fill_grid(keep);
}

void TFMonthly::mode_clicked() {
    if (!idle()) return;
    // Year-on-Year is checked first, then Year-on-Month; Month-on-Month is the fallback.
    view_->mode = yrlyrdio->isChecked()     ? AnalysisMode::YearOnYear
                  : RollingRdio->isChecked() ? AnalysisMode::YearOnMonth
                                             : AnalysisMode::MonthOnMonth;
    redisplay();
}

void TFMonthly::step_month(int n) {
    if (!idle()) return;
    view_->step_month(n);
    redisplay();
}

// ---- menu and popup

void TFMonthly::Close1Click() {
    // During a build, Close only sets the flag. open_analysis sees it after the build stops and
    // closes the window there.
    if (building()) {
        build_flag_ = 1;  // the build stops at its next stage; the window closes after it
        return;
    }
    if (!ask_yes(QStringLiteral("Table will need to be rebuilt next time (slow) - are you sure you want to close?")))
        return;
    // Marks the close as confirmed so closeEvent does not ask a second time.
    close_confirmed_ = true;
    close();
}

void TFMonthly::closeEvent(QCloseEvent* e) {
    // A close during a build is refused for now and turned into an abort request. open_analysis
    // closes the window once the build returns.
    if (building()) {
        build_flag_ = 1;
        e->ignore();
        return;
    }
    // the window's own close button asks as "Close" does; the program closing it does not
    if (e->spontaneous() && !close_confirmed_ &&
        !ask_yes(QStringLiteral("Table will need to be rebuilt next time (slow) - are you sure you want to close?"))) {
        e->ignore();
        return;
    }
    // The flag is reset so that the next close asks again.
    close_confirmed_ = false;
    QMainWindow::closeEvent(e);
}

void TFMonthly::Back1Click() {
    if (!idle()) return;
    if (view_->at_top()) {
        Back1->setEnabled(false);
        return;
    }
    // back returns the account id of the group just left. If that group is in the new rows, and is
    // not the totals row, it is selected; otherwise row 0 is.
    const int left = view_->back();
    show_analysis_grid();
    const int row = row_ids_.indexOf(left);
    select_row(row >= 0 && row < StringGrid1->rowCount() - 1 ? row : 0);
    Back1->setEnabled(!view_->at_top());
}

// With show false, only the cell is recorded and the actions are enabled or disabled; no menu
// opens. The keyboard uses the current cell, and the mouse uses the cell under the point, so a
// click outside every cell does nothing.
void TFMonthly::open_popup(const QPoint& pos, bool from_keyboard, bool show) {
    if (!idle()) return;
    int r = StringGrid1->currentRow(), c = StringGrid1->currentColumn();
    if (!from_keyboard) {
        const QModelIndex at = StringGrid1->indexAt(pos);
        if (!at.isValid()) return;
        r = at.row();
        c = at.column();
    }
    if (r < 0) return;
    clicked_row_ = r;
    clicked_col_ = std::max(c, 0);
    StringGrid1->setCurrentCell(r, clicked_col_);
    for (QAction* a : {DrillDown1, ExpandGroup1, CollapseGroup1, Postings1, Details1}) a->setEnabled(false);
    CopyCell1->setEnabled(true);
    // On the totals row only Copy cell stays enabled. Group rows get drill-down, expand, collapse
    // and details; account rows get postings, collapse and details.
    const bool data_row = r < StringGrid1->rowCount() - 1;
    if (data_row) {
        Details1->setEnabled(true);
        CollapseGroup1->setEnabled(true);
        const QTableWidgetItem* g = StringGrid1->item(r, 1);
        if (g && g->text() == QStringLiteral("GROUP")) {
            DrillDown1->setEnabled(true);
            ExpandGroup1->setEnabled(true);
        } else {
            Postings1->setEnabled(true);
        }
    }
    if (!show) return;
    const QRect cell = StringGrid1->visualRect(StringGrid1->model()->index(r, clicked_col_));
    // From the keyboard, the menu opens at the bottom-left corner of the cell.
    const QPoint at = from_keyboard ? cell.bottomLeft() : pos;
    PopupMenu1->popup(StringGrid1->viewport()->mapToGlobal(at));
}

void TFMonthly::DrillDown1Click() {
    if (!idle()) return;
    const int accid = row_accid(clicked_row_);
    // If the view refuses the drill-down, Back and the grid stay as they were.
    if (accid <= 0 || !view_->drill_down(accid)) return;
    Back1->setEnabled(true);
    show_analysis_grid();
    select_row(0);
}

void TFMonthly::ExpandGroup1Click() {
    if (!idle()) return;
    const int accid = row_accid(clicked_row_);
    if (accid <= 0) return;
    view_->expand_group(accid);
    show_analysis_grid();
}

void TFMonthly::CollapseGroup1Click() {
    if (!idle()) return;
    // The view finds the group from the grid row index, not from the account id; the id is only
    // checked to be positive.
    if (row_accid(clicked_row_) <= 0 || !view_->collapse_group_of_row(clicked_row_)) return;
    show_analysis_grid();
}

void TFMonthly::Postings1Click() {
    if (!idle()) return;
    const int accid = row_accid(clicked_row_);
    const QTableWidgetItem* g = StringGrid1->item(clicked_row_, 1);
    // Group rows, the totals row and the blank row, which all have id 0 or the GROUP marker, open
    // nothing.
    if (accid <= 0 || (g && g->text() == QStringLiteral("GROUP"))) return;
    MainHooks& h = main_hooks();
    const QTableWidgetItem* head = StringGrid1->horizontalHeaderItem(clicked_col_);
    int key = 0;
    // On a month column such as "202403", the list opens at the account's first posting in that
    // month. On a year column, or when the month has no posting, the list opens for the account
    // without a position.
    if (head && is_month_heading(head->text(), key)) {
        // the list stands on the month's first posting of the account
        int txn = 0;
        try {
            txn = first_posting_in_month(*core_, accid, key);
        } catch (const DbError& e) {
            show_msg(e.report());
            return;
        }
        if (txn > 0) {
            call_hook(h.open_postings_at, QStringLiteral("Postings"), accid, txn);
            return;
        }
    }
    call_hook(h.open_postings, QStringLiteral("Postings"), accid);
}

void TFMonthly::Details1Click() {
    if (!idle()) return;
    const int accid = row_accid(clicked_row_);
    if (accid > 0) call_hook(main_hooks().acc_details, QStringLiteral("Details"), accid);
}

void TFMonthly::CopyCell1Click() {
    const QTableWidgetItem* it = StringGrid1->item(clicked_row_, clicked_col_);
    // An empty cell copies empty text.
    text_to_clipboard(it ? it->text() : QString());
}

void TFMonthly::ToClipboard1Click() {
    if (!idle()) return;
    // The window title and group caption head the copy; the mode note follows in parentheses.
    grid_to_clipboard(StringGrid1, windowTitle() + QStringLiteral("  ") + Label4->text(),
                      QStringLiteral("(") + Label3->text() + QStringLiteral(")"));
}

bool TFMonthly::ChartToFile1Click(QString* path) {
    if (!idle()) return false;
    QString name;
    // The file name is numbered through the core; if no name is given back, nothing is written.
    if (!make_numbered_file_name(*core_, QStringLiteral("anlsys"), QStringLiteral(".png"), name)) return false;
    // The whole chart panel is grabbed, so both charts go into one image.
    if (!ChartPanel->grab().save(name, "PNG")) {
        show_msg(QStringLiteral("Cannot write ") + dquote(name));
        return false;
    }
    // The path is handed back only when the caller asked for it.
    if (path) *path = name;
    show_msg(QStringLiteral("Exported OK to ") + name);
    return true;
}

void TFMonthly::Rebuild1Click() {
    if (!idle()) return;
    if (!ask_yes(QStringLiteral("Rebuild is slow - are you sure?"))) return;
    // The row map is emptied before the slow rebuild, so no row action can reach an old account
    // while the build runs.
    row_ids_.clear();
    open_analysis();
}

}  // namespace mintor::forms
