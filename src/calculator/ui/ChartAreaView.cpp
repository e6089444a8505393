#include "calculator/ui/ChartAreaView.h"

ChartAreaView::ChartAreaView(QWidget* parent) : QWidget(parent) {}

void ChartAreaView::updateCostPerProcedureChart(double, double) {}

void ChartAreaView::updateThreeYearChart(std::int64_t, double, double) {}
