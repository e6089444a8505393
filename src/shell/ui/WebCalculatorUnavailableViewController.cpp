#include "shell/ui/WebCalculatorUnavailableViewController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/TextKey.h"
#include "platform/ui/ColorCatalogue.h"
#include "platform/ui/FontCatalogue.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PlainText.h"
#include "shell/ui/TabCoordinatorProtocol.h"

WebCalculatorUnavailableViewController::WebCalculatorUnavailableViewController(QWidget* parent)
    : BaseViewController(parent),
      backButton(new QToolButton(this)),
      titleLabel(PlainText::label(new QLabel(this))),
      messageLabel(PlainText::label(new QLabel(this))) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 12, 20, 20);
    layout->setSpacing(24);
    auto* top = new QHBoxLayout;
    top->addWidget(backButton);
    top->addStretch(1);
    layout->addLayout(top);
    layout->addWidget(titleLabel);
    layout->addWidget(messageLabel);
    layout->addStretch(1);

    setBackButton(backButton);

    titleLabel->setWordWrap(true);
    titleLabel->setFont(FontCatalogue::boldSystemFont(20));
    messageLabel->setWordWrap(true);
    messageLabel->setFont(FontCatalogue::systemFont(16));
    QPalette palette = messageLabel->palette();
    palette.setColor(QPalette::WindowText, ColorCatalogue::named("headingColor", Qt::black));
    titleLabel->setPalette(palette);
    messageLabel->setPalette(palette);

    connect(backButton, &QToolButton::clicked, this, [this] {
        if (auto tabs = tabBarCoordinator.lock())
            tabs->navigationController->popViewController(true);
    });
}

void WebCalculatorUnavailableViewController::viewDidLoad() {
    // Once the screen has its texts.
    backButton->setAccessibleName(localized(TextKey::accessibilityBack));
    titleLabel->setText(localized(TextKey::productTRXCalculator));
    messageLabel->setText(localized(messageKey));
}
