#pragma once

#include <QWidget>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "calculation/CalculationTab.h"
#include "calculation/LifeCycleSettings.h"
#include "platform/TextLookup.h"

class QCheckBox;
class QLabel;
class QLineEdit;

// The life-cycle view beside the maker's figures: the check box that shows it and, while it
// is on, what the person sets for each scenario (service life, the maintenance contract's
// yearly fee, the reprocessing equipment's yearly cost; one discount rate for both) and each
// scenario's figures or the reason it has none. It keeps no settings: the screen hands it
// what to show and reads the fields back when one is edited. Main thread only.
class LifeCyclePanel final : public QWidget {
    Q_OBJECT

public:
    explicit LifeCyclePanel(QWidget* parent = nullptr);

    void updateTexts(const TextLookup& texts);
    // The check box and, when on, the view's fields and figures.
    void showEnabled(bool on);
    // The fields of `tab` (and the discount rate) as `settings` gives them, in the language's
    // form; an empty contract fee field while no fee is entered. A marked field keeps its text.
    void showSettings(CalculationTab tab, const LifeCycleSettings& settings);
    // The settings of `tab` as its fields hold them, read as typed in the app's language
    // (NumberReader), over `previous`: a field whose text cannot be read keeps the previous
    // value in the settings, and keeps its text, marked, with the reason under the fields. An
    // emptied contract fee is no fee entered; an emptied cost or rate is 0. A service life
    // that is no whole number counts as 0 years, which the view refuses with its reason.
    LifeCycleSettings editedSettings(CalculationTab tab, const LifeCycleSettings& previous);
    // Each scenario's lines (FiguresText::lifeCycleLines, or its reason), a label each.
    void showFigures(CalculationTab tab, const std::vector<std::string>& lines);
    // The lines a scenario shows now.
    QStringList figureLines(CalculationTab tab) const;

    QCheckBox* const enabledBox;
    std::array<QLineEdit*, 2> serviceLifeFields{};
    std::array<QLineEdit*, 2> contractFeeFields{};
    std::array<QLineEdit*, 2> equipmentFields{};
    QLineEdit* discountRateField = nullptr;

signals:
    void enabledToggled(bool on);
    // A field of the scenario (or the discount rate, `tab` current) was edited.
    void settingsEdited(CalculationTab tab);

private:
    static size_t side(CalculationTab tab) { return tab == CalculationTab::current ? 0 : 1; }
    // The field's number, `whenEmpty` for an empty field, or `previous` with the field marked.
    std::optional<double> readBack(QLineEdit& field, std::optional<double> previous,
                                   std::optional<double> whenEmpty);

    TextLookup texts;
    QWidget* const body;
    QLabel* const noteLabel;
    QLabel* const serviceLifeLabel;
    QLabel* const contractFeeLabel;
    QLabel* const equipmentLabel;
    QLabel* const discountRateLabel;
    QLabel* const refusalLabel;
    // The reason of each field marked, as its line under the fields.
    std::map<const QLineEdit*, QString> refusals;
    std::array<QLabel*, 2> scenarioHeadings{};
    std::array<QLabel*, 2> figureHeadings{};
    std::array<QWidget*, 2> figureAreas{};
};
