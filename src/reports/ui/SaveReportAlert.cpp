#include "reports/ui/SaveReportAlert.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "platform/TextKey.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/ColorCatalogue.h"
#include "platform/ui/QtText.h"
#include "reports/SaveReportViewModel.h"

namespace {

// Localised the first time a dialog needs them, then kept for the run.
struct OncePerRunTexts {
    QString namePlaceholder;
    QString cancel;
    QString descriptionPlaceholder;
};

const OncePerRunTexts& oncePerRunTexts(const TextLookup& texts) {
    static const OncePerRunTexts once{QtText::of(texts, TextKey::pDFAlertPlaceholder),
                                      QtText::of(texts, TextKey::pDFAlertCancel),
                                      QtText::of(texts, TextKey::pDFDescription)};
    return once;
}

}  // namespace

AlertController* SaveReportAlert::make(const TextLookup& texts, Save save) {
    return build(
        texts,
        [save = std::move(save)](const std::string& name, const std::string& description, bool) {
            save(name, description);
        },
        false);
}

AlertController* SaveReportAlert::makeWithAssumptionsOption(const TextLookup& texts,
                                                            SaveWithAssumptions save) {
    return build(texts, std::move(save), true);
}

AlertController* SaveReportAlert::build(const TextLookup& texts, SaveWithAssumptions save,
                                        bool offered) {
    const OncePerRunTexts& once = oncePerRunTexts(texts);
    auto* alert = new AlertController(QtText::of(texts, TextKey::pDFAlertEnterName), QString());
    const QString blue = ColorCatalogue::named("blueColor", Qt::blue).name();
    alert->setStyleSheet(QString("QDialog { background: white; color: black; } "
                                 "QPushButton { color: %1; } QPushButton:disabled { color: gray; }")
                             .arg(blue));
    const QString saveTitle = QtText::of(texts, TextKey::pDFAlertSave);
    alert->addAction({saveTitle, AlertController::Style::defaultStyle, [alert, save] {
                          const auto fields = alert->textFields();
                          const std::string name = fields[0]->text().toStdString();
                          const std::string description = fields[1]->text().toStdString();
                          if (name.empty() || description.empty()) return;
                          const auto* box = alert->findChild<QCheckBox*>("assumptionsOption");
                          save(name, description, box && box->isChecked());
                      }});
    alert->addAction({once.cancel, AlertController::Style::cancel, {}});
    QPushButton* saveButton = alert->button(saveTitle);
    const auto refresh = [alert, saveButton] {
        saveButton->setEnabled(false);
        const auto fields = alert->textFields();
        saveButton->setEnabled(SaveReportViewModel::canSave(fields[0]->text().toStdString(),
                                                            fields[1]->text().toStdString()));
    };
    for (const QString& placeholder : {once.namePlaceholder, once.descriptionPlaceholder}) {
        alert->addTextField([&](QLineEdit* field) {
            field->setPlaceholderText(placeholder);
            saveButton->setEnabled(false);
            QObject::connect(field, &QLineEdit::textChanged, alert, refresh);
        });
    }
    if (offered) {
        alert->addCheckBox(QtText::of(texts, assumptionsOptionKey))
            ->setObjectName("assumptionsOption");
    }
    return alert;
}
