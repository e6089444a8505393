#pragma once

#include <memory>

#include "platform/ui/BaseViewController.h"
#include "shell/LogoutViewModel.h"

class QLabel;
class QPushButton;
class QToolButton;

// The profile: who is signed in, the current country, the version and the last catalogue
// update, refreshed each time it comes into view; switching country; and sign-out after a
// confirmation. Main thread only.
class LogoutViewController final : public BaseViewController {
    Q_OBJECT

public:
    explicit LogoutViewController(QWidget* parent = nullptr);

    std::unique_ptr<LogoutViewModel> viewModel;  // given by the coordinator

    QToolButton* backButton;
    QPushButton* logoutButton;
    QToolButton* selectCountry;
    QLabel* nameHeadingLabel;
    QLabel* switchCountryLabel;
    QLabel* emailIdHeadingLebel;
    QLabel* nameLabel;
    QLabel* emailIdLabel;
    QLabel* versionLabel;
    QLabel* selelctedCountryLabel;
    QLabel* lastUpdateLabel;
    QLabel* countryLabel;

    // Sign-out, then back to sign-in through the coordinators.
    void showLoginScreen();

protected:
    void viewDidLoad() override;
    void viewDidAppear() override;

private:
    void fill();
    void confirmSignOut();
};
