/*
 * Builds Qt Charts views for the analysis reports: a row chart of month or year bars with an
 * optional line on a second value axis, and a stacked bar chart of parts. Amounts arrive in minor
 * units and are divided by 100 for plotting, while the tips format the original integer amounts.
 * Each show call first clears all series and axes, then builds the category axis from the keys and
 * the value axes from the chart tick helpers. The hover handlers capture copies of the values and
 * labels, so they do not depend on the data passed in.
 */
#include "forms/reports/analysis_charts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QCursor>
#include <QLegendMarker>
#include <QLineSeries>
#include <QStackedBarSeries>
#include <QToolTip>

#include "qwellib/amounts.h"

namespace mintor::forms {

using namespace qwel;

namespace {

// Ten colours: index 0 for month bars, index 1 for the year line, and parts cycle through all of
// them.
const QColor kPalette[] = {QColor(0x4e79a7), QColor(0xf28e2b), QColor(0x59a14f), QColor(0xe15759), QColor(0x76b7b2),
                           QColor(0xedc948), QColor(0xb07aa1), QColor(0x9c755f), QColor(0xff9da7), QColor(0xbab0ac)};

// Minor units to major: 12345 becomes 123.45.
double major(qint64 minor) { return double(minor) / 100.0; }

void prepare(QChart* chart) {
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(6, 6, 6, 6));
    QFont title = chart->titleFont();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() + 1);
    chart->setTitleFont(title);
}

void clear(QChart* chart) {
    // removeAllSeries deletes the series, but removeAxis only detaches an axis, so each axis is
    // deleted here.
    chart->removeAllSeries();
    for (QAbstractAxis* a : chart->axes()) {
        chart->removeAxis(a);
        delete a;
    }
    chart->setTitle(QString());
}

// A value axis labelled at round amounts as the grid writes them, with the currency in its title.
QCategoryAxis* amount_axis(const QList<qint64>& ticks, const QString& title, const QColor& colour) {
    auto* axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // The range runs from the first tick to the last, with a label placed on each tick's value.
    axis->setMin(major(ticks.first()));
    axis->setMax(major(ticks.last()));
    axis->setStartValue(major(ticks.first()));
    for (qint64 t : ticks) axis->append(chart_axis_label(t), major(t));
    axis->setTitleText(title);
    QFont f = axis->titleFont();
    f.setBold(false);
    axis->setTitleFont(f);
    // An invalid colour, as in QColor(), keeps the default label and title styling.
    if (colour.isValid()) {
        axis->setLabelsColor(colour.darker(130));
        axis->setTitleBrush(colour.darker(130));
    }
    axis->setGridLineVisible(true);
    return axis;
}

// The months (or years) along the bottom; labels receives each one written out for the tips.
QBarCategoryAxis* month_axis(const QList<int>& keys, bool years, QStringList& labels) {
    const ChartMonthAxis a = chart_month_axis(keys, years);
    labels.clear();
    // In year mode each tip label gets a "Year to " prefix before the month.
    for (int k : keys) labels << (years ? QStringLiteral("Year to ") : QString()) + chart_month_label(k);
    auto* axis = new QBarCategoryAxis;
    axis->append(a.labels);
    axis->setTitleText(a.title);
    QFont f = axis->titleFont();
    f.setBold(false);
    axis->setTitleFont(f);
    axis->setGridLineVisible(false);
    return axis;
}

QString ccy_title(const QString& what, const QString& ccy) {
    // With "Amount" and " EUR " this gives "Amount (EUR)"; a blank currency gives just "Amount".
    return ccy.trimmed().isEmpty() ? what : what + QStringLiteral(" (") + ccy.trimmed() + QLatin1Char(')');
}

void tip(const QString& name, const QStringList& labels, int index, qint64 amount) {
    // An index outside labels gives an empty label rather than failing.
    QToolTip::showText(QCursor::pos(), name + QStringLiteral("\n") + labels.value(index) + QStringLiteral(": ") +
                                           format_amount_signed(amount));
}

}  // namespace

QColor chart_month_colour() { return kPalette[0]; }
QColor chart_year_colour() { return kPalette[1]; }
// The index wraps modulo 10, so part 12 takes colour 2.
QColor chart_part_colour(int i) { return kPalette[i % int(std::size(kPalette))]; }

AnalysisRowChartView::AnalysisRowChartView(QWidget* parent) : QChartView(parent) {
    setRenderHint(QPainter::Antialiasing);
    prepare(chart());
    chart()->legend()->setAlignment(Qt::AlignTop);
}

void AnalysisRowChartView::clear_chart() {
    clear(chart());
    // These pointed at series and sets that clear has just deleted.
    bars_ = nullptr;
    line_ = nullptr;
    categories_.clear();
}

void AnalysisRowChartView::show_row(const AnalysisRowChart& data, const QString& ccy) {
    clear_chart();
    QChart* c = chart();
    c->setTitle(data.title);
    QBarCategoryAxis* x = month_axis(data.keys, data.years, categories_);
    c->addAxis(x, Qt::AlignBottom);

    auto* bar_series = new QBarSeries;
    bars_ = new QBarSet(data.bars_name);
    for (qint64 v : data.bars) *bars_ << major(v);
    bars_->setColor(chart_month_colour());
    bars_->setBorderColor(chart_month_colour().darker(115));
    bar_series->append(bars_);
    bar_series->setBarWidth(0.6);
    c->addSeries(bar_series);
    bar_series->attachAxis(x);

    // The ranges start at 0 so the axis always includes zero: bars of 500 to 900 give lo 0 and hi
    // 900.
    qint64 lo = 0, hi = 0, line_lo = 0, line_hi = 0;
    for (qint64 v : data.bars) lo = std::min(lo, v), hi = std::max(hi, v);
    for (qint64 v : data.line) line_lo = std::min(line_lo, v), line_hi = std::max(line_hi, v);
    // Copies for the handler, which may run after data has gone.
    const QList<qint64> keys_bars = data.bars;
    const QStringList labels = categories_;
    const QString bar_name = data.bars_name;
    connect(bars_, &QBarSet::hovered, this, [keys_bars, labels, bar_name](bool on, int i) {
        if (on && i >= 0 && i < keys_bars.size()) tip(bar_name, labels, i, keys_bars[i]);
        else QToolTip::hideText();
    });

    // Without a line there is one uncoloured value axis and no legend.
    if (data.line_name.isEmpty()) {
        QCategoryAxis* y = amount_axis(chart_ticks(lo, hi), ccy_title(data.bars_name, ccy), QColor());
        c->addAxis(y, Qt::AlignLeft);
        bar_series->attachAxis(y);
        c->legend()->setVisible(false);
        return;
    }
    // One call gives the left ticks covering the bars and the right ticks covering the line.
    const AlignedTicks t = chart_aligned_ticks(lo, hi, line_lo, line_hi);
    QCategoryAxis* y = amount_axis(t.left, ccy_title(data.bars_name, ccy), chart_month_colour());
    QCategoryAxis* y2 = amount_axis(t.right, ccy_title(data.line_name, ccy), chart_year_colour());
    // Only the left axis draws grid lines.
    y2->setGridLineVisible(false);
    c->addAxis(y, Qt::AlignLeft);
    c->addAxis(y2, Qt::AlignRight);
    bar_series->attachAxis(y);

    line_ = new QLineSeries;
    line_->setName(data.line_name);
    // Points sit at x positions 0 to n-1, the indices of the bar categories, so each one falls on
    // its month's bar.
    for (int i = 0; i < data.line.size(); ++i) line_->append(i, major(data.line[i]));
    QPen pen(chart_year_colour());
    pen.setWidthF(2.5);
    line_->setPen(pen);
    line_->setPointsVisible(true);
    c->addSeries(line_);
    line_->attachAxis(x);
    line_->attachAxis(y2);
    const QList<qint64> years = data.line;
    const QString line_name = data.line_name;
    connect(line_, &QLineSeries::hovered, this, [years, labels, line_name](const QPointF& p, bool on) {
        // Rounds the hovered x to the nearest category index.
        const int i = qRound(p.x());
        if (on && i >= 0 && i < years.size()) tip(line_name, labels, i, years[i]);
        else QToolTip::hideText();
    });
    c->legend()->setVisible(true);
}

AnalysisStackChartView::AnalysisStackChartView(QWidget* parent) : QChartView(parent) {
    setRenderHint(QPainter::Antialiasing);
    prepare(chart());
    chart()->legend()->setAlignment(Qt::AlignRight);
}

void AnalysisStackChartView::clear_chart() {
    clear(chart());
    series_ = nullptr;
}

void AnalysisStackChartView::show_stack(const AnalysisStack& data, const QString& title, const QString& ccy) {
    clear_chart();
    QChart* c = chart();
    c->setTitle(title);
    QStringList labels;
    QBarCategoryAxis* x = month_axis(data.keys, data.years, labels);
    c->addAxis(x, Qt::AlignBottom);
    series_ = new QStackedBarSeries;
    series_->setBarWidth(0.6);
    // Per key, negative parts add to below and positive ones to above: +300, +200 and -150 in one
    // month give above 500 and below -150.
    QList<qint64> below(data.keys.size(), 0), above(data.keys.size(), 0);
    for (size_t p = 0; p < data.parts.size(); ++p) {
        const AnalysisStackPart& part = data.parts[p];
        auto* set = new QBarSet(part.name);
        for (int i = 0; i < part.values.size(); ++i) {
            *set << major(part.values[i]);
            // Values beyond the number of keys are plotted but left out of the range.
            if (i < below.size()) (part.values[i] < 0 ? below[i] : above[i]) += part.values[i];
        }
        set->setColor(chart_part_colour(int(p)));
        set->setBorderColor(chart_part_colour(int(p)).darker(115));
        const QList<qint64> values = part.values;
        const QString name = part.name;
        connect(set, &QBarSet::hovered, this, [values, labels, name](bool on, int i) {
            if (on && i >= 0 && i < values.size()) tip(name, labels, i, values[i]);
            else QToolTip::hideText();
        });
        series_->append(set);
    }
    c->addSeries(series_);
    series_->attachAxis(x);
    qint64 lo = 0, hi = 0;
    for (qint64 v : below) lo = std::min(lo, v);
    for (qint64 v : above) hi = std::max(hi, v);
    QCategoryAxis* y = amount_axis(chart_ticks(lo, hi), ccy_title(QStringLiteral("Amount"), ccy), QColor());
    c->addAxis(y, Qt::AlignLeft);
    series_->attachAxis(y);
    // The legend is shown only when there are parts.
    c->legend()->setVisible(!data.parts.empty());
}

}  // namespace mintor::forms
