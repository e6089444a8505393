#include "platform/ui/TableView.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

TableView::TableView(QWidget* parent)
    : QScrollArea(parent),
      rows(new QWidget),
      rowsLayout(new QVBoxLayout(rows)),
      focusFrame(new QWidget(rows)) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(0);
    rowsLayout->addStretch(1);
    rows->setAutoFillBackground(false);
    setWidget(rows);
    viewport()->setAutoFillBackground(false);
    // The list scrolls with the wheel and its rows' keys; Tab goes to the rows themselves.
    setFocusPolicy(Qt::NoFocus);
    focusFrame->setObjectName("rowFocusFrame");
    focusFrame->setAttribute(Qt::WA_TransparentForMouseEvents);
    focusFrame->setAttribute(Qt::WA_StyledBackground);
    focusFrame->setStyleSheet(QString("#rowFocusFrame { border: 2px solid %1; border-radius: 6px; "
                                      "background: transparent; }")
                                  .arg(palette().color(QPalette::Highlight).name()));
    focusFrame->hide();
}

void TableView::setRowsSelectable(bool rowsSelectable) {
    selectable = rowsSelectable;
    for (QWidget* cell : cells)
        cell->setFocusPolicy(selectable ? Qt::TabFocus : Qt::NoFocus);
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
        if (cell != current) {
            cell->installEventFilter(this);
            if (selectable) cell->setFocusPolicy(Qt::TabFocus);
        }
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
    auto* focusedCell = qobject_cast<QWidget*>(watched);
    if (selectable && cells.contains(focusedCell)) {
        if (event->type() == QEvent::FocusIn) {
            focusFrame->setGeometry(focusedCell->geometry());
            focusFrame->show();
            focusFrame->raise();
            ensureWidgetVisible(focusedCell, 0, 0);
        } else if (event->type() == QEvent::FocusOut) {
            focusFrame->hide();
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                emit didSelectRow(int(cells.indexOf(focusedCell)));
                return true;
            }
        }
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* cell = qobject_cast<QWidget*>(watched);
        const int row = cells.indexOf(cell);
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (row >= 0 && cell->rect().contains(mouse->position().toPoint())) emit didSelectRow(row);
    }
    return QScrollArea::eventFilter(watched, event);
}
