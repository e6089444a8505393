#include "shell/ui/LogoutViewController.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/MainQueue.h"
#include "platform/TextKey.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/BoxLayout.h"
#include "platform/ui/ColorCatalogue.h"
#include "platform/ui/ImageCatalogue.h"
#include "platform/ui/PlainText.h"
#include "shell/ui/TabCoordinatorProtocol.h"

namespace {

QLabel* heading(QWidget* parent) {
    auto* label = PlainText::label(new QLabel(parent));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ColorCatalogue::named("secondaryTextColor", Qt::gray));
    label->setPalette(palette);
    return label;
}

}  // namespace

LogoutViewController::LogoutViewController(QWidget* parent)
    : BaseViewController(parent),
      backButton(new QToolButton(this)),
      logoutButton(new QPushButton(this)),
      selectCountry(new QToolButton(this)),
      nameHeadingLabel(heading(this)),
      switchCountryLabel(PlainText::label(new QLabel(this))),
      emailIdHeadingLebel(heading(this)),
      nameLabel(PlainText::label(new QLabel(this))),
      emailIdLabel(PlainText::label(new QLabel(this))),
      versionLabel(heading(this)),
      selelctedCountryLabel(PlainText::label(new QLabel(this))),
      lastUpdateLabel(heading(this)),
      countryLabel(heading(this)) {
    auto* layout = BoxLayout::column(this, {20, 12, 20, 20}, 6);
    auto* top = new QHBoxLayout;
    top->addWidget(backButton);
    top->addStretch(1);
    layout->addLayout(top);
    layout->addSpacing(12);
    for (auto [title, value] :
         {std::pair{nameHeadingLabel, nameLabel}, std::pair{emailIdHeadingLebel, emailIdLabel},
          std::pair{countryLabel, selelctedCountryLabel}}) {
        layout->addWidget(title);
        layout->addWidget(value);
        layout->addSpacing(14);
    }
    auto* switchRow = new QHBoxLayout;
    switchRow->addWidget(switchCountryLabel, 1);
    switchRow->addWidget(selectCountry);
    layout->addLayout(switchRow);
    layout->addSpacing(20);
    layout->addWidget(logoutButton);
    layout->addStretch(1);
    // Wrapped: with a long date and time format it is wider than a phone.
    lastUpdateLabel->setWordWrap(true);
    lastUpdateLabel->setAlignment(Qt::AlignHCenter);
    layout->addWidget(lastUpdateLabel);
    layout->addWidget(versionLabel, 0, Qt::AlignHCenter);

    setBackButton(backButton);
    selectCountry->setIcon(ImageCatalogue::icon("rightArrow", QSize(22, 22)));
    selectCountry->setAutoRaise(true);
    nameLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    emailIdLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    logoutButton->setMinimumHeight(44);
    logoutButton->setStyleSheet(
        QString("QPushButton { background-color: %1; color: white; border-radius: 8px; }")
            .arg(ColorCatalogue::named("errorColor", Qt::red).name()));

    connect(backButton, &QToolButton::clicked, this, [this] {
        if (auto tabs = tabBarCoordinator.lock())
            tabs->navigationController->popViewController(true);
    });
    connect(selectCountry, &QToolButton::clicked, this, [this] {
        if (auto tabs = tabBarCoordinator.lock()) tabs->showSelectCountry();
    });
    connect(logoutButton, &QPushButton::clicked, this, &LogoutViewController::confirmSignOut);
}

void LogoutViewController::viewDidLoad() {
    fill();
}

void LogoutViewController::viewDidAppear() {
    fill();
}

void LogoutViewController::fill() {
    backButton->setText(QString());
    selectCountry->setText(QString());
    backButton->setAccessibleName(localized(TextKey::accessibilityBack));
    selectCountry->setAccessibleName(localized(TextKey::accessibilityCountryChange));
    logoutButton->setText(localized(TextKey::logoutLogoutButton));
    nameHeadingLabel->setText(localized(TextKey::logoutUserName));
    emailIdHeadingLebel->setText(localized(TextKey::userRegistrationEmail));
    switchCountryLabel->setText(localized(TextKey::logoutSwitchCountry));
    countryLabel->setText(localized(TextKey::logoutCountry));

    viewModel->refresh();
    // What the service holds: the user's name and address, the country's name.
    nameLabel->setText(PlainText::outside(viewModel->nameLabel));
    emailIdLabel->setText(PlainText::outside(viewModel->emailIdLabel));
    selelctedCountryLabel->setText(PlainText::outside(viewModel->selelctedCountryLabel));
    versionLabel->setText(QString::fromStdString(viewModel->versionLabel));
    lastUpdateLabel->setText(QString::fromStdString(viewModel->lastUpdateLabel));
}

void LogoutViewController::confirmSignOut() {
    auto* alert = new AlertController(localized(TextKey::logoutLogoutButton),
                                      localized(TextKey::logoutMessage));
    alert->addAction({"Cancel", AlertController::Style::cancel, {}});
    QPointer<LogoutViewController> self = this;
    alert->addAction({"OK", AlertController::Style::defaultStyle, [self] {
                          MainQueue::post([self] {
                              if (self) self->showLoginScreen();
                          });
                      }});
    present(alert);
}

void LogoutViewController::showLoginScreen() {
    viewModel->showLoginScreen();
    if (auto tabs = tabBarCoordinator.lock()) tabs->finish();
}
