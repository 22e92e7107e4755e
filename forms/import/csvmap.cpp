/*
 * Lets the user say how a CSV file is laid out before it is read. The constructor shows the file's
 * first eight lines, fills the format combos and sets them from the starting mapping. fill_columns
 * then lists the columns, and changing the separator or the header box lists them again. mapping
 * reads the combos back into a CsvMapping. OK and Cancel only close the dialog, so the caller
 * reads mapping after an accept. The starting mapping stays in start_ as the fallback for each
 * refill.
 */
#include "forms/import/csvmap.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "forms/common/dialog_buttons.h"
#include "forms/common/mydbgridb.h"
#include "forms/common/named_widget.h"
#include "forms/common/window_life.h"

namespace mintor::forms {

namespace {
QComboBox* combo(QWidget* parent, const char* name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}
// Selects the item whose data equals v. When none does, it selects the first item, which in these
// combos is "Work it out" or "(none)".
void select_data(QComboBox* c, const QVariant& v) {
    const int i = c->findData(v);
    c->setCurrentIndex(i < 0 ? 0 : i);
}
}  // namespace

TFCsvMap::TFCsvMap(const QStringList& lines, const CsvMapping& mapping, QWidget* parent)
    : QDialog(parent), lines_(lines), start_(mapping) {
    setObjectName(QStringLiteral("FCsvMap"));
    setWindowTitle(QStringLiteral("CSV columns"));
    auto* form = new QFormLayout;
    SepCombo = combo(this, "SepCombo");
    // Empty data stands for "Work it out", and mapping turns it back into a null QChar.
    SepCombo->addItem(QStringLiteral("Work it out"), QString());
    SepCombo->addItem(QStringLiteral("Comma  ,"), QStringLiteral(","));
    SepCombo->addItem(QStringLiteral("Semicolon  ;"), QStringLiteral(";"));
    SepCombo->addItem(QStringLiteral("Tab"), QStringLiteral("\t"));
    SepCombo->addItem(QStringLiteral("Bar  |"), QStringLiteral("|"));
    DecimalCombo = combo(this, "DecimalCombo");
    DecimalCombo->addItem(QStringLiteral("Work it out"), QString());
    DecimalCombo->addItem(QStringLiteral("Point  1,234.56"), QStringLiteral("."));
    DecimalCombo->addItem(QStringLiteral("Comma  1.234,56"), QStringLiteral(","));
    DatesCombo = combo(this, "DatesCombo");
    // The item data is the DateOrder value as an int, which mapping casts back.
    DatesCombo->addItem(QStringLiteral("Work it out"), int(DateOrder::Auto));
    DatesCombo->addItem(QStringLiteral("Day/month/year"), int(DateOrder::DayMonthYear));
    DatesCombo->addItem(QStringLiteral("Month/day/year"), int(DateOrder::MonthDayYear));
    DatesCombo->addItem(QStringLiteral("Year-month-day"), int(DateOrder::YearMonthDay));
    HeaderChk = named_widget<QCheckBox>(this, "HeaderChk", QStringLiteral("First row holds the column titles"));
    DateColCombo = combo(this, "DateColCombo");
    AmountColCombo = combo(this, "AmountColCombo");
    DebitColCombo = combo(this, "DebitColCombo");
    CreditColCombo = combo(this, "CreditColCombo");
    DescColCombo = combo(this, "DescColCombo");
    RefColCombo = combo(this, "RefColCombo");
    form->addRow(QStringLiteral("Separator"), SepCombo);
    form->addRow(QStringLiteral("Decimal mark"), DecimalCombo);
    form->addRow(QStringLiteral("Dates"), DatesCombo);
    form->addRow(QString(), HeaderChk);
    form->addRow(QStringLiteral("Date column"), DateColCombo);
    form->addRow(QStringLiteral("Amount column"), AmountColCombo);
    form->addRow(QStringLiteral("or Money out column"), DebitColCombo);
    form->addRow(QStringLiteral("and Money in column"), CreditColCombo);
    form->addRow(QStringLiteral("Description column"), DescColCombo);
    form->addRow(QStringLiteral("Reference column"), RefColCombo);

    SampleMemo = named_widget<QPlainTextEdit>(this, "SampleMemo");
    SampleMemo->setReadOnly(true);
    SampleMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    SampleMemo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Up to eight lines are shown, fewer when the file is shorter.
    SampleMemo->setPlainText(lines.mid(0, 8).join(QLatin1Char('\n')));
    SampleMemo->setMinimumHeight(120);

    const DialogButtons buttons = ok_cancel_buttons(this);
    OKBtn = buttons.ok;
    CancelBtn = buttons.cancel;
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* top = new QVBoxLayout(this);
    top->addWidget(new QLabel(QStringLiteral("The file's first rows:"), this));
    top->addWidget(SampleMemo);
    top->addLayout(form);
    top->addWidget(buttons.box);

    // A null separator selects "Work it out", and so does a separator that is not in the list.
    select_data(SepCombo, mapping.separator.isNull() ? QString() : QString(mapping.separator));
    select_data(DecimalCombo, mapping.decimal_mark.isNull() ? QString() : QString(mapping.decimal_mark));
    select_data(DatesCombo, int(mapping.date_order));
    HeaderChk->setChecked(mapping.header != 0);
    // The columns are filled before the two signals are connected, so setting the combos above
    // does not refill them.
    fill_columns();
    connect(SepCombo, &QComboBox::currentIndexChanged, this, [this] { fill_columns(); });
    connect(HeaderChk, &QCheckBox::toggled, this, [this] { fill_columns(); });
    resize(560, 520);
    life_ = std::make_unique<WindowLife>(this, false);
}

TFCsvMap::~TFCsvMap() { save_form_geometry(this); }

void TFCsvMap::fill_columns() {
    // While the column combos are still empty, mapping gives -1 for every column.
    CsvMapping m = mapping();
    // Titles need a real separator. "Work it out" borrows the starting mapping's separator, or a
    // comma when that is null too. For example, a start of ';' passes ';'.
    if (m.separator.isNull()) m.separator = start_.separator.isNull() ? QLatin1Char(',') : start_.separator;
    const QStringList titles = csv_column_titles(lines_, m);
    for (QComboBox* c : {DateColCombo, AmountColCombo, DebitColCombo, CreditColCombo, DescColCombo, RefColCombo}) {
        // The current column survives the refill. On the first fill the combo is empty, so nothing
        // is kept.
        const QVariant keep = c->count() ? c->currentData() : QVariant();
        c->clear();
        c->addItem(QStringLiteral("(none)"), -1);
        for (int i = 0; i < titles.size(); ++i)
            c->addItem(QStringLiteral("%1  %2").arg(i + 1).arg(titles.at(i)).trimmed(), i);
        if (keep.isValid()) select_data(c, keep);
    }
    // A combo left on "(none)", including one the user set that way, falls back to the starting
    // column. If that column is not among the titles, it stays on "(none)".
    if (DateColCombo->currentIndex() <= 0) select_data(DateColCombo, start_.date_col);
    if (AmountColCombo->currentIndex() <= 0) select_data(AmountColCombo, start_.amount_col);
    if (DebitColCombo->currentIndex() <= 0) select_data(DebitColCombo, start_.debit_col);
    if (CreditColCombo->currentIndex() <= 0) select_data(CreditColCombo, start_.credit_col);
    if (DescColCombo->currentIndex() <= 0) select_data(DescColCombo, start_.desc_col);
    if (RefColCombo->currentIndex() <= 0) select_data(RefColCombo, start_.ref_col);
}

CsvMapping TFCsvMap::mapping() const {
    CsvMapping m;
    const QString sep = SepCombo->currentData().toString();
    const QString dec = DecimalCombo->currentData().toString();
    // Empty data, meaning "Work it out", becomes a null QChar.
    m.separator = sep.isEmpty() ? QChar() : sep.at(0);
    m.decimal_mark = dec.isEmpty() ? QChar() : dec.at(0);
    m.date_order = DateOrder(DatesCombo->currentData().toInt());
    m.header = HeaderChk->isChecked() ? 1 : 0;
    // An empty combo gives -1, and "(none)" also carries -1.
    auto col = [](QComboBox* c) { return c->count() ? c->currentData().toInt() : -1; };
    m.date_col = col(DateColCombo);
    m.amount_col = col(AmountColCombo);
    m.debit_col = col(DebitColCombo);
    m.credit_col = col(CreditColCombo);
    m.desc_col = col(DescColCombo);
    m.ref_col = col(RefColCombo);
    // An amount column wins over the pair. For example, amount 2, debit 3 and credit 4 hand back
    // debit and credit as -1.
    if (m.amount_col >= 0) m.debit_col = m.credit_col = -1;
    return m;
}

}  // namespace mintor::forms
