#include "calculator/ui/SensitivityPanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "calculator/ui/CalculatorStyle.h"
#include "calculator/ui/ChartsModule.h"
#include "calculator/ui/TornadoAreaView.h"
#include "platform/ModuleLibrary.h"
#include "platform/TextKey.h"
#include "platform/ui/QtText.h"

using namespace CalculatorStyle;

SensitivityPanel::SensitivityPanel(QWidget* parent)
    : QWidget(parent),
      titleLabel(figureLabel(this)),
      emptyLabel(caption(this)),
      baseLabel(caption(this)),
      baseValueLabel(figureLabel(this)),
      layout(new QVBoxLayout(this)) {
    setArea(*this, "sensitivityView", "whiteColor", 12);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    layout->addWidget(titleLabel);
    layout->addWidget(emptyLabel);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    grid->setColumnStretch(0, 1);
    grid->addWidget(baseLabel, 0, 0);
    grid->addWidget(baseValueLabel, 0, 1);
    for (size_t row = 0; row < rowLabels.size(); ++row) {
        rowLabels[row] = caption(this);
        valueLabels[row] = figureLabel(this);
        valueLabels[row]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(rowLabels[row], int(row) + 1, 0);
        grid->addWidget(valueLabels[row], int(row) + 1, 1);
    }
    baseValueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addLayout(grid);
}

void SensitivityPanel::loadTornado() {
    if (tornadoView) return;
    auto* charts = ModuleLibrary::load<ChartsModule>();
    tornadoView = charts ? charts->makeTornadoView(this) : new TornadoAreaView(this);
    // Under the title, above the table.
    layout->insertWidget(2, tornadoView);
}

void SensitivityPanel::updateTexts(const TextLookup& texts, const std::string& currency) {
    setFigureText(*titleLabel, texts.text(FiguresText::sensitivityTitleKey));
    setFigureText(*emptyLabel, texts.text(TextKey::calculatorSensitivityEmpty));
    setFigureText(*baseLabel, texts.text(FiguresText::sensitivityBaseKey));
    tornadoTitle = QtText::of(texts, FiguresText::tornadoTitleKey);
    tornadoAxis = QtText::of(texts, FiguresText::tornadoAxisKey);
    if (!currency.empty()) tornadoAxis += " (" + QString::fromStdString(currency) + ")";
}

void SensitivityPanel::showFigures(const FiguresText& texts,
                                   const std::optional<ScenarioComparison::Savings>& savings,
                                   const std::vector<Sensitivity::Row>& rows,
                                   const std::vector<Sensitivity::Bar>& bars, double exactSaving) {
    emptyLabel->setVisible(rows.empty());
    baseLabel->setVisible(!rows.empty());
    baseValueLabel->setVisible(!rows.empty());
    if (savings) setFigureText(*baseValueLabel, texts.amount(savings->perProcedure));
    baseValueLabel->setAccessibleName(baseLabel->text() + ": " + baseValueLabel->text());
    for (size_t row = 0; row < rowLabels.size(); ++row) {
        QLabel* heading = rowLabels[row];
        QLabel* value = valueLabels[row];
        heading->setVisible(row < rows.size());
        value->setVisible(row < rows.size());
        if (row >= rows.size()) continue;
        setFigureText(*heading, texts.sensitivityRow(rows[row]));
        value->setText(QString::fromStdString(texts.amount(rows[row].savingPerProcedure)));
        value->setAccessibleName(heading->text() + ": " + value->text());
    }
    if (!tornadoView) return;
    QList<TornadoAreaView::Bar> shown;
    for (const auto& bar : bars) {
        shown.append({QString::fromStdString(texts.tornadoLabel(bar)), bar.lower, bar.higher,
                      QString::fromStdString(texts.amount(bar.lower)),
                      QString::fromStdString(texts.amount(bar.higher))});
    }
    tornadoView->showTornado(tornadoTitle, tornadoAxis, exactSaving, shown,
                             [numbers = texts.writer()](double value) {
                                 return QString::fromStdString(numbers.decimal(value, 2));
                             });
}
