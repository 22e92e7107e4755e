#include "forms/accounts/acsrchr.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTableWidget>

#include "core/db/transactions.h"
#include "core/db/undo.h"
#include "core/maintenance/account_close.h"
#include "core/maintenance/account_delete.h"
#include "core/store/accounts.h"
#include "core/store/acctypes.h"
#include "forms/balances/pstgs.h"
#include "forms/common/mydbgridb.h"
#include "forms/common/named_action.h"
#include "forms/main/fcore.h"
#include "forms/main/mainhooks.h"
#include "forms/tools/export_menu.h"
#include "qwellib/dialogs.h"

namespace mintor::forms {

using namespace qwel;

TFAcSrchR* FAcSrchR = nullptr;

namespace {

enum Col { ColName = 0, ColGroup, ColPayer, ColCcy, ColFirst, ColLast, ColClosed, ColCount };

}  // namespace

TFAcSrchR::TFAcSrchR(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("FAcSrchR"));
    setWindowTitle(QStringLiteral("Account search results"));

    StringGrid1 = new QTableWidget(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setColumnCount(ColCount);
    StringGrid1->setHorizontalHeaderLabels({QStringLiteral("Account name"), QStringLiteral("Group?"),
                                            QStringLiteral("Payer/ee"), QStringLiteral("CCY"),
                                            QStringLiteral("First used"), QStringLiteral("Last used"),
                                            QStringLiteral("Closed")});
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setTabKeyNavigation(false);
    StringGrid1->setWordWrap(false);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(StringGrid1->fontMetrics().height() + 6);
    const QFontMetrics fm(StringGrid1->font());
    const int date_w = fm.horizontalAdvance(QStringLiteral("notyetposted")) + 16;
    StringGrid1->setColumnWidth(ColName, fm.horizontalAdvance(QLatin1Char('n')) * 30 + 12);
    StringGrid1->setColumnWidth(ColGroup, fm.horizontalAdvance(QStringLiteral("GROUP")) + 20);
    StringGrid1->setColumnWidth(ColPayer, fm.horizontalAdvance(QStringLiteral("payer/ee")) + 20);
    StringGrid1->setColumnWidth(ColCcy, fm.horizontalAdvance(QStringLiteral("CCY")) + 20);
    for (int c : {int(ColFirst), int(ColLast), int(ColClosed)}) StringGrid1->setColumnWidth(c, date_w);
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    StringGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setCentralWidget(StringGrid1);
    StringGrid1->installEventFilter(this);
    StringGrid1->viewport()->installEventFilter(this);

    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    Refresh1 = named_action(bar, "Refresh1", QStringLiteral("&Refresh"));
    Refresh1->setShortcut(QKeySequence(Qt::Key_F5));
    addAction(Refresh1);
    NewSearch1 = named_action(bar, "NewSearch1", QStringLiteral("&New search"));
    Export1 = named_action(bar, "Export1", QStringLiteral("&Export"));
    Close1 = named_action(bar, "Close1", QStringLiteral("&Close"));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    DrillDown1 = named_action(PopupMenu1, "DrillDown1", QStringLiteral("Drill-down"));
    Postings1 = named_action(PopupMenu1, "Postings1", QStringLiteral("Postings"));
    Details1 = named_action(PopupMenu1, "Details1", QStringLiteral("Details"));
    PopupMenu1->addSeparator();
    CloseAcc1 = named_action(PopupMenu1, "CloseAcc1", QStringLiteral("Close"));
    Delete1 = named_action(PopupMenu1, "Delete1", QStringLiteral("Delete"));

    connect(Refresh1, &QAction::triggered, this, &TFAcSrchR::rerun);
    connect(NewSearch1, &QAction::triggered, this, [this] {
        if (!core_) return;
        core_->acclists.search_text.clear();
        acc_text_search(type_);
    });
    connect(Export1, &QAction::triggered, this, [this] { grid_to_clipboard(StringGrid1, windowTitle()); });
    connect(Close1, &QAction::triggered, this, &QWidget::close);
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, [this](int row) { open_row(row); });
    connect(StringGrid1, &QTableWidget::cellClicked, this, [this](int row) {
        if (core_ && core_->settings.one_click_select) open_row(row);
    });
    connect(DrillDown1, &QAction::triggered, this, [this] { open_row(current_row()); });
    connect(Postings1, &QAction::triggered, this, [this] { open_row(current_row()); });
    connect(Details1, &QAction::triggered, this, [this] {
        const AccSearchRow* r = row_at(current_row());
        if (!r) return;
        MainHooks& h = main_hooks();
        if (!h.acc_details) {
            not_supported(QStringLiteral("Account details"));
            return;
        }
        if (h.acc_details(r->id)) rerun();
    });
    connect(CloseAcc1, &QAction::triggered, this, &TFAcSrchR::CloseAccClick);
    connect(Delete1, &QAction::triggered, this, &TFAcSrchR::DeleteClick);
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TFAcSrchR::PopupMenu1Popup);

    // every column in view, the scroll bar beside them
    int grid_w = 2 * StringGrid1->frameWidth() + StringGrid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
    for (int c = 0; c < ColCount; ++c) grid_w += StringGrid1->columnWidth(c);
    resize(grid_w, 420);
    if (forms_ini_open()) restore_form_geometry(this);
    if (Core* c = app_core()) attach_core(c);
    register_closable_form(this);
    if (!FAcSrchR) FAcSrchR = this;
}

TFAcSrchR::~TFAcSrchR() {
    if (forms_ini_open()) save_form_geometry(this);
    unregister_closable_form(this);
    if (FAcSrchR == this) FAcSrchR = nullptr;
}

void TFAcSrchR::acc_text_search(int type) {
    if (!core_) return;
    QString text = core_->acclists.search_text;
    if (!ask_text2(acc_type_name(type, true) + QStringLiteral(" name/notes search (new-style)"),
                   QStringLiteral("Enter search text"), text))
        return;
    core_->acclists.search_text = text;
    if (!text.isEmpty()) acc_text_search_for(type, text);
}

void TFAcSrchR::acc_text_search_for(int type, const QString& text) {
    if (!core_ || text.isEmpty()) return;
    type_ = type;
    text_ = text;
    rerun();
    show();
    raise();
    activateWindow();
    StringGrid1->setFocus();
}

void TFAcSrchR::rerun() {
    if (!core_ || text_.isEmpty()) return;
    const int keep = row_at(current_row()) ? row_at(current_row())->id : 0;
    std::vector<AccSearchRow> rows;
    if (!run_undoable(*core_, [&] { rows = mintor::acc_text_search(*core_, type_, text_); })) return;
    rows_ = std::move(rows);
    fill();
    setWindowTitle(acc_search_caption(type_, text_, int(rows_.size())));
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].id == keep) StringGrid1->selectRow(int(i));
}

void TFAcSrchR::fill() {
    StringGrid1->clearContents();
    StringGrid1->setRowCount(int(rows_.size()));
    StringGrid1->setColumnHidden(ColPayer, type_ != kTypeCounterparty);
    StringGrid1->setColumnHidden(ColCcy, type_ != kTypeExternal);
    for (size_t i = 0; i < rows_.size(); ++i) {
        const AccSearchRow& r = rows_[i];
        const QString cells[ColCount] = {r.name,
                                         acc_search_group_text(r),
                                         acc_search_payer_text(r),
                                         r.ccy,
                                         acc_search_date_text(r.firstpstgdate),
                                         acc_search_date_text(r.lastpstgdate),
                                         acc_search_closed_text(r.closedate)};
        for (int c = 0; c < ColCount; ++c) {
            auto* it = new QTableWidgetItem(cells[c]);
            it->setData(Qt::UserRole, r.id);
            StringGrid1->setItem(int(i), c, it);
        }
    }
    if (!rows_.empty()) StringGrid1->selectRow(0);
}

const AccSearchRow* TFAcSrchR::row_at(int row) const {
    return row >= 0 && row < int(rows_.size()) ? &rows_[size_t(row)] : nullptr;
}

int TFAcSrchR::current_row() const { return StringGrid1->currentRow(); }

void TFAcSrchR::open_row(int row) {
    const AccSearchRow* r = row_at(row);
    if (!r) return;
    MainHooks& h = main_hooks();
    if (r->is_group()) {
        if (h.show_group)
            h.show_group(r->id, r->btype);
        else
            not_supported(QStringLiteral("Drill-down"));
        return;
    }
    if (h.open_postings)
        h.open_postings(r->id);
    else
        not_supported(QStringLiteral("Postings"));
}

void TFAcSrchR::PopupMenu1Popup() {
    const AccSearchRow* r = row_at(current_row());
    DrillDown1->setEnabled(r && r->is_group());
    Postings1->setEnabled(r && !r->is_group());
    for (QAction* a : {Details1, CloseAcc1, Delete1}) a->setEnabled(r != nullptr);
}

void TFAcSrchR::CloseAccClick() {
    const AccSearchRow* r = row_at(current_row());
    if (!core_ || !r) return;
    const int id = r->id;
    bool closed = false;
    run_undoable(*core_, [&] {
        Tacc a;
        if (!read_acc_or_report(*core_, id, a)) return;
        if (is_group_type(a.type2))
            closed = close_group(*core_, a);
        else
            closed = close_account(*core_, a, is_internal_type(a.type2) ? core_->run.base_ccy : core_->run.bals_ccy);
        if (closed) commit_work(*core_);
    });
    if (closed) rerun();
}

void TFAcSrchR::DeleteClick() {
    const AccSearchRow* r = row_at(current_row());
    if (!core_ || !r) return;
    const int id = r->id;
    bool deleted = false;
    run_undoable(*core_, [&] {
        deleted = delete_acc(*core_, id);
        if (deleted) commit_work(*core_);
    });
    if (deleted) rerun();
}

bool TFAcSrchR::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::ContextMenu && (o == StringGrid1 || o == StringGrid1->viewport())) {
        auto* ce = static_cast<QContextMenuEvent*>(e);
        QPoint pos = ce->pos();
        if (o == StringGrid1) pos = StringGrid1->viewport()->mapFrom(StringGrid1, pos);
        if (ce->reason() != QContextMenuEvent::Keyboard) {
            const int row = StringGrid1->rowAt(pos.y());
            if (row >= 0) StringGrid1->selectRow(row);
        } else if (StringGrid1->currentItem()) {
            pos = StringGrid1->visualItemRect(StringGrid1->currentItem()).bottomLeft();
        }
        PopupMenu1Popup();
        PopupMenu1->popup(StringGrid1->viewport()->mapToGlobal(pos));
        return true;
    }
    if (e->type() == QEvent::KeyPress && o == StringGrid1) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            open_row(current_row());
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            close();
            return true;
        }
    }
    return QMainWindow::eventFilter(o, e);
}

TFAcSrchR* acc_search_window(Core& core) {
    if (!FAcSrchR) new TFAcSrchR;  // made at start-up in the program; here for callers without it
    FAcSrchR->attach_core(&core);
    return FAcSrchR;
}

void acc_text_search(Core& core, int type) { acc_search_window(core)->acc_text_search(type); }

void acc_text_search_for(Core& core, int type, const QString& text) {
    acc_search_window(core)->acc_text_search_for(type, text);
}

}  // namespace mintor::forms
