#pragma once
// The analysis window's two charts: the selected row's months as bars with its rolling-year
// totals as a line (each on its own axis, zeros level), and the current level's rows stacked
// month by month. Amounts are drawn in major units and labelled as the grid writes them;
// hovering a bar or a point shows its month and amount.

#include <QChartView>
#include <QString>

#include "core/reports/analysis_chart.h"

class QBarSet;
class QLineSeries;
class QStackedBarSeries;
class QBarSeries;

namespace mintor::forms {

// The colours of the charts: the months, the rolling year, and the parts of a stack in turn.
QColor chart_month_colour();
QColor chart_year_colour();
QColor chart_part_colour(int i);

class AnalysisRowChartView : public QChartView {
    Q_OBJECT
public:
    explicit AnalysisRowChartView(QWidget* parent = nullptr);
    // Draws a row; ccy labels the value axes.
    void show_row(const AnalysisRowChart& data, const QString& ccy);
    void clear_chart();
    // What is drawn (null before the first row).
    QBarSet* bar_set() const { return bars_; }
    QLineSeries* line_series() const { return line_; }
    // The months (or years) of the bars written out, as the tips show them.
    QStringList categories() const { return categories_; }

private:
    QBarSet* bars_ = nullptr;
    QLineSeries* line_ = nullptr;
    QStringList categories_;
};

class AnalysisStackChartView : public QChartView {
    Q_OBJECT
public:
    explicit AnalysisStackChartView(QWidget* parent = nullptr);
    void show_stack(const AnalysisStack& data, const QString& title, const QString& ccy);
    void clear_chart();
    QStackedBarSeries* stack_series() const { return series_; }

private:
    QStackedBarSeries* series_ = nullptr;
};

}  // namespace mintor::forms
