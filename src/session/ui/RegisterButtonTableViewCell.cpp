#include "session/ui/RegisterButtonTableViewCell.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/BoxLayout.h"
#include "platform/ui/ColorCatalogue.h"
#include "platform/ui/ImageCatalogue.h"
#include "platform/ui/LinkLabel.h"
#include "platform/ui/PlainText.h"
#include "session/ui/SessionLooks.h"

RegisterButtonTableViewCell::RegisterButtonTableViewCell(QWidget* parent)
    : QWidget(parent),
      errorView(new QWidget(this)),
      errorLabel(PlainText::label(new QLabel(errorView))),
      saveButton(new QPushButton(this)),
      alreadyAccountLabel(new LinkLabel(this)) {
    setFixedHeight(rowHeight);
    auto* layout = BoxLayout::column(this, {24, 0, 24, 16}, 0);
    // The error area takes the gap above the button.
    layout->addWidget(errorView);
    layout->addWidget(saveButton);
    layout->addStretch(1);
    layout->addWidget(alreadyAccountLabel);

    auto* errorRow = new QHBoxLayout(errorView);
    errorRow->setContentsMargins(0, 4, 0, 4);
    errorRow->setSpacing(6);
    auto* icon = PlainText::label(new QLabel(errorView));
    icon->setPixmap(ImageCatalogue::pixmap("errorIcon", QSize(16, 16)));
    errorRow->addWidget(icon);
    errorRow->addWidget(errorLabel, 1);
    QPalette palette = errorLabel->palette();
    palette.setColor(QPalette::WindowText, ColorCatalogue::named("errorColor", Qt::red));
    errorLabel->setPalette(palette);
    saveButton->setMinimumHeight(44);
}

void RegisterButtonTableViewCell::configure(const QString& errorMessage, const QString& saveTitle,
                                            ViewState look, const QString& prompt,
                                            const QString& promptLink) {
    errorLabel->setText(errorMessage);
    const bool showsError = !errorMessage.isEmpty();
    // The area stays in the layout when hidden, so that it still makes the gap.
    errorView->setFixedHeight(showsError ? gapWithError : gapWithoutError);
    for (auto* child : errorView->findChildren<QWidget*>())
        child->setVisible(showsError);
    saveButton->setText(saveTitle);
    applyLook(look);
    alreadyAccountLabel->setText(prompt, promptLink);
}

void RegisterButtonTableViewCell::applyLook(ViewState look) {
    SessionLooks::applyButton(*saveButton, look);
}
