/*
 * Imports a bank statement file into one account in two stages, preview and commit.
 * PreviewBtnClick reads the file with the chosen format, date order and CSV mapping, picks one
 * statement from the file and applies any closing balance the user typed. prepare_import then
 * turns it into preview_, with one ImportLine per grid row. The pick buttons change the accounts
 * of the selected lines in preview_, and ImportBtnClick writes them with commit_import, then
 * checks the closing balance and may reconcile. previewed_ gates importing and picking, and any
 * user change to the file, format, dates, account or statement clears it. filling_ silences the
 * change handlers while the code fills widgets itself. mapping_chosen_ marks that read_opts_.csv
 * came from the CSV columns dialog.
 */
#include "forms/import/stmtimport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/balances/reconcile.h"
#include "core/db/sql.h"
#include "core/db/transactions.h"
#include "core/import/csv_mapping_store.h"
#include "core/import/statement_amount.h"
#include "core/import/text_file.h"
#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "core/store/notes.h"
#include "forms/accounts/acc_pick.h"
#include "forms/common/mydbgridb.h"
#include "forms/common/named_widget.h"
#include "forms/common/window_life.h"
#include "forms/import/csvmap.h"
#include "forms/import/imprules.h"
#include "forms/main/fcore.h"
#include "forms/main/mainhooks.h"
#include "forms/common/placement.h"
#include "qwellib/amounts.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor::forms {

using namespace qwel;

// Set by the constructor. The destructor clears it only while it still points at this window. The
// main window's import_statement hook reaches the window through this pointer.
TFStmtImport* FStmtImport = nullptr;

namespace {
// The column order of the lines grid, matching the header labels. ColCount is the number of
// columns.
enum Col { ColTake, ColDate, ColAmount, ColPayee, ColStatus, ColBecomes, ColCount };

QPushButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}
}  // namespace

TFStmtImport::TFStmtImport(QWidget* parent) : QMainWindow(parent) {
    FStmtImport = this;
    setObjectName(QStringLiteral("FStmtImport"));
    setWindowTitle(QStringLiteral("Import statement"));
    build_widgets();
    // Falls back to 1280x800 when there is no primary screen. The window is at most 1000x600, less
    // a 20 px and 60 px margin on small screens; for example an 800x600 screen gives 780x540.
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                          : QRect(0, 0, 1280, 800);
    resize(std::min(1000, screen.width() - 20), std::min(600, screen.height() - 60));
    life_ = std::make_unique<WindowLife>(this);
    // Without an application core, open_for returns at once and Preview, Import and the pick
    // buttons do nothing.
    if (Core* c = app_core()) attach_core(c);
    // The hook captures no this and goes through FStmtImport. The destructor also resets the hook.
    main_hooks().import_statement = [](int accid) {
        if (FStmtImport) FStmtImport->open_for(accid);
    };
}

TFStmtImport::~TFStmtImport() {
    main_hooks().import_statement = nullptr;
    if (FStmtImport == this) FStmtImport = nullptr;
}

void TFStmtImport::attach_core(Core* c) { core_ = c; }
Core* TFStmtImport::core() const { return core_; }

void TFStmtImport::build_widgets() {
    auto* central = new QWidget(this);
    setCentralWidget(central);

    FileEdit = named_widget<QLineEdit>(central, "FileEdit");
    FileEdit->setPlaceholderText(QStringLiteral("OFX, QFX, QIF or CSV file"));
    BrowseBtn = button(central, "BrowseBtn", QStringLiteral("&Browse..."));
    FormatCombo = named_widget<QComboBox>(central, "FormatCombo");
    // Each item carries its enum value as data, and PreviewBtnClick turns currentData back into
    // StatementFormat and DateOrder, so the item order does not matter.
    FormatCombo->addItem(QStringLiteral("From the file"), int(StatementFormat::Unknown));
    FormatCombo->addItem(QStringLiteral("OFX / QFX"), int(StatementFormat::Ofx));
    FormatCombo->addItem(QStringLiteral("QIF"), int(StatementFormat::Qif));
    FormatCombo->addItem(QStringLiteral("CSV"), int(StatementFormat::Csv));
    DatesCombo = named_widget<QComboBox>(central, "DatesCombo");
    DatesCombo->addItem(QStringLiteral("Dates: from the file"), int(DateOrder::Auto));
    DatesCombo->addItem(QStringLiteral("Day/month/year"), int(DateOrder::DayMonthYear));
    DatesCombo->addItem(QStringLiteral("Month/day/year"), int(DateOrder::MonthDayYear));
    DatesCombo->addItem(QStringLiteral("Year-month-day"), int(DateOrder::YearMonthDay));
    CsvBtn = button(central, "CsvBtn", QStringLiteral("CSV &columns..."));
    AccountCombo = named_widget<QComboBox>(central, "AccountCombo");
    AccountCombo->setMinimumContentsLength(28);
    StatementCombo = named_widget<QComboBox>(central, "StatementCombo");
    StatementCombo->setMinimumContentsLength(40);
    // Shown only after a preview of a file that holds more than one statement.
    StatementCombo->hide();
    ClosingEdit = named_widget<QLineEdit>(central, "ClosingEdit");
    ClosingEdit->setPlaceholderText(QStringLiteral("from the file"));
    ClosingEdit->setAlignment(Qt::AlignRight);
    ClosingEdit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Wide enough for "-00,000,000.00" in the fixed font, plus 16 px.
    ClosingEdit->setFixedWidth(QFontMetrics(ClosingEdit->font()).horizontalAdvance(QStringLiteral("-00,000,000.00")) + 16);
    ClosingDateEdit = named_widget<QLineEdit>(central, "ClosingDateEdit");
    ClosingDateEdit->setPlaceholderText(QStringLiteral("yyyy-mm-dd"));
    ClosingDateEdit->setFixedWidth(ClosingDateEdit->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + 20);
    PreviewBtn = button(central, "PreviewBtn", QStringLiteral("&Preview"));

    auto* grid = new QGridLayout;
    auto* file_label = new QLabel(QStringLiteral("&File"), central);
    file_label->setBuddy(FileEdit);
    grid->addWidget(file_label, 0, 0);
    grid->addWidget(FileEdit, 0, 1, 1, 3);
    grid->addWidget(BrowseBtn, 0, 4);
    grid->addWidget(FormatCombo, 0, 5);
    grid->addWidget(DatesCombo, 0, 6);
    grid->addWidget(CsvBtn, 0, 7);
    auto* acc_label = new QLabel(QStringLiteral("&Account"), central);
    acc_label->setBuddy(AccountCombo);
    grid->addWidget(acc_label, 1, 0);
    grid->addWidget(AccountCombo, 1, 1, 1, 3);
    auto* closing_label = new QLabel(QStringLiteral("Closing &balance"), central);
    closing_label->setBuddy(ClosingEdit);
    grid->addWidget(closing_label, 1, 4, Qt::AlignRight);
    auto* closing_row = new QHBoxLayout;
    closing_row->addWidget(ClosingEdit);
    closing_row->addWidget(new QLabel(QStringLiteral("on"), central));
    closing_row->addWidget(ClosingDateEdit);
    closing_row->addStretch();
    grid->addLayout(closing_row, 1, 5, 1, 2);
    grid->addWidget(PreviewBtn, 1, 7);
    auto* stmt_label = new QLabel(QStringLiteral("&Statement"), central);
    stmt_label->setBuddy(StatementCombo);
    stmt_label->hide();
    // The label follows the combo: when clearing empties it, the index becomes -1, the count is 0
    // and the label hides.
    connect(StatementCombo, &QComboBox::currentIndexChanged, stmt_label, [stmt_label, this] {
        stmt_label->setVisible(StatementCombo->count() > 0);
    });
    grid->addWidget(stmt_label, 2, 0);
    grid->addWidget(StatementCombo, 2, 1, 1, 5);
    grid->setColumnStretch(1, 1);

    ErrorLbl = named_widget<QLabel>(central, "ErrorLbl");
    ErrorLbl->setStyleSheet(QStringLiteral("color: #b00020;"));
    ErrorLbl->setWordWrap(true);
    ErrorLbl->hide();

    LinesGrid = named_widget<QTableWidget>(central, "LinesGrid", 0, ColCount);
    LinesGrid->setHorizontalHeaderLabels({QStringLiteral("Take"), QStringLiteral("Date"), QStringLiteral("Amount"),
                                          QStringLiteral("Payee"), QStringLiteral("Status"), QStringLiteral("Becomes")});
    LinesGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    LinesGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LinesGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LinesGrid->verticalHeader()->hide();
    LinesGrid->verticalHeader()->setDefaultSectionSize(LinesGrid->fontMetrics().height() + 8);
    LinesGrid->setAlternatingRowColors(true);
    QHeaderView* h = LinesGrid->horizontalHeader();
    // Metrics of the fixed font, because show_lines draws amounts in it.
    const QFontMetrics fm(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    LinesGrid->setColumnWidth(ColTake, 48);
    LinesGrid->setColumnWidth(ColDate, LinesGrid->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + 24);
    LinesGrid->setColumnWidth(ColAmount, fm.horizontalAdvance(QStringLiteral("-0,000,000.00")) + 20);
    LinesGrid->setColumnWidth(ColPayee, 240);
    LinesGrid->setColumnWidth(ColStatus, LinesGrid->fontMetrics().horizontalAdvance(QStringLiteral("duplicate")) + 28);
    h->setStretchLastSection(true);

    SummaryLbl = named_widget<QLabel>(central, "SummaryLbl");
    CptyBtn = button(central, "CptyBtn", QStringLiteral("Cou&nterparty..."));
    CptyBtn->setToolTip(QStringLiteral("Choose the counterparty of the selected lines"));
    TfrBtn = button(central, "TfrBtn", QStringLiteral("&Transfer with..."));
    TfrBtn->setToolTip(QStringLiteral("The selected lines are transfers with another of your external accounts"));
    CtgyBtn = button(central, "CtgyBtn", QStringLiteral("Cate&gory..."));
    CtgyBtn->setToolTip(QStringLiteral("Choose the category or pot of the selected lines"));
    RulesBtn = button(central, "RulesBtn", QStringLiteral("R&ules..."));
    RulesBtn->setToolTip(QStringLiteral("The payee rules: text in a statement line -> counterparty, category"));
    auto* pick_row = new QHBoxLayout;
    pick_row->addWidget(SummaryLbl, 1);
    pick_row->addWidget(CptyBtn);
    pick_row->addWidget(TfrBtn);
    pick_row->addWidget(CtgyBtn);
    pick_row->addWidget(RulesBtn);

    BalanceLbl = named_widget<QLabel>(central, "BalanceLbl");
    BalanceLbl->setWordWrap(true);
    ReconcileChk = named_widget<QCheckBox>(central, "ReconcileChk", QStringLiteral("&Reconcile the account at the closing balance after the import"));
    ReconcileChk->setChecked(true);
    ImportBtn = button(central, "ImportBtn", QStringLiteral("&Import"));
    ImportBtn->setEnabled(false);
    CloseBtn = button(central, "CloseBtn", QStringLiteral("Close"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(ReconcileChk);
    bottom->addStretch();
    bottom->addWidget(ImportBtn);
    bottom->addWidget(CloseBtn);

    auto* top = new QVBoxLayout(central);
    top->addLayout(grid);
    top->addWidget(ErrorLbl);
    top->addWidget(LinesGrid, 1);
    top->addLayout(pick_row);
    top->addWidget(BalanceLbl);
    top->addLayout(bottom);

    connect(BrowseBtn, &QPushButton::clicked, this, &TFStmtImport::BrowseBtnClick);
    connect(CsvBtn, &QPushButton::clicked, this, &TFStmtImport::CsvBtnClick);
    connect(PreviewBtn, &QPushButton::clicked, this, [this] { PreviewBtnClick(); });
    connect(FileEdit, &QLineEdit::returnPressed, this, [this] { PreviewBtnClick(); });
    connect(ImportBtn, &QPushButton::clicked, this, [this] { ImportBtnClick(); });
    connect(CloseBtn, &QPushButton::clicked, this, &QWidget::close);
    connect(CptyBtn, &QPushButton::clicked, this, &TFStmtImport::CptyBtnClick);
    connect(TfrBtn, &QPushButton::clicked, this, &TFStmtImport::TfrBtnClick);
    connect(CtgyBtn, &QPushButton::clicked, this, &TFStmtImport::CtgyBtnClick);
    connect(RulesBtn, &QPushButton::clicked, this, &TFStmtImport::RulesBtnClick);
    // a new file, format or account asks for a new preview before anything is imported
    auto stale = [this] {
        previewed_ = false;
        ImportBtn->setEnabled(false);
    };
    // textEdited fires only on typing, not on setText, which is why BrowseBtnClick resets
    // mapping_chosen_ itself.
    connect(FileEdit, &QLineEdit::textEdited, this, [this, stale] {
        mapping_chosen_ = false;
        stale();
    });
    // PreviewBtnClick refills this combo during a preview under filling_. Without the check, that
    // refill would mark the preview it is making as stale.
    connect(StatementCombo, &QComboBox::currentIndexChanged, this, [this, stale] {
        if (!filling_) stale();
    });
    // Format and date changes keep mapping_chosen_, so a mapping picked in the columns dialog
    // survives them.
    connect(FormatCombo, &QComboBox::currentIndexChanged, this, stale);
    connect(DatesCombo, &QComboBox::currentIndexChanged, this, stale);
    // Mappings are remembered per account, so choosing another account drops a chosen mapping.
    // Refills by fill_accounts are ignored.
    connect(AccountCombo, &QComboBox::currentIndexChanged, this, [this, stale] {
        if (filling_) return;
        mapping_chosen_ = false;
        stale();
    });
    // Only the Take column is user-changeable. The code's own setItem and setCheckState calls also
    // fire itemChanged, which filling_ filters out. A tick updates the line's take flag in
    // preview_, so Import sees it.
    connect(LinesGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        if (filling_ || it->column() != ColTake) return;
        const int row = it->row();
        if (row < 0 || row >= int(preview_.lines.size())) return;
        preview_.lines[size_t(row)].take = it->checkState() == Qt::Checked;
        show_line(row);
        show_summary();
    });
    // A double-click on any column but Take opens the counterparty picker for the selection. On
    // Take it is left to the checkbox.
    connect(LinesGrid, &QTableWidget::cellDoubleClicked, this, [this](int, int col) {
        if (col == ColTake) return;
        CptyBtnClick();
    });
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, &QWidget::close);

    tab_chain({FileEdit, BrowseBtn, FormatCombo, DatesCombo, CsvBtn, AccountCombo, StatementCombo, ClosingEdit, ClosingDateEdit, PreviewBtn, LinesGrid, CptyBtn, TfrBtn, CtgyBtn, RulesBtn, ReconcileChk, ImportBtn, CloseBtn});
}

// Keeps accid when it is positive, otherwise the current choice, and falls back to the placeholder
// (data 0) when that account is not in the refilled list. Only accounts matching the query's type
// and close-date filter are listed, by upper-cased name. filling_ keeps the refill from resetting
// the mapping or the preview.
void TFStmtImport::fill_accounts(int accid) {
    filling_ = true;
    const int keep = accid > 0 ? accid : chosen_account();
    AccountCombo->clear();
    AccountCombo->addItem(QStringLiteral("(choose the account)"), 0);
    if (core_) {
        QSqlQuery q = open_query(*core_, QStringLiteral("select id, name, ccy from account where type2 = 1 and "
                                                        "closedate = 99999999 order by upper(name)"));
        while (q.next())
            AccountCombo->addItem(q.value(1).toString().trimmed() + QStringLiteral("  (") +
                                      q.value(2).toString().trimmed() + QStringLiteral(")"),
                                  q.value(0).toInt());
    }
    const int i = AccountCombo->findData(keep);
    AccountCombo->setCurrentIndex(i < 0 ? 0 : i);
    filling_ = false;
}

// 0 for an empty combo or the placeholder, which callers treat as no account.
int TFStmtImport::chosen_account() const { return AccountCombo->count() ? AccountCombo->currentData().toInt() : 0; }

// Refills the accounts on each opening, so new accounts appear. It also clears previewed_ and
// mapping_chosen_, so a new preview is needed before Import.
void TFStmtImport::open_for(int accid) {
    if (!core_) return;
    fill_accounts(accid);
    previewed_ = false;
    mapping_chosen_ = false;
    ImportBtn->setEnabled(false);
    show_near_pointer(this);
    activateWindow();
    FileEdit->setFocus();
}

// Leaves an already visible, identical non-empty text alone. Empty text hides the label.
void TFStmtImport::set_error(const QString& text) {
    if (!text.isEmpty() && ErrorLbl->text() == text && ErrorLbl->isVisible()) return;
    ErrorLbl->setText(text);
    ErrorLbl->setVisible(!text.isEmpty());
}

// The dialog starts in the folder of the path in FileEdit. A new file drops any chosen mapping and
// is previewed at once.
void TFStmtImport::BrowseBtnClick() {
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Statement file"), QFileInfo(FileEdit->text()).absolutePath(),
        QStringLiteral("Statements (*.ofx *.qfx *.qif *.csv *.txt *.OFX *.QFX *.QIF *.CSV);;All files (*)"));
    if (path.isEmpty()) return;
    FileEdit->setText(path);
    mapping_chosen_ = false;
    PreviewBtnClick();
}

// On a read failure the error goes both to the label and to a message box. The dialog starts from
// the mapping already chosen. Failing that, it starts from the account's remembered mapping, or
// from one worked out from the lines. Accepting stores the mapping, marks it chosen, switches the
// format to CSV and previews again.
void TFStmtImport::CsvBtnClick() {
    if (!core_) return;
    QStringList lines;
    ReadError err;
    if (!read_text_lines(FileEdit->text().trimmed(), lines, err)) {
        set_error(err.text());
        show_msg(err.text());
        return;
    }
    CsvMapping m = read_opts_.csv;
    if (!mapping_chosen_) {
        m = CsvMapping();
        if (!load_csv_mapping(*core_, chosen_account(), m)) {
            ReadError ignored;
            complete_csv_mapping(lines, m, ignored);  // as far as it can be worked out
        }
    }
    TFCsvMap dlg(lines, m, this);
    if (show_modal_near_pointer(&dlg) != QDialog::Accepted) return;
    read_opts_.csv = dlg.mapping();
    mapping_chosen_ = true;
    FormatCombo->setCurrentIndex(FormatCombo->findData(int(StatementFormat::Csv)));
    PreviewBtnClick();
}

// Clears previewed_ and disables Import first, so every early return or failure leaves nothing
// importable. Needs both a file path and an account, and focuses whichever is missing.
bool TFStmtImport::PreviewBtnClick() {
    previewed_ = false;
    ImportBtn->setEnabled(false);
    BalanceLbl->clear();
    set_error(QString());
    if (!core_) return false;
    const QString path = FileEdit->text().trimmed();
    const int accid = chosen_account();
    if (path.isEmpty()) {
        set_error(QStringLiteral("Choose the statement file"));
        FileEdit->setFocus();
        return false;
    }
    if (accid <= 0) {
        set_error(QStringLiteral("Choose the account the statement is for"));
        AccountCombo->setFocus();
        return false;
    }
    StatementReadOptions opts;
    opts.format = StatementFormat(FormatCombo->currentData().toInt());
    opts.date_order = DateOrder(DatesCombo->currentData().toInt());
    QString notice;
    // The precedence is: a mapping from the columns dialog, then the account's remembered mapping,
    // then none. The remembered one is dropped when the file is CSV and the mapping does not fit
    // its lines. With format "From the file", the format is guessed from the first 4096 bytes.
    if (mapping_chosen_) {
        opts.csv = read_opts_.csv;
    } else {
        CsvMapping remembered;
        if (load_csv_mapping(*core_, accid, remembered)) {
            // a mapping made on another layout is not used
            StatementFormat f = opts.format;
            QFile file(path);
            if (f == StatementFormat::Unknown && file.open(QIODevice::ReadOnly)) f = guess_format(path, file.read(4096));
            QStringList lines;
            ReadError ignored;
            QString why;
            if (f == StatementFormat::Csv && read_text_lines(path, lines, ignored) && !csv_mapping_fits(lines, remembered, why))
                notice = QStringLiteral("The CSV mapping remembered for this account does not fit this file (") + why +
                         QStringLiteral("): the columns were worked out from the file; check them with \"CSV columns...\"");
            else
                opts.csv = remembered;
        }
    }
    // A CSV mapping without its own date order takes the Dates combo's.
    if (opts.csv.date_order == DateOrder::Auto) opts.csv.date_order = opts.date_order;
    Tacc acc;
    // The account's designation and note become account_details, which the statement choice below
    // uses to find the statement naming this account.
    if (read_acc(*core_, accid, acc)) opts.account_details = acc.desig + QLatin1Char(' ') + read_note(*core_);
    Statement st;
    ReadError err;
    QString error;
    // The busy cursor lasts until the function returns, including the message boxes below.
    BusyCursor busy;
    try {
        StatementSet set;
        if (!read_statement_set(path, opts, set, err)) {
            error = QFileInfo(path).fileName() + QStringLiteral(": ") + err.text();
        } else {
            // With several statements the combo holds a placeholder plus one item each. For
            // example, 3 statements give 4 items, while 1 statement gives 0 items, so the combo is
            // emptied and hidden. The combo is rebuilt only for a new path or a changed count, so
            // the user's choice survives a re-preview of the same file.
            const int listed = set.statements.size() > 1 ? int(set.statements.size()) + 1 : 0;
            if (statements_of_ != path || StatementCombo->count() != listed) {
                filling_ = true;
                StatementCombo->clear();
                if (set.statements.size() > 1) {
                    StatementCombo->addItem(QStringLiteral("(choose the statement for this account)"), 0);
                    for (size_t i = 0; i < set.statements.size(); ++i)
                        StatementCombo->addItem(statement_label(set.statements[i], int(i) + 1), int(i) + 1);
                    // the one the account's details name, when there is one
                    StatementReadOptions guess = opts;
                    Statement found;
                    ReadError none;
                    // Asks choose_statement for the statement the account details point to, finds
                    // it in the set by account_id and line count, and selects the first such
                    // entry. Without a match the placeholder stays selected.
                    if (choose_statement(set, guess, found, none))
                        for (size_t i = 0; i < set.statements.size(); ++i)
                            if (set.statements[i].account_id == found.account_id &&
                                set.statements[i].lines.size() == found.lines.size()) {
                                StatementCombo->setCurrentIndex(int(i) + 1);
                                break;
                            }
                }
                StatementCombo->setVisible(set.statements.size() > 1);
                statements_of_ = path;
                filling_ = false;
            }
            // The statement number is 1-based, and 0 means none chosen. A file with one statement
            // always passes 0.
            opts.statement = StatementCombo->count() > 1 ? StatementCombo->currentData().toInt() : 0;
            if (set.statements.size() > 1 && opts.statement == 0) {
                error = QFileInfo(path).fileName() + QStringLiteral(": the file holds %1 statements: choose the one for "
                                                                    "this account in the Statement list")
                                                         .arg(set.statements.size());
                StatementCombo->setFocus();
            } else if (!choose_statement(set, opts, st, err)) {
                error = QFileInfo(path).fileName() + QStringLiteral(": ") + err.text();
            }
        }
        if (error.isEmpty()) {
            // A typed closing balance replaces the statement's own and needs both a valid amount
            // and a valid date. A blank amount keeps what the file gave.
            if (!ClosingEdit->text().trimmed().isEmpty()) {
                qint64 bal = 0;
                Date d;
                if (!parse_statement_amount(ClosingEdit->text(), bal)) {
                    error = QStringLiteral("Invalid amount ") + dquote(ClosingEdit->text());
                } else if (!parse_date(ClosingDateEdit->text().trimmed(), d)) {
                    error = QStringLiteral("Invalid date ") + dquote(ClosingDateEdit->text());
                } else {
                    st.has_closing = true;
                    st.closing_balance = bal;
                    st.closing_date = d;
                }
            }
            // Builds preview_ only when everything before it succeeded. Any failure is reported
            // through error.
            if (error.isEmpty()) prepare_import(*core_, accid, st, preview_, error);
        }
    } catch (const DbError& e) {
        error = e.report();
    }
    // Kept even after a failure. ImportBtnClick later reads the format and mapping from it to
    // remember a CSV mapping.
    read_opts_ = opts;
    // A failed preview empties preview_ and the grid, so no stale lines stay on screen.
    if (!error.isEmpty()) {
        preview_ = ImportPreview();
        show_lines();
        set_error(error);
        show_msg(error);
        return false;
    }
    previewed_ = true;
    show_lines();
    // The mismatch notice comes first, then the statement's own notices and a count of lines
    // lacking a rate. They share the red label, and only the mismatch notice also opens a message
    // box.
    QStringList notes = preview_.st.notices;
    if (!notice.isEmpty()) notes.prepend(notice);
    const QStringList rates = rate_problems(preview_);
    if (!rates.isEmpty())
        notes << QStringLiteral("%1 line(s) without a rate on their day: the import asks about each as the transaction "
                                "form does (%2)")
                     .arg(rates.size())
                     .arg(rates.first());
    set_error(notes.join(QLatin1Char('\n')));
    if (!notice.isEmpty()) show_msg(notice);
    if (preview_.st.has_closing)
        BalanceLbl->setText(QStringLiteral("Statement closing balance ") + format_amount(preview_.st.closing_balance) +
                            QStringLiteral(" on ") + format_date(preview_.st.closing_date));
    // Selecting the first row gives the pick buttons a target without a click.
    ImportBtn->setEnabled(true);
    LinesGrid->setFocus();
    if (LinesGrid->rowCount() > 0) LinesGrid->selectRow(0);
    return true;
}

// Rebuilds every row under filling_, so itemChanged from setItem is ignored. Take cells are
// checkable but have no editable text. show_line fills the check state and the Becomes column.
void TFStmtImport::show_lines() {
    filling_ = true;
    LinesGrid->setRowCount(int(preview_.lines.size()));
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (int r = 0; r < int(preview_.lines.size()); ++r) {
        const ImportLine& l = preview_.lines[size_t(r)];
        auto* take = new QTableWidgetItem;
        take->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        LinesGrid->setItem(r, ColTake, take);
        LinesGrid->setItem(r, ColDate, new QTableWidgetItem(format_date(l.st.date)));
        auto* amt = new QTableWidgetItem(format_amount(l.st.amount));
        amt->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        amt->setFont(fixed);
        LinesGrid->setItem(r, ColAmount, amt);
        LinesGrid->setItem(r, ColPayee, new QTableWidgetItem(line_text(l.st)));
        LinesGrid->setItem(r, ColStatus, new QTableWidgetItem(status_name(l.match.status)));
        LinesGrid->setItem(r, ColBecomes, new QTableWidgetItem);
        show_line(r);
    }
    filling_ = false;
    show_summary();
}

// Saves and restores filling_ because it runs both inside show_lines, where the flag is already
// set, and from the handlers. setCheckState would otherwise re-enter the itemChanged handler.
void TFStmtImport::show_line(int row) {
    const ImportLine& l = preview_.lines[size_t(row)];
    const bool was = filling_;
    filling_ = true;
    LinesGrid->item(row, ColTake)->setCheckState(l.take ? Qt::Checked : Qt::Unchecked);
    QTableWidgetItem* becomes = LinesGrid->item(row, ColBecomes);
    becomes->setText(line_becomes(preview_, l));
    // A line that will be imported, is not matched, and has neither a counterparty id nor a new
    // counterparty name is drawn red. show_summary counts lines by the same test.
    const bool missing = l.take && l.match.status != LineStatus::Matched && l.cptyid <= 0 && l.new_cpty_name.isEmpty();
    becomes->setForeground(missing ? QColor(0xb0, 0x00, 0x20) : palette().color(QPalette::Text));
    QTableWidgetItem* status = LinesGrid->item(row, ColStatus);
    status->setForeground(l.match.status == LineStatus::Duplicate ? palette().color(QPalette::Disabled, QPalette::Text)
                                                                  : palette().color(QPalette::Text));
    filling_ = was;
}

void TFStmtImport::show_summary() {
    // counts is indexed by the integer value of each line's LineStatus.
    int counts[3] = {0, 0, 0}, missing = 0;
    for (const ImportLine& l : preview_.lines) {
        ++counts[int(l.match.status)];
        if (l.take && l.match.status != LineStatus::Matched && l.cptyid <= 0 && l.new_cpty_name.isEmpty()) ++missing;
    }
    QString text = QStringLiteral("%1 line(s): %2 new, %3 duplicate, %4 matched")
                       .arg(preview_.lines.size())
                       .arg(counts[int(LineStatus::New)])
                       .arg(counts[int(LineStatus::Duplicate)])
                       .arg(counts[int(LineStatus::Matched)]);
    if (missing) text += QStringLiteral("  —  %1 without counterparty").arg(missing);
    // The summary is blank until a preview exists or lines are shown.
    SummaryLbl->setText(previewed_ || !preview_.lines.empty() ? text : QString());
}

// Returns whole selected rows in ascending order, or the current row when no whole row is
// selected. The first entry is the lowest row, whose accounts seed the picker.
QList<int> TFStmtImport::selected_lines() const {
    QList<int> rows;
    for (const QModelIndex& i : LinesGrid->selectionModel()->selectedRows()) rows << i.row();
    if (rows.isEmpty() && LinesGrid->currentRow() >= 0) rows << LinesGrid->currentRow();
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The picker starts at the first selected line's counterparty, or its category. Cancelling, or an
// id of 0 or less, changes nothing. A transfer account must differ from the statement's account
// and carry the same currency after trimming. Matched lines are skipped; every other selected line
// gets the id as counterparty or as category.
void TFStmtImport::pick_for_selection(int type2, bool counterparty) {
    if (!core_ || !previewed_) return;
    const QList<int> rows = selected_lines();
    if (rows.isEmpty()) return;
    const ImportLine& first = preview_.lines[size_t(rows.first())];
    const int at = counterparty ? first.cptyid : first.ctgyid;
    int id = 0;
    const QString title = type2 == kTypeCounterparty ? QStringLiteral("Counterparty")
                          : type2 == kTypeExternal   ? QStringLiteral("Transfer with")
                                                     : QStringLiteral("Category");
    if (!pick_acc(*core_, type2, at, title, id) || id <= 0) return;
    if (type2 == kTypeExternal && id == preview_.acc.id) {
        show_msg(QStringLiteral("A transfer needs another account than ") + dquote(preview_.acc.name.trimmed()));
        return;
    }
    if (type2 == kTypeExternal) {
        Tacc other;
        if (read_acc(*core_, id, other) && other.ccy.trimmed() != preview_.acc.ccy.trimmed()) {
            show_msg(QStringLiteral("Account in wrong currency for this transaction"));
            return;
        }
    }
    for (int r : rows) {
        if (preview_.lines[size_t(r)].match.status == LineStatus::Matched) continue;
        pick_line_accounts(*core_, preview_, r, counterparty ? id : 0, counterparty ? 0 : id);
        show_line(r);
    }
    show_summary();
}

void TFStmtImport::CptyBtnClick() { pick_for_selection(kTypeCounterparty, true); }
void TFStmtImport::TfrBtnClick() { pick_for_selection(kTypeExternal, true); }
void TFStmtImport::CtgyBtnClick() { pick_for_selection(kTypeCategory, false); }

// After the rules dialog, the preview is rebuilt so new rules apply. This is skipped when any line
// was picked by hand, since rebuilding preview_ would discard those picks.
void TFStmtImport::RulesBtnClick() {
    if (!core_) return;
    TFImpRules dlg(*core_, this);
    show_modal_near_pointer(&dlg);
    if (!previewed_) return;
    for (const ImportLine& l : preview_.lines)
        if (l.picked) return;  // what the user chose stays
    PreviewBtnClick();
}

// Refuses while import_problems reports anything, and lists at most ten of them. The confirmation
// names how many ticked lines will be written.
bool TFStmtImport::ImportBtnClick() {
    if (!core_ || !previewed_) return false;
    const QStringList problems = import_problems(*core_, preview_);
    if (!problems.isEmpty()) {
        show_msg(QStringLiteral("Choose a counterparty for every line to import, or untick it:\n") +
                 problems.mid(0, 10).join(QLatin1Char('\n')));
        return false;
    }
    int taking = 0;
    for (const ImportLine& l : preview_.lines) taking += l.take ? 1 : 0;
    if (!ask_ok(QStringLiteral("Import %1 line(s) into ").arg(taking) + preview_.acc.name.trimmed())) return false;
    // lines without a rate on their day: the closest earlier rate for all of them at once,
    // or the transaction form's question for each
    bool without_rate = false;
    const QStringList rates = rate_problems(preview_, &without_rate);
    // Asked only when some lines lack a rate and rate_problems left without_rate false. Yes values
    // them all at the closest earlier rate, and otherwise each line is asked about during the
    // import.
    preview_.use_closest_rate =
        !rates.isEmpty() && !without_rate &&
        ask_yes(QStringLiteral("%1 line(s) have no %2 rate on their day (%3)\rValue them at the closest earlier rate?")
                    .arg(rates.size())
                    .arg(preview_.acc.ccy.trimmed(), rates.first()));
    ImportOutcome out;
    ImportResult r = ImportResult::Failed;
    {
        BusyCursor busy;
        try {
            // The progress callback is set only around commit_import.
            preview_.progress = [](int done, int total) {
                flash_progress(QStringLiteral("Importing: %1 of %2 lines written").arg(done).arg(total));
            };
            r = commit_import(*core_, preview_, out);
            preview_.progress = nullptr;
            // The CSV mapping is remembered for the account only after a successful CSV import,
            // and committed as its own unit. The next preview of this account then starts from it.
            if (r == ImportResult::Done && read_opts_.format == StatementFormat::Csv) {
                save_csv_mapping(*core_, preview_.acc.id, read_opts_.csv);
                commit_work(*core_);
            }
        } catch (const DbError& e) {
            show_msg(e.report());
            r = ImportResult::Failed;
        }
    }
    // Results other than Done and Failed report that nothing was imported. A database error has
    // already shown its report.
    if (r != ImportResult::Done) {
        if (r != ImportResult::Failed) show_msg(QStringLiteral("Nothing imported"));
        return false;
    }
    // Clearing previewed_ stops the same preview from being imported twice until a new preview is
    // made.
    previewed_ = false;
    ImportBtn->setEnabled(false);
    SummaryLbl->setText(QStringLiteral("Imported: %1 new, %2 matched, %3 skipped")
                            .arg(out.created)
                            .arg(out.matched)
                            .arg(out.skipped));
    flash_notice(SummaryLbl->text());
    after_import();
    return true;
}

// Without a closing balance there is nothing to check. check_closing_balance compares the balance
// and is committed. A disagreement turns the label bold red and opens a message box, and agreement
// resets the style. Reconciling needs the checkbox ticked and a confirmation that notes any
// disagreement. The reconcile member is used when set, and otherwise reconcile_balance. The label
// gains "reconciled" only when reconcile_statement reports more than 0.
void TFStmtImport::after_import() {
    if (!preview_.st.has_closing) {
        BalanceLbl->clear();
        return;
    }
    BalanceCheck c;
    try {
        c = check_closing_balance(*core_, preview_.acc.id, preview_.st);
        commit_work(*core_);
    } catch (const DbError& e) {
        show_msg(e.report());
        return;
    }
    BalanceLbl->setText(c.text);
    BalanceLbl->setStyleSheet(c.agrees ? QString() : QStringLiteral("color: #b00020; font-weight: bold;"));
    if (!c.agrees) show_msg(c.text);
    if (!ReconcileChk->isChecked()) return;
    ReconcileCall call = reconcile;
    if (!call) call = [](Core& core, int accid, Date d, qint64 bal) { return mintor::reconcile_balance(core, accid, d, bal); };
    const QString question = QStringLiteral("Reconcile ") + preview_.acc.name.trimmed() + QStringLiteral(" at ") +
                             format_amount(c.statement) + QStringLiteral(" on ") + format_date(c.date) +
                             (c.agrees ? QString() : QStringLiteral(" although the running balance disagrees"));
    if (!ask_ok(question)) return;
    int made = 0;
    try {
        made = reconcile_statement(*core_, preview_.acc.id, preview_.st, call);
        commit_work(*core_);
    } catch (const DbError& e) {
        show_msg(e.report());
        return;
    }
    if (made > 0) BalanceLbl->setText(c.text + QStringLiteral(" — reconciled"));
}

}  // namespace mintor::forms
