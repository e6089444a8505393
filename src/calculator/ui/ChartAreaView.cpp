#include "calculator/ui/ChartAreaView.h"

ChartAreaView::ChartAreaView(QWidget* parent) : QWidget(parent) {}
