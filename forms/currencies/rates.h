#pragma once
// TFRates: the exchange rates of one currency, oldest first, opened on the latest. Opening it
// makes that currency the selected one (the external account list, the postings list and the
// balances view then work in it). "New" enters a rate (ratedets.h), the popup's "Delete rate"
// deletes one, "Export" puts the list on the clipboard.

#include <QDialog>
#include <QString>

#include "core/db/core.h"

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QTableView;

namespace mintor::forms {

class RowsModel;

class TFRates : public QDialog {
    Q_OBJECT
public:
    explicit TFRates(QWidget* parent = nullptr);
    ~TFRates() override;

    void attach_core(Core* core) { core_ = core; }
    Core* core() const;

    // Opens the rates of the currency (not modal); the base currency has none: "Rate for base
    // currency is always 1.00000" and nothing opens. False when nothing was opened.
    bool show_rates(const QString& ccy);
    const QString& ccy() const { return ccy_; }

    // Reopens the list, on the rate of that date (the latest when null or not there).
    void reload(qwel::Date position = qwel::Date{});
    // The date of the current row; the null date when none.
    qwel::Date current_date() const;

    void New1Click();
    void DeleteRate1Click();
    void Export1Click();
    void open_popup(const QPoint& pos, bool from_keyboard);

    QMenuBar* MainMenu1;
    QAction* Close1;
    QAction* New1;
    QAction* Export1;
    QLabel* Panel1;
    QTableView* DBGrid1;
    RowsModel* Query1;
    QMenu* PopupMenu1;
    QAction* DeleteRate1;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    Core* core_ = nullptr;
    QString ccy_;
};

extern TFRates* FRates;

// The window of the running program (made when it does not exist yet) on the given core.
TFRates* rates_window(Core& core);
bool show_rates(Core& core, const QString& ccy);
// Closes the rates window when it shows that currency (which was deleted).
void close_rates_of(const QString& ccy);

}  // namespace mintor::forms
