#include "platform/ui/TableView.h"

#include <QEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

TableView::TableView(QWidget* parent)
    : QScrollArea(parent), rows(new QWidget), rowsLayout(new QVBoxLayout(rows)) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(0);
    rowsLayout->addStretch(1);
    rows->setAutoFillBackground(false);
    setWidget(rows);
    viewport()->setAutoFillBackground(false);
}

void TableView::setDataSource(NumberOfRows numberOfRows, CellForRow cellForRow) {
    rowCount = std::move(numberOfRows);
    cellFor = std::move(cellForRow);
}

void TableView::reloadData() {
    const int wanted = rowCount ? rowCount() : 0;
    QList<QWidget*> fresh;
    for (int row = 0; row < wanted; ++row) {
        QWidget* current = row < cells.size() ? cells[row] : nullptr;
        QWidget* cell = cellFor(row, current);
        if (cell != current) cell->installEventFilter(this);
        fresh.append(cell);
    }
    for (QWidget* old : cells) {
        if (!fresh.contains(old)) {
            old->hide();
            old->deleteLater();
        }
    }
    cells = fresh;
    for (int row = 0; row < cells.size(); ++row) {
        rowsLayout->insertWidget(row, cells[row]);
        cells[row]->show();
    }
}

QWidget* TableView::cellForRow(int row) const {
    return row >= 0 && row < cells.size() ? cells[row] : nullptr;
}

bool TableView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* cell = qobject_cast<QWidget*>(watched);
        const int row = cells.indexOf(cell);
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (row >= 0 && cell->rect().contains(mouse->position().toPoint())) emit didSelectRow(row);
    }
    return QScrollArea::eventFilter(watched, event);
}
