#include "shell/ui/FlexibleUreteroscopyViewController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/TextKey.h"
#include "platform/ui/BoxLayout.h"
#include "platform/ui/ColorCatalogue.h"
#include "platform/ui/FontCatalogue.h"
#include "platform/ui/PlainText.h"
#include "shell/ui/TabCoordinatorProtocol.h"

FlexibleUreteroscopyViewController::FlexibleUreteroscopyViewController(QWidget* parent)
    : BaseViewController(parent),
      profileButton(new QToolButton(this)),
      backButton(new QToolButton(this)),
      selectProductLabel(PlainText::label(new QLabel(this))),
      flexibleButton1(new QPushButton(this)),
      trxCalculatorButton(new QPushButton(this)) {
    auto* layout = BoxLayout::column(this, {20, 12, 20, 20}, 16);
    auto* top = new QHBoxLayout;
    top->addWidget(backButton);
    top->addStretch(1);
    top->addWidget(profileButton);
    layout->addLayout(top);
    layout->addWidget(selectProductLabel);
    layout->addWidget(flexibleButton1);
    layout->addWidget(trxCalculatorButton);
    layout->addStretch(1);

    setBackButton(backButton);
    setProfileButton(profileButton);
    setTabOrder(backButton, profileButton);
    setTabOrder(profileButton, flexibleButton1);
    selectProductLabel->setFont(screenTitleFont());
    flexibleButton1->setMinimumHeight(56);
    flexibleButton1->setStyleSheet(
        QString("QPushButton { background-color: %1; color: white; border-radius: 10px; "
                "font-weight: bold; font-size: 16px; }")
            .arg(ColorCatalogue::named("blueColor", Qt::blue).name()));

    trxCalculatorButton->setMinimumHeight(56);
    trxCalculatorButton->setStyleSheet(
        QString("QPushButton { background-color: white; color: %1; border: 2px solid %1; "
                "border-radius: 10px; font-weight: bold; font-size: 16px; }")
            .arg(ColorCatalogue::named("blueColor", Qt::blue).name()));

    connect(backButton, &QToolButton::clicked, this, [this] { removeFromParentViewController(); });
    connect(profileButton, &QToolButton::clicked, this, [this] {
        if (auto tabs = tabBarCoordinator.lock()) tabs->showProfile();
    });
    connect(flexibleButton1, &QPushButton::clicked, this, [this] {
        if (auto tabs = tabBarCoordinator.lock()) tabs->showCalculator();
    });
    connect(trxCalculatorButton, &QPushButton::clicked, this, [this] {
        if (auto tabs = tabBarCoordinator.lock()) tabs->showTRXCalculator();
    });
}

void FlexibleUreteroscopyViewController::viewWillAppear() {
    backButton->setText(QString());
    profileButton->setText(QString());
    backButton->setAccessibleName(localized(TextKey::accessibilityBack));
    profileButton->setAccessibleName(localized(TextKey::accessibilityProfile));
    selectProductLabel->setText(localized(TextKey::productSelect));
    flexibleButton1->setText(productTitle);
    trxCalculatorButton->setText(localized(TextKey::productTRXCalculator));
}
