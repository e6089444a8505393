#include "calculator/ui/TornadoAreaView.h"

TornadoAreaView::TornadoAreaView(QWidget* parent) : QWidget(parent) {
    hide();
}
