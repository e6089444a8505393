#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <optional>
#include <vector>

#include "calculation/ScenarioComparison.h"
#include "calculation/Sensitivity.h"
#include "calculator/FiguresText.h"
#include "platform/TextLookup.h"

class QLabel;
class QVBoxLayout;
class TornadoAreaView;

// The calculator's sensitivity view: the tornado chart of the inputs that move the
// saving per procedure most, and under it the table of the saving as MTR and the case
// volume move, whose labels a screen reader reads in full. Shows what the screen hands
// it; no arithmetic of its own. Main thread only.
class SensitivityPanel final : public QWidget {
    Q_OBJECT

public:
    explicit SensitivityPanel(QWidget* parent = nullptr);

    // Adds the tornado chart, from the charts module: called when the calculator screen
    // is loaded, as its other charts are.
    void loadTornado();
    // Titles in the language in use; `currency` names the chart's value axis.
    void updateTexts(const TextLookup& texts, const std::string& currency);
    // The saving as entered, the table's rows (Sensitivity::table) and the tornado's bars
    // (Sensitivity::tornado, around `exactSaving`); no rows: the empty note alone.
    void showFigures(const FiguresText& texts,
                     const std::optional<ScenarioComparison::Savings>& savings,
                     const std::vector<Sensitivity::Row>& rows,
                     const std::vector<Sensitivity::Bar>& bars, double exactSaving);

    QLabel* const titleLabel;
    QLabel* const emptyLabel;  // until both tabs have a result
    QLabel* const baseLabel;
    QLabel* const baseValueLabel;
    // The rows of Sensitivity::table: MTR -50 % to +50 %, then cases.
    std::array<QLabel*, 8> rowLabels{};
    std::array<QLabel*, 8> valueLabels{};
    // None before loadTornado.
    TornadoAreaView* tornadoView = nullptr;

private:
    QVBoxLayout* const layout;
    QString tornadoTitle;
    QString tornadoAxis;
};
