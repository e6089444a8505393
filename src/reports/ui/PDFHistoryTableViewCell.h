#pragma once

#include <QWidget>

class QLabel;

// One saved report in the history: its name, description and save date, read from the
// file name. Main thread only.
class PDFHistoryTableViewCell final : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* reuseIdentifier = "PDFHistoryTableViewCell";

    explicit PDFHistoryTableViewCell(QWidget* parent = nullptr);

    QLabel* labelPdfName;
    QLabel* labelPdfDescription;
    QLabel* labelDate;
};
