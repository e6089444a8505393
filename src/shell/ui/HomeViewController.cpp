#include "shell/ui/HomeViewController.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/TextKey.h"
#include "platform/ui/BoxLayout.h"
#include "platform/ui/PlainText.h"
#include "platform/ui/ScreenCatalogue.h"
#include "platform/ui/TableView.h"
#include "shell/ui/FlexibleUreteroscopyViewController.h"
#include "shell/ui/HomeTableViewCell.h"
#include "shell/ui/TabCoordinatorProtocol.h"

HomeViewController::HomeViewController(const ScreenCatalogue& screens, QWidget* parent)
    : BaseViewController(parent),
      screenTitalLabel(PlainText::label(new QLabel(this))),
      userProfileButton(new QToolButton(this)),
      homeTableView(new TableView(this)),
      flexibleUreteroscopyViewController(
          screens.instantiate<FlexibleUreteroscopyViewController>()) {
    flexibleUreteroscopyViewController->setParent(this);
    flexibleUreteroscopyViewController->hide();
    flexibleUreteroscopyViewController->installEventFilter(this);

    auto* layout = BoxLayout::column(this, {0, 12, 0, 0}, 8);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(20, 0, 12, 0);
    top->addWidget(screenTitalLabel, 1);
    top->addWidget(userProfileButton);
    layout->addLayout(top);
    layout->addWidget(homeTableView, 1);

    screenTitalLabel->setFont(screenTitleFont());
    QPalette palette = screenTitalLabel->palette();
    palette.setColor(QPalette::WindowText, screenTitleColor());
    screenTitalLabel->setPalette(palette);
    setProfileButton(userProfileButton);

    connect(userProfileButton, &QToolButton::clicked, this, [this] {
        if (auto tabs = tabBarCoordinator.lock()) tabs->showProfile();
    });
    homeTableView->setRowsSelectable(true);
    connect(homeTableView, &TableView::didSelectRow, this, [this] { openProductSelection(); });
}

void HomeViewController::viewDidLoad() {
    homeTableView->setDataSource(
        [] { return 1; },
        [this](int, QWidget* current) -> QWidget* {
            auto* cell = qobject_cast<HomeTableViewCell*>(current);
            if (!cell) cell = new HomeTableViewCell;
            cell->configure(localized(TextKey::homeScreenTitle),
                            localized(TextKey::homeScreenFlexible),
                            localized(TextKey::homeScreenUretero));
            cell->setAccessibleDescription(localized(TextKey::accessibilityRowDescription));
            return cell;
        });
}

void HomeViewController::viewWillAppear() {
    screenTitalLabel->setText(localized(TextKey::homeScreenTitle));
    userProfileButton->setText(QString());
    userProfileButton->setAccessibleName(localized(TextKey::accessibilityProfile));
}

void HomeViewController::viewDidAppear() {
    homeTableView->reloadData();
}

bool HomeViewController::eventFilter(QObject* watched, QEvent* event) {
    // While the product selection lies over the list, Tab stays on it: the controls
    // underneath are out of reach until it goes.
    if (watched == flexibleUreteroscopyViewController &&
        (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        const bool covered = event->type() == QEvent::Show;
        userProfileButton->setEnabled(!covered);
        homeTableView->setEnabled(!covered);
    }
    return BaseViewController::eventFilter(watched, event);
}

void HomeViewController::openProductSelection() {
    flexibleUreteroscopyViewController->coordinator = coordinator;
    flexibleUreteroscopyViewController->tabBarCoordinator = tabBarCoordinator;
    addChildViewController(flexibleUreteroscopyViewController, this);
    // The keyboard moves on to the screen now over the list.
    flexibleUreteroscopyViewController->restoreFocus();
}
