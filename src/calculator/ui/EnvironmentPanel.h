#pragma once

#include <QWidget>
#include <map>
#include <string>
#include <vector>

#include "calculation/EnvironmentSettings.h"
#include "platform/TextLookup.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// The environmental view beside the cost, under the life-cycle view and independent of it: the
// check box that shows it and, while it is on, the study its inputs start from, every input
// (the grid factor, then each scope's) as a field, the view's figures with what it counts and
// leaves out. It keeps no settings: the screen hands it what to show and reads the fields back
// when one is edited. Main thread only.
class EnvironmentPanel final : public QWidget {
    Q_OBJECT

public:
    explicit EnvironmentPanel(QWidget* parent = nullptr);

    void updateTexts(const TextLookup& texts);
    // The check box and, when on, the view's fields and figures.
    void showEnabled(bool on);
    // The preset and each field as `settings` gives them, in the language's form. A marked
    // field keeps its text.
    void showSettings(const EnvironmentSettings& settings);
    // The settings as the fields hold them, read as typed in the app's language
    // (NumberReader), over `previous`: a field whose text cannot be read, or is empty, keeps
    // the previous value and its text, marked, with the reason under the fields. A value out
    // of range (negative, no uses) is the view's own refusal, said in its figures.
    EnvironmentSettings editedSettings(const EnvironmentSettings& previous);
    // The view's lines (FiguresText::environmentSection without its title), a label each.
    void showFigures(const std::vector<std::string>& lines);
    // The lines shown now.
    QStringList figureLines() const;
    // The field of an input, by its scope's and its own key ("digital", "usesPerLife"; the
    // grid factor's scope key is empty).
    QLineEdit* field(std::string_view scopeKey, std::string_view key) const;

    QCheckBox* const enabledBox;
    QComboBox* const presetBox;

signals:
    void enabledToggled(bool on);
    // A study chosen to start from: every input becomes that study's.
    void presetChosen(EnvironmentSettings::Preset preset);
    void settingsEdited();

private:
    TextLookup texts;
    QWidget* const body;
    QLabel* const noteLabel;
    QLabel* const presetLabel;
    QLabel* const refusalLabel;
    QWidget* const figureArea;
    // In the order of EnvironmentParameter::all(), with their captions.
    std::vector<QLineEdit*> fields;
    std::vector<QLabel*> captions;
    std::map<const QLineEdit*, QString> refusals;
};
