#include "platform/ui/BoxLayout.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

QVBoxLayout* BoxLayout::column(QWidget* owner, QMargins margins, int spacing) {
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    return layout;
}

QHBoxLayout* BoxLayout::row(QMargins margins, int spacing) {
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    return layout;
}
