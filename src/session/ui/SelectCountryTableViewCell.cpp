#include "session/ui/SelectCountryTableViewCell.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "platform/TextKey.h"
#include "platform/ui/ColorCatalogue.h"
#include "platform/ui/ImageCatalogue.h"
#include "platform/ui/PlainText.h"
#include "platform/ui/QtText.h"

SelectCountryTableViewCell::SelectCountryTableViewCell(TextLookup texts, QWidget* parent)
    : QWidget(parent),
      nameLabel(PlainText::label(new QLabel(this))),
      markButton(new QPushButton(this)),
      texts(std::move(texts)) {
    setAutoFillBackground(true);
    setMinimumHeight(56);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(24, 12, 24, 12);
    layout->addWidget(nameLabel, 1);
    layout->addWidget(markButton);
    markButton->setFixedSize(32, 32);
    markButton->setIconSize(QSize(24, 24));
    markButton->setFlat(true);
    markButton->setStyleSheet(
        "QPushButton { border: none; border-radius: 8px; background: transparent; }");
    connect(markButton, &QPushButton::clicked, this, &SelectCountryTableViewCell::markTapped);
}

void SelectCountryTableViewCell::configure(const SelectCountryCellViewModel& item,
                                           const std::string& markImage) {
    nameLabel->setText(PlainText::outside(item.name));
    mark = markImage;
    markButton->setIcon(ImageCatalogue::icon(markImage, QSize(24, 24)));
    markButton->setAccessibleName(QString::fromStdString(item.name));
    markButton->setAccessibleDescription(
        QtText::of(texts, markImage == "tick" ? TextKey::accessibilitySelected
                                              : TextKey::accessibilityNotSelected));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window,
                     item.isSelectable
                         ? QColor(Qt::white)
                         : ColorCatalogue::named("disableViewBackgroundColor", Qt::lightGray));
    setPalette(palette);
}
