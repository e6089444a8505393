#include "session/ui/UserRegistrationTableViewCell.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/TextKey.h"
#include "platform/ui/BoxLayout.h"
#include "platform/ui/ImageCatalogue.h"
#include "platform/ui/PlainText.h"
#include "platform/ui/QtText.h"
#include "session/ui/SessionLooks.h"

UserRegistrationTableViewCell::UserRegistrationTableViewCell(TextLookup texts, QWidget* parent)
    : QWidget(parent),
      captionLabel(PlainText::label(new QLabel(this))),
      textField(new QLineEdit(this)),
      arrowImageView(PlainText::label(new QLabel(this))),
      countryButton(new QPushButton(this)),
      texts(std::move(texts)) {
    auto* layout = BoxLayout::column(this, {24, 10, 24, 10}, 6);
    layout->addWidget(captionLabel);
    // The button lies over the field and the arrow, in the same cell of the grid.
    auto* field = new QGridLayout;
    field->setSpacing(0);
    field->addWidget(textField, 0, 0);
    field->addWidget(arrowImageView, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    field->addWidget(countryButton, 0, 0);
    layout->addLayout(field);

    textField->setMinimumHeight(40);
    arrowImageView->setPixmap(ImageCatalogue::pixmap("rightArrow", QSize(20, 20)));
    arrowImageView->setContentsMargins(0, 0, 8, 0);
    countryButton->setFlat(true);
    countryButton->setStyleSheet("QPushButton { background: transparent; border: none; }");
    countryButton->setMinimumHeight(40);
    countryButton->setCursor(Qt::PointingHandCursor);

    connect(textField, &QLineEdit::textEdited, this, &UserRegistrationTableViewCell::textEdited);
    connect(textField, &QLineEdit::returnPressed, textField, &QWidget::clearFocus);
    connect(countryButton, &QPushButton::clicked, this,
            &UserRegistrationTableViewCell::countryButtonTapped);
}

void UserRegistrationTableViewCell::configure(const QString& caption, const QString& placeholder,
                                              const QString& text, bool isCountryRow,
                                              const char* textColorName) {
    captionLabel->setText(caption);
    textField->setAccessibleName(caption);
    countryButton->setAccessibleName(caption);
    countryButton->setAccessibleDescription(
        QtText::of(texts, TextKey::accessibilityRegistrationCountryDescription));
    textField->setPlaceholderText(placeholder);
    if (textField->text() != text) textField->setText(text);
    textField->setReadOnly(isCountryRow);
    textField->setFocusPolicy(isCountryRow ? Qt::NoFocus : Qt::StrongFocus);
    arrowImageView->setVisible(isCountryRow);
    countryButton->setVisible(isCountryRow);
    SessionLooks::applyTextColor(*textField, textColorName);
}
