#include "calculator/ui/DetailsPanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "calculator/CharstsViewModel.h"
#include "calculator/ui/CalculatorStyle.h"
#include "platform/TextKey.h"
#include "platform/ui/FontCatalogue.h"
#include "platform/ui/PlainText.h"
#include "platform/ui/QtText.h"

using namespace CalculatorStyle;

namespace {

constexpr int amountWidth = 76;

// What a test or an accessibility tool finds the amounts by: the scenario, the row.
constexpr std::array<const char*, 5> rowNames = {"AvgCPP", "Capital", "CleaningCost", "Service",
                                                 "SingleUse"};

}  // namespace

DetailsPanel::DetailsPanel(QWidget* parent) : QWidget(parent) {
    setArea(*this, "detailsView", "whiteColor", 12);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* contentView = new QWidget(this);
    layout->addWidget(contentView);
    exportCsvButton = new QPushButton(this);
    exportCsvButton->setObjectName("exportCsvButton");
    exportJsonButton = new QPushButton(this);
    exportJsonButton->setObjectName("exportJsonButton");
    // One under the other: side by side they are wider than a phone in some languages.
    auto* exports = new QVBoxLayout;
    exports->setContentsMargins(12, 0, 12, 12);
    exports->addWidget(exportCsvButton, 0, Qt::AlignRight);
    exports->addWidget(exportJsonButton, 0, Qt::AlignRight);
    layout->addLayout(exports);
    connect(exportCsvButton, &QPushButton::clicked, this,
            [this] { emit exportRequested(Format::csv); });
    connect(exportJsonButton, &QPushButton::clicked, this,
            [this] { emit exportRequested(Format::json); });

    auto* grid = new QGridLayout(contentView);
    grid->setContentsMargins(12, 12, 12, 12);
    // Narrow enough that a long German word beside two amounts fits a phone with its
    // scroll bar.
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(12);
    grid->setColumnStretch(0, 1);
    costPerProcedure = PlainText::label(new QLabel(contentView));
    currentColumn = PlainText::label(new QLabel(contentView));
    futureColumn = PlainText::label(new QLabel(contentView));
    for (QLabel* heading : {costPerProcedure, currentColumn, futureColumn}) {
        heading->setFont(FontCatalogue::boldSystemFont(14));
        setTextColor(*heading, "headingColor");
    }
    currentColumn->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    futureColumn->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    costPerProcedure->setWordWrap(true);  // beside two amount columns
    grid->addWidget(costPerProcedure, 0, 0);
    grid->addWidget(currentColumn, 0, 1);
    grid->addWidget(futureColumn, 0, 2);
    for (int row = 0; row < 5; ++row) {
        headings[row] = caption(contentView);
        headings[row]->setObjectName(QString("detail%1HeadingLabel").arg(rowNames[row]));
        grid->addWidget(headings[row], row + 1, 0);
        currentValues[row] = amountLabel(contentView, 14, amountWidth);
        currentValues[row]->setObjectName(QString("current%1DetailLabel").arg(rowNames[row]));
        grid->addWidget(currentValues[row], row + 1, 1);
        futureValues[row] = amountLabel(contentView, 14, amountWidth);
        futureValues[row]->setObjectName(QString("future%1DetailLabel").arg(rowNames[row]));
        grid->addWidget(futureValues[row], row + 1, 2);
    }
}

QLabel* DetailsPanel::columnLabel(CalculationTab tab) const {
    return tab == CalculationTab::current ? currentColumn : futureColumn;
}

const std::array<QLabel*, 5>& DetailsPanel::column(CalculationTab tab) const {
    return tab == CalculationTab::current ? currentValues : futureValues;
}

void DetailsPanel::showResult(CalculationTab tab, const std::array<QString, 5>& texts,
                              const std::array<QString, 5>& spokenNames) {
    const std::array<QLabel*, 5>& values = column(tab);
    for (size_t row = 0; row < values.size(); ++row) {
        values[row]->setText(texts[row]);
        values[row]->setAccessibleName(spokenNames[row]);
    }
}

void DetailsPanel::updateTexts(const TextLookup& texts) {
    costPerProcedure->setText(QtText::of(texts, CharstsViewModel::costPerProcedureDetailKey));
    currentColumn->setText(QtText::of(texts, TextKey::calculatorCurrentButton));
    futureColumn->setText(QtText::of(texts, TextKey::calculatorFutureButton));
    for (size_t row = 0; row < headings.size(); ++row) {
        headings[row]->setText(QtText::of(texts, ScenarioPanel::resultHeadingKeys[row]));
        for (QLabel* value : {currentValues[row], futureValues[row]})
            value->setAccessibleDescription(
                QtText::of(texts, TextKey::accessibilityResultDescription));
    }
    exportCsvButton->setText(QtText::of(texts, TextKey::calculatorExportCSV));
    exportJsonButton->setText(QtText::of(texts, TextKey::calculatorExportJSON));
    for (QPushButton* button : {exportCsvButton, exportJsonButton})
        button->setAccessibleName(button->text());
}
