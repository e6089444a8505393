#pragma once

#include <QString>
#include <QWidget>
#include <array>

#include "platform/TextLookup.h"

class QLabel;

// One row of a report's details table: one scenario's five result texts under its
// heading, and above them, on the first row only, the table's "Details" header.
// Main thread only.
class ContentTableViewCell final : public QWidget {
    Q_OBJECT

public:
    // Its height unless its texts need more (ContentView::configure).
    static constexpr int rowHeight = 260;
    // Average total cost per procedure, capital, cleaning and reprocessing, service, single
    // use: texts as the calculator showed them.
    using Values = std::array<QString, 5>;

    explicit ContentTableViewCell(QWidget* parent = nullptr);

    QWidget* detailHeaderView;
    QLabel* detailLabel;
    QLabel* scenarioLabel;
    std::array<QLabel*, 5> captionLabels{};
    std::array<QLabel*, 5> valueLabels{};

    // The header and the captions are looked up in `texts`.
    void configure(const TextLookup& texts, const QString& scenario, const Values& values,
                   bool showsDetailHeader);
};
