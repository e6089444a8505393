#pragma once

#include <QList>
#include <QScrollArea>
#include <functional>

class QVBoxLayout;

// A vertical list of row widgets without separator lines, standing in for a table view:
// the data source gives the number of rows and each row's widget, and reloadData asks
// again. A row keeps its widget when the data source hands the same one back, so a
// redraw does not take the focus from a field. A click on a row's background reports
// didSelectRow. With selectable rows, each row is also reached by Tab and reports
// didSelectRow on Return or Space, its frame drawn while it has the focus. Main thread only.
class TableView final : public QScrollArea {
    Q_OBJECT

public:
    using NumberOfRows = std::function<int()>;
    // Given the row and the widget it shows now (nothing the first time).
    using CellForRow = std::function<QWidget*(int row, QWidget* current)>;

    explicit TableView(QWidget* parent = nullptr);

    void setDataSource(NumberOfRows numberOfRows, CellForRow cellForRow);
    void reloadData();
    // Rows that a keyboard can choose (a list of things to open), not rows of fields.
    void setRowsSelectable(bool selectable);

    int numberOfRows() const { return int(cells.size()); }
    QWidget* cellForRow(int row) const;
    // -1 for a widget that is not a row.
    int rowOf(QWidget* cell) const { return int(cells.indexOf(cell)); }

signals:
    void didSelectRow(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    NumberOfRows rowCount;
    CellForRow cellFor;
    QWidget* rows;
    QVBoxLayout* rowsLayout;
    QList<QWidget*> cells;
    bool selectable = false;
    QWidget* focusFrame;
};
