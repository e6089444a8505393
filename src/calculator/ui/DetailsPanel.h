#pragma once

#include <QString>
#include <QWidget>
#include <array>

#include "calculation/CalculationTab.h"
#include "calculator/CalculatorViewModel.h"
#include "calculator/ui/ScenarioPanel.h"

class QLabel;
class QPushButton;

// Both scenarios' results side by side, as the report's table shows them: a heading row,
// then avg. CPP, capital, cleaning, service and single use of each; under the table, the
// buttons that export the comparison. It keeps no figures: it shows what the screen hands
// it. Main thread only.
class DetailsPanel final : public QWidget {
    Q_OBJECT

public:
    using Format = CalculatorViewModel::ExportFormat;

    explicit DetailsPanel(QWidget* parent = nullptr);

    // A scenario's column, in the order of ScenarioPanel::resultHeadingKeys, and how a
    // screen reader names each amount.
    void showResult(CalculationTab tab, const std::array<QString, 5>& texts,
                    const std::array<QString, 5>& spokenNames);
    void updateTexts(const TextLookup& texts);

    // The parts the screen knows by name (`costPerProcedureDetailLabel`,
    // `currentDetailLabel`, `futureDetailLabel`).
    QLabel* costPerProcedureLabel() const { return costPerProcedure; }
    QLabel* columnLabel(CalculationTab tab) const;

signals:
    void exportRequested(DetailsPanel::Format format);

private:
    const std::array<QLabel*, 5>& column(CalculationTab tab) const;

    QLabel* costPerProcedure;
    QLabel* currentColumn;
    QLabel* futureColumn;
    std::array<QLabel*, 5> headings{};
    std::array<QLabel*, 5> currentValues{};
    std::array<QLabel*, 5> futureValues{};
    QPushButton* exportCsvButton;
    QPushButton* exportJsonButton;
};
