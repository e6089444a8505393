#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "calculation/CalculationTab.h"
#include "platform/TextKey.h"
#include "platform/TextLookup.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class Switch;
struct ScenarioInputs;

// One scenario on the calculator screen, which shows it twice: the share fields (the
// current scenario's with the competitor's two), cases per month with − and +, the
// service-contract switch, notes on the inputs, the calculate button and the five
// results. It keeps no figures: it shows what the screen hands it and says by its signals
// what the user did.
//
// Keyboard: Tab and Return walk the fields, then the switch and the calculate button;
// Return in the last field (the cases) ends editing; Up and Down in the case field step
// the count while the field keeps the focus.
//
// Main thread only.
class ScenarioPanel final : public QWidget {
    Q_OBJECT

public:
    // The shares in the order shown; the future scenario has no competitor's.
    enum class Share {
        digitalQN,
        fiber,
        velmoraSingleUse,
        compititorReuseable,
        compititorSingleUse
    };
    // The results' captions, in the order they are filled: avg. CPP, capital, cleaning,
    // service, single use.
    static constexpr std::array<const char*, 5> resultHeadingKeys = {
        TextKey::calcualtroAVGTotalCPP, TextKey::calcualtroCapital,
        TextKey::calcualtroCleaningAndReprocessing, TextKey::calcualtroService,
        TextKey::calcualtroSingleUse};
    explicit ScenarioPanel(CalculationTab tab, QWidget* parent = nullptr);

    CalculationTab tab() const { return scenario; }

    // What is typed and switched; the empty text for a share the panel does not show.
    QString shareText(Share share) const;
    QString casesText() const;
    bool serviceContract() const;
    // Fills the fields and the switch as typing would (inputsChanged follows); a share
    // the panel does not show is left out.
    void setInputs(const ScenarioInputs& inputs);
    // The same from texts as typed: each share's text, the cases and the switch.
    void setFields(const std::vector<std::pair<Share, std::string>>& shares,
                   const std::string& cases, bool serviceContract);

    void showCases(const QString& cases);
    // The results, in the order of resultHeadingKeys, and how a screen reader names each.
    void showResult(const std::array<QString, 5>& texts, const std::array<QString, 5>& spokenNames);
    // Notes on the inputs, one a line; hidden while there are none.
    void showNotes(const QStringList& lines);
    // Captions, button titles and accessible names in the language of `texts`.
    void updateTexts(const TextLookup& texts);

    // The parts the screen knows by name (`currentDigitalQNTextField` and the like).
    QLineEdit* shareField(Share share) const;  // none for a share the panel does not show
    QLineEdit* casesField() const { return noOfcasesTextField; }
    QToolButton* addButton() const { return addCaseButton; }
    QToolButton* subButton() const { return subCaseButton; }
    Switch* serviceContractSwitch() const { return contractSwitch; }
    QPushButton* calculateButton() const { return calculate; }
    QLabel* casesLabel() const { return casesCaption; }
    QLabel* serviceContractLabel() const { return contractCaption; }
    QLabel* compititorLabel() const { return competitorHeading; }  // none on the future one
    const std::array<QLabel*, 5>& resultLabels() const { return results; }
    const std::array<QLabel*, 5>& resultHeadingLabels() const { return resultHeadings; }

signals:
    // A field's text or the switch changed.
    void inputsChanged();
    void calculatePressed();
    void addCasePressed();
    void subCasePressed();
    // The case field has ended editing.
    void casesEdited(const QString& text);
    // Up (+1) or Down (−1) in the case field, with what the field holds.
    void casesStepped(const QString& text, int step);
    void fieldFocused(QLineEdit* field);
    void fieldLeft(QLineEdit* field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool shows(Share share) const;
    void walkFields();
    // The shown fields in Tab order, the cases last.
    QList<QLineEdit*> fields() const;

    const CalculationTab scenario;
    std::array<QLabel*, 5> shareCaptions{};
    std::array<QLineEdit*, 5> shareFields{};  // none where the panel does not show the share
    QLabel* competitorHeading = nullptr;
    QLabel* casesCaption;
    QToolButton* subCaseButton;
    QLineEdit* noOfcasesTextField;
    QToolButton* addCaseButton;
    QLabel* contractCaption;
    Switch* contractSwitch;
    QLabel* notesLabel;
    QPushButton* calculate;
    std::array<QLabel*, 5> resultHeadings{};
    std::array<QLabel*, 5> results{};
};
