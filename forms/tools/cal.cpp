/*
 * A date-picking dialog with a month grid, year and month navigation, a date line and an options
 * page that sets the Julian-to-Gregorian change. cur_ holds the shown date: each navigation
 * changes it and then calls refresh, which rewrites the year and month buttons, the date line and
 * the grid. Callers go through ask_date or the pick helpers, which all use run_calendar; it runs
 * the dialog modally and hands back cur_ when accepted. fill_grid leaves out the days dropped at
 * the calendar change, and while it runs, filling_ makes grid_click ignore clicks.
 */
#include "forms/tools/cal.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "forms/common/named_widget.h"
#include "forms/common/window_life.h"
#include "forms/main/fcore.h"
#include "forms/main/mainhooks.h"
#include "forms/common/mydbgridb.h"
#include "forms/common/uitext.h"
#include "qwellib/dialogs.h"

namespace mintor::forms {

using namespace qwel;

// Set by the first dialog made; the destructor clears it only when it points at that dialog.
TFCal* FCal = nullptr;

namespace {
// Width of each of the seven grid columns in pixels; the grid's fixed size is derived from it.
constexpr int kColWidth = 48;
// The default title. ask_date puts it back after using a caller's caption.
const QString kCaption = QStringLiteral(" Calendar");

QPushButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Without auto-default, a focused button doesn't take Enter, so Enter goes to OKBtn, the one
    // default button.
    b->setAutoDefault(false);
    return b;
}
}  // namespace

TFCal::TFCal(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FCal"));
    setWindowTitle(kCaption);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    PageControl1 = named_widget<QTabWidget>(this, "PageControl1");
    PageControl1->setTabPosition(QTabWidget::South);
    v->addWidget(PageControl1);
    build_calendar_page();
    build_options_page();
    // Each time the Options tab (index 1) is shown, its edits are reloaded from the current change
    // dates, so text left there by a Cancel doesn't carry over.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1) show_options();
    });
    // The texts and grid are filled before the size is fixed, so sizeHint reflects the real
    // contents and the dialog can't be resized afterwards.
    cur_ = today();
    refresh();
    layout()->activate();
    setFixedSize(sizeHint());
    life_ = std::make_unique<WindowLife>(this);
    if (!FCal) FCal = this;
}

TFCal::~TFCal() {
    if (FCal == this) FCal = nullptr;
}

void TFCal::build_calendar_page() {
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    PageControl1->addTab(TabSheet1, QStringLiteral("Calendar"));
    auto* v = new QVBoxLayout(TabSheet1);

    auto* yr = new QHBoxLayout;
    PrevYearBtn = button(TabSheet1, "PrevYearBtn", QStringLiteral("<"));
    YearBtn = button(TabSheet1, "YearBtn", QString());
    YearBtn->setToolTip(QStringLiteral("Click to enter a year"));
    NextYearBtn = button(TabSheet1, "NextYearBtn", QStringLiteral(">"));
    yr->addWidget(PrevYearBtn);
    yr->addWidget(YearBtn, 1);
    yr->addWidget(NextYearBtn);
    v->addLayout(yr);

    MonthPnl = named_widget<QFrame>(TabSheet1, "MonthPnl");
    MonthPnl->setToolTip(QStringLiteral("Right click to select month"));
    MonthPnl->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* mo = new QHBoxLayout(MonthPnl);
    mo->setContentsMargins(0, 0, 0, 0);
    PrevMonthBtn = button(MonthPnl, "PrevMonthBtn", QStringLiteral("<"));
    MonthBtn = button(MonthPnl, "MonthBtn", QString());
    MonthBtn->setToolTip(QStringLiteral("Right click to select month"));
    MonthBtn->setContextMenuPolicy(Qt::CustomContextMenu);
    NextMonthBtn = button(MonthPnl, "NextMonthBtn", QStringLiteral(">"));
    mo->addWidget(PrevMonthBtn);
    mo->addWidget(MonthBtn, 1);
    mo->addWidget(NextMonthBtn);
    v->addWidget(MonthPnl);

    MonthMenu = named_widget<QMenu>(this, "MonthMenu");
    for (int m = 1; m <= 12; ++m) {
        QAction* a = MonthMenu->addAction(month_name(m));
        // Changes only the month; the year and day in cur_ are kept.
        connect(a, &QAction::triggered, this, [this, m] {
            cur_.month = quint16(m);
            refresh();
        });
    }

    // Row 0 holds the weekday headings and rows 1 to 6 the weeks. Six rows always suffice, since
    // 31 days span at most six calendar weeks.
    StringGrid1 = named_widget<QTableWidget>(TabSheet1, "StringGrid1", 7, 7);
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int row_h = StringGrid1->fontMetrics().height() + 8;
    for (int c = 0; c < 7; ++c) StringGrid1->setColumnWidth(c, kColWidth);
    for (int r = 0; r < 7; ++r) StringGrid1->setRowHeight(r, row_h);
    // Exactly seven columns and seven rows plus the frame on both sides; with the scroll bars off,
    // the whole month shows at once.
    StringGrid1->setFixedSize(7 * kColWidth + 2 * StringGrid1->frameWidth(),
                              7 * row_h + 2 * StringGrid1->frameWidth());
    for (int c = 0; c < 7; ++c) {
        // Column c is headed by weekday c + 1, which matches fill_grid placing day 1 in column
        // weekday − 1.
        auto* it = new QTableWidgetItem(QStringLiteral(" ") + day_abbrev(c + 1));
        // Heading cells are enabled but not selectable, and grid_click ignores row 0 as well.
        it->setFlags(Qt::ItemIsEnabled);
        QFont f = it->font();
        f.setBold(true);
        it->setFont(f);
        StringGrid1->setItem(0, c, it);
    }
    v->addWidget(StringGrid1, 0, Qt::AlignHCenter);

    auto* bottom = new QHBoxLayout;
    DateEdit = named_widget<QLineEdit>(TabSheet1, "DateEdit");
    DateEdit->installEventFilter(this);
    TodayBtn = button(TabSheet1, "TodayBtn", QStringLiteral("Today"));
    OKBtn = button(TabSheet1, "OKBtn", QStringLiteral("OK"));
    OKBtn->setDefault(true);
    CancelBtn = button(TabSheet1, "CancelBtn", QStringLiteral("Cancel"));
    bottom->addWidget(DateEdit, 1);
    bottom->addWidget(TodayBtn);
    bottom->addWidget(OKBtn);
    bottom->addWidget(CancelBtn);
    v->addLayout(bottom);

    connect(PrevYearBtn, &QPushButton::clicked, this, [this] { cur_ = prev_year(cur_); refresh(); });
    connect(NextYearBtn, &QPushButton::clicked, this, [this] { cur_ = next_year(cur_); refresh(); });
    connect(PrevMonthBtn, &QPushButton::clicked, this, [this] { cur_ = prev_month(cur_); refresh(); });
    connect(NextMonthBtn, &QPushButton::clicked, this, [this] { cur_ = next_month(cur_); refresh(); });
    connect(YearBtn, &QPushButton::clicked, this, &TFCal::YearBtnClick);
    // A left click on the month button, or a right click on it or on its panel, pops the month
    // list up at the pointer.
    auto month_menu = [this] { MonthMenu->popup(QCursor::pos()); };
    connect(MonthBtn, &QPushButton::clicked, this, month_menu);
    connect(MonthBtn, &QWidget::customContextMenuRequested, this, month_menu);
    connect(MonthPnl, &QWidget::customContextMenuRequested, this, month_menu);
    // A single click picks a day and accepts only under the one-click setting; a double click
    // always accepts.
    connect(StringGrid1, &QTableWidget::cellClicked, this, [this](int r, int c) { grid_click(r, c, false); });
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, [this](int r, int c) { grid_click(r, c, true); });
    connect(TodayBtn, &QPushButton::clicked, this, &TFCal::TodayBtnClick);
    connect(OKBtn, &QPushButton::clicked, this, &TFCal::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TFCal::build_options_page() {
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Options"));
    auto* v = new QVBoxLayout(TabSheet2);
    GroupBox1 = named_widget<QGroupBox>(TabSheet2, "GroupBox1", QStringLiteral("Transition from Julian to Gregorian calendar"));
    auto* g = new QGridLayout(GroupBox1);
    // Whatever these edits hold is replaced by show_options each time the tab opens.
    JulianEdit = named_widget<QLineEdit>(GroupBox1, "JulianEdit", QStringLiteral("yyyy-mm-dd"));
    JulianEdit->setToolTip(QStringLiteral("date in format yyyy-mm-dd ( see ISO 8601 )"));
    GregorianEdit = named_widget<QLineEdit>(GroupBox1, "GregorianEdit", QStringLiteral("yyyy-mm-dd"));
    g->addWidget(new QLabel(QStringLiteral("last Julian day"), GroupBox1), 0, 0);
    g->addWidget(JulianEdit, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("first Gregorian day"), GroupBox1), 1, 0);
    g->addWidget(GregorianEdit, 1, 1);
    v->addWidget(GroupBox1);

    DefaultsBtn = button(TabSheet2, "DefaultsBtn", QStringLiteral("some defaults"));
    DefaultsBtn->setToolTip(display_text(QStringLiteral("a huge variety of national transitions to Gregorian calendar since 1582") +
                                         QStringLiteral("\r") +
                                         QStringLiteral("complicated by significant changes to national boundaries since then")));
    DefaultsMenu = named_widget<QMenu>(this, "DefaultsMenu");
    struct Preset {
        const char* name;
        const char* last_julian;
        const char* first_gregorian;
    };
    static const Preset presets[] = {
        {"Spain / Portugal / Italy / Poland ", "1582-10-04", "1582-10-15"},
        {"France", "1582-12-09", "1582-12-20"},
        {"Denmark / Norway", "1700-02-18", "1700-03-01"},
        {"Great Britain and (then) colonies", "1752-09-02", "1752-09-14"},
    };
    // Choosing a preset only fills the two edits; nothing takes effect until OptOKBtnClick
    // validates them. Each lambda copies its preset, whose pointers refer to string literals that
    // live for the whole run.
    for (const Preset& p : presets) {
        QAction* a = DefaultsMenu->addAction(QString::fromLatin1(p.name));
        connect(a, &QAction::triggered, this, [this, p] {
            JulianEdit->setText(QString::fromLatin1(p.last_julian));
            GregorianEdit->setText(QString::fromLatin1(p.first_gregorian));
        });
    }
    // The preset menu opens just below the button's bottom-left corner.
    connect(DefaultsBtn, &QPushButton::clicked, this,
            [this] { DefaultsMenu->popup(DefaultsBtn->mapToGlobal(QPoint(0, DefaultsBtn->height()))); });

    auto* row = new QHBoxLayout;
    OptOKBtn = button(TabSheet2, "OptOKBtn", QStringLiteral("OK"));
    OptCancelBtn = button(TabSheet2, "OptCancelBtn", QStringLiteral("Cancel"));
    row->addWidget(DefaultsBtn);
    row->addStretch(1);
    row->addWidget(OptOKBtn);
    row->addWidget(OptCancelBtn);
    v->addLayout(row);
    v->addStretch(1);
    connect(OptOKBtn, &QPushButton::clicked, this, &TFCal::OptOKBtnClick);
    // Cancel returns to the calendar page without saving; the edits are reloaded from the stored
    // dates the next time the tab opens.
    connect(OptCancelBtn, &QPushButton::clicked, this, [this] { PageControl1->setCurrentIndex(0); });
}

bool TFCal::one_click() const {
    Core* c = app_core();
    // False when there is no core.
    return c && c->settings.one_click_select;
}

void TFCal::set_current(Date d) {
    cur_ = d;
    refresh();
}

QString TFCal::cell_text(int row, int col) const {
    QTableWidgetItem* it = StringGrid1->item(row, col);
    // Empty for a cell that has no item.
    return it ? it->text() : QString();
}

void TFCal::refresh() {
    YearBtn->setText(QString::number(cur_.year));
    MonthBtn->setText(month_name(cur_.month));
    // OKBtnClick reads back only the first ten characters of this text.
    DateEdit->setText(format_date_bracket_day(cur_));
    fill_grid();
}

void TFCal::fill_grid() {
    // Guards grid_click while the cells are rebuilt and the current cell is set.
    filling_ = true;
    StringGrid1->clearSelection();
    // Rows 1 to 6 get fresh empty items, which drops the previous month's text and day numbers.
    // Cells left outside the month therefore stay blank, and grid_click refuses them.
    for (int r = 1; r < 7; ++r)
        for (int c = 0; c < 7; ++c) {
            auto* it = new QTableWidgetItem;
            it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            StringGrid1->setItem(r, c, it);
        }
    // month lengths of the shown year, February by the rule in force at the current date
    static const int standard[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 0; m < 12; ++m) month_days_[m] = standard[m];
    if (is_leap_year(cur_.year, cur_)) month_days_[1] = 29;
    // With a month out of range, the grid is left blank; filling_ still has to be cleared before
    // returning.
    if (cur_.month < 1 || cur_.month > 12) {
        filling_ = false;
        return;
    }
    const int len = month_days_[cur_.month - 1];
    const Date lj = last_julian_day();
    const Date fg = first_gregorian_day();
    int row = 1;
    // The column is the first day's weekday minus one, clamped at 0.
    int col = weekday(Date{cur_.year, cur_.month, 1}) - 1;
    if (col < 0) col = 0;
    int day = 1;
    // Stops when the month's days are used up or all six week rows are full.
    while (day <= len && row < 7) {
        QTableWidgetItem* it = StringGrid1->item(row, col);
        // The day number is right-aligned in two places after two spaces, so 5 shows as "   5".
        it->setText(QStringLiteral("  ") + QStringLiteral("%1").arg(day, 2));
        // The day number is kept in UserRole; grid_click takes it from there, not from the text.
        it->setData(Qt::UserRole, day);
        if (day == cur_.day) StringGrid1->setCurrentCell(row, col);
        const bool is_last_julian = cur_.year == lj.year && cur_.month == lj.month && day == lj.day;
        if (is_last_julian) {
            // the month ends at the change when the first Gregorian day is in a later month
            if (fg.year != lj.year || fg.month != lj.month) break;
            // The next cell jumps to the first Gregorian day. With 1582-10-04 and 1582-10-15, the
            // 4th is followed by the 15th and days 5 to 14 never appear; the loop still ends at
            // the month's standard length.
            day = fg.day;
        } else {
            ++day;
        }
        // Wraps to column 0 of the next week row after column 6.
        if (++col > 6) {
            col = 0;
            ++row;
        }
    }
    filling_ = false;
}

void TFCal::grid_click(int row, int col, bool dbl) {
    // Header-row clicks and clicks during a rebuild are ignored, as are blank cells with no day
    // number.
    if (filling_ || row < 1) return;
    QTableWidgetItem* it = StringGrid1->item(row, col);
    if (!it || !it->data(Qt::UserRole).isValid()) return;
    // Only the day changes; the year and month stay as shown.
    cur_.day = quint16(it->data(Qt::UserRole).toInt());
    DateEdit->setText(format_date_bracket_day(cur_));
    // Accepts on a double click, or on any click when the one-click setting is on.
    if (dbl || one_click()) accept();
}

void TFCal::YearBtnClick() {
    int y = cur_.year;
    // The prompt starts at the shown year; cancelling it changes nothing.
    if (!ask_int(QStringLiteral("Enter year"), y)) return;
    if (y == 0) {
        show_msg(QStringLiteral("Year 0 does not exist, the Julian calendar jumps from 1BC to 1AD"));
        return;
    }
    // Years outside 1 to 9999 are refused with a message, leaving cur_ as it was.
    if (y < 1 || y > 9999) {
        show_msg(QStringLiteral("Year ") + QString::number(y) + QStringLiteral(" is out of range (1 - 9999)"));
        return;
    }
    cur_.year = quint16(y);
    refresh();
}

void TFCal::TodayBtnClick() {
    cur_ = today();
    refresh();
    if (one_click()) accept();
}

void TFCal::OKBtnClick() {
    Date d;
    // The date line may have been typed into. If its first ten characters don't parse, an empty
    // Date{} is accepted and handed back to the caller.
    if (!parse_date(DateEdit->text().left(10), d)) d = Date{};
    cur_ = d;
    accept();
}

void TFCal::show_options() {
    JulianEdit->setText(format_date(last_julian_day()));
    GregorianEdit->setText(format_date(first_gregorian_day()));
}

void TFCal::OptOKBtnClick() {
    Date lj, fg;
    // If either date fails to parse, the edits stay as they are and no message is shown.
    if (!parse_date(JulianEdit->text(), lj) || !parse_date(GregorianEdit->text(), fg)) return;
    // Checks only the field ranges, so a day is allowed up to 31 in any month.
    auto real = [](Date d) { return d.year >= 1 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= 31; };
    if (!real(lj) || !real(fg)) {
        show_msg(QStringLiteral("Calendar change not made: both dates must be real dates (yyyy-mm-dd)"));
        return;
    }
    // The first Gregorian day must be strictly later than the last Julian day.
    if (compare_date(fg, lj) <= 0) {
        show_msg(QStringLiteral("Calendar change not made: the first Gregorian day must come after the last Julian day"));
        return;
    }
    set_calendar_change(lj, fg);
    PageControl1->setCurrentIndex(0);
    // After saving, the calendar page opens on the first Gregorian day, so the jump is in view.
    cur_ = fg;
    refresh();
}

bool TFCal::run_calendar(Date& date) {
    // Year 0, year 9999 and out-of-range months or days are treated as no date, and the calendar
    // opens on today instead.
    const bool plausible = date.year != 0 && date.year != 9999 && date.month >= 1 && date.month <= 12 &&
                           date.day >= 1 && date.day <= 31;
    cur_ = plausible ? date : today();
    PageControl1->setCurrentIndex(0);
    refresh();
    // exec makes this modal; date is written only when the dialog is accepted, so a cancel leaves
    // it untouched.
    if (exec() != QDialog::Accepted) return false;
    date = cur_;
    return true;
}

bool TFCal::ask_date(const QString& caption, Date& date) {
    // A blank caption keeps the default title. The default is restored afterwards so the next call
    // starts from it.
    setWindowTitle(caption.trimmed().isEmpty() ? kCaption : caption);
    const bool ok = run_calendar(date);
    setWindowTitle(kCaption);
    return ok;
}

bool TFCal::pick_date_into_edit(QLineEdit* edit) {
    Date d;
    // An edit that doesn't parse, or that holds the null date, opens the calendar on today.
    if (!parse_date(edit->text(), d) || is_null_date(d)) d = today();
    if (!run_calendar(d)) return false;
    // Copies the dialog's date line as shown, in its bracket-day form, rather than formatting
    // cur_.
    edit->setText(DateEdit->text());
    return true;
}

bool TFCal::pick_plain_date_into_edit(QLineEdit* edit) {
    Date d;
    if (!parse_date(edit->text(), d) || is_null_date(d)) d = today();
    if (!run_calendar(d)) return false;
    // Writes the chosen date through format_date, unlike pick_date_into_edit.
    edit->setText(format_date(d));
    return true;
}

bool TFCal::eventFilter(QObject* o, QEvent* e) {
    if (o == DateEdit && (e->type() == QEvent::MouseButtonRelease || e->type() == QEvent::FocusIn))
        QTimer::singleShot(0, DateEdit, &QLineEdit::selectAll);
    return QDialog::eventFilter(o, e);
}

}  // namespace mintor::forms
