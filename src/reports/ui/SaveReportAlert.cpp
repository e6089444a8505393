#include "reports/ui/SaveReportAlert.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "platform/ui/AlertController.h"
#include "platform/ui/ColorCatalogue.h"
#include "reports/SaveReportViewModel.h"
#include "session/ui/Localized.h"

namespace {

// Localised the first time a dialog needs them, then kept for the run.
struct OncePerRunTexts {
    QString namePlaceholder = localized("PDF.Alert.placeholder");
    QString cancel = localized("PDF.Alert.Cancel");
    QString descriptionPlaceholder = localized("PDF.Description");
};

const OncePerRunTexts& oncePerRunTexts() {
    static const OncePerRunTexts texts;
    return texts;
}

}  // namespace

AlertController* SaveReportAlert::make(Save save) {
    return build([save = std::move(save)](const std::string& name, const std::string& description,
                                          bool) { save(name, description); },
                 false);
}

AlertController* SaveReportAlert::makeWithAssumptionsOption(SaveWithAssumptions save) {
    return build(std::move(save), true);
}

AlertController* SaveReportAlert::build(SaveWithAssumptions save, bool offered) {
    const OncePerRunTexts& texts = oncePerRunTexts();
    auto* alert = new AlertController(localized("PDF.Alert.EnterName"), QString());
    const QString blue = ColorCatalogue::named("blueColor", Qt::blue).name();
    alert->setStyleSheet(QString("QDialog { background: white; color: black; } "
                                 "QPushButton { color: %1; } QPushButton:disabled { color: gray; }")
                             .arg(blue));
    const QString saveTitle = localized("PDF.Alert.Save");
    alert->addAction({saveTitle, AlertController::Style::defaultStyle, [alert, save] {
                          const auto fields = alert->textFields();
                          const std::string name = fields[0]->text().toStdString();
                          const std::string description = fields[1]->text().toStdString();
                          if (name.empty() || description.empty()) return;
                          const auto* box = alert->findChild<QCheckBox*>("assumptionsOption");
                          save(name, description, box && box->isChecked());
                      }});
    alert->addAction({texts.cancel, AlertController::Style::cancel, {}});
    QPushButton* saveButton = alert->button(saveTitle);
    const auto refresh = [alert, saveButton] {
        saveButton->setEnabled(false);
        const auto fields = alert->textFields();
        saveButton->setEnabled(SaveReportViewModel::canSave(fields[0]->text().toStdString(),
                                                            fields[1]->text().toStdString()));
    };
    for (const QString& placeholder : {texts.namePlaceholder, texts.descriptionPlaceholder}) {
        alert->addTextField([&](QLineEdit* field) {
            field->setPlaceholderText(placeholder);
            saveButton->setEnabled(false);
            QObject::connect(field, &QLineEdit::textChanged, alert, refresh);
        });
    }
    if (offered) {
        alert->addCheckBox(localized(assumptionsOptionKey))->setObjectName("assumptionsOption");
    }
    return alert;
}
