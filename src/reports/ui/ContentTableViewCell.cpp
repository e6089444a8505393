#include "reports/ui/ContentTableViewCell.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/TextKey.h"
#include "platform/ui/BoxLayout.h"
#include "platform/ui/ColorCatalogue.h"
#include "platform/ui/FontCatalogue.h"
#include "platform/ui/PlainText.h"
#include "platform/ui/QtText.h"

namespace {

constexpr std::array<const char*, 5> captionKeys = {
    TextKey::calcualtroAVGTotalCPP, TextKey::calcualtroCapital,
    TextKey::calcualtroCleaningAndReprocessing, TextKey::calcualtroService,
    TextKey::calcualtroSingleUse};

QLabel* label(QWidget* parent, const QFont& font, const char* colorName) {
    auto* text = PlainText::label(new QLabel(parent));
    text->setFont(font);
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, ColorCatalogue::named(colorName, Qt::black));
    text->setPalette(palette);
    return text;
}

}  // namespace

ContentTableViewCell::ContentTableViewCell(QWidget* parent)
    : QWidget(parent), detailHeaderView(new QWidget(this)) {
    setFixedHeight(rowHeight);
    auto* column = BoxLayout::column(this, {16, 12, 16, 12}, 10);

    auto* header = new QVBoxLayout(detailHeaderView);
    header->setContentsMargins(0, 0, 0, 0);
    detailLabel = label(detailHeaderView, FontCatalogue::boldSystemFont(17), "blueColor");
    header->addWidget(detailLabel);
    column->addWidget(detailHeaderView);

    scenarioLabel = label(this, FontCatalogue::boldSystemFont(15), "headingColor");
    column->addWidget(scenarioLabel);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    grid->setColumnStretch(0, 1);
    for (int row = 0; row < 5; ++row) {
        captionLabels[row] = label(this, FontCatalogue::systemFont(14), "secondaryTextColor");
        captionLabels[row]->setWordWrap(true);
        valueLabels[row] = label(this, FontCatalogue::boldSystemFont(14), "headingColor");
        valueLabels[row]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(captionLabels[row], row, 0);
        grid->addWidget(valueLabels[row], row, 1);
    }
    column->addLayout(grid);
    column->addStretch(1);
}

void ContentTableViewCell::configure(const TextLookup& texts, const QString& scenario,
                                     const Values& values, bool showsDetailHeader) {
    detailLabel->setText(QtText::of(texts, TextKey::calculatorDetailsButton));
    detailHeaderView->setVisible(showsDetailHeader);
    scenarioLabel->setText(scenario);
    for (std::size_t row = 0; row < values.size(); ++row) {
        captionLabels[row]->setText(QtText::of(texts, captionKeys[row]));
        valueLabels[row]->setText(values[row]);
    }
}
