#include "calculator/ui/TornadoAreaView.h"

TornadoAreaView::TornadoAreaView(QWidget* parent) : QWidget(parent) {}

void TornadoAreaView::showTornado(const QString&, const QString&, double, const QList<Bar>&) {}
