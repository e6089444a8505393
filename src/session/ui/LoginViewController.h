#pragma once

#include <functional>
#include <memory>

#include "platform/ui/BaseViewController.h"
#include "session/LoginViewModel.h"
#include "session/ui/Event.h"

class LinkLabel;
class QLabel;
class QLineEdit;
class QPushButton;

// The sign-in screen: one address field, the sign-in button and the prompt whose
// underlined join-now words lead to registration. It turns the view model's outcomes into
// looks and tells its coordinator through didSendEventClosure. Main thread only.
class LoginViewController final : public BaseViewController {
    Q_OBJECT

public:
    static constexpr int gapWithoutError = 60;
    static constexpr int gapWithError = 100;

    explicit LoginViewController(QWidget* parent = nullptr);

    std::shared_ptr<LoginViewModel> viewModel;  // given by the coordinator
    std::function<void(Event::Login)> didSendEventClosure;

    QLabel* logoImageView;
    QLabel* headingLabel;
    QLabel* emailCaptionLabel;
    QLineEdit* emailTextField;
    QWidget* gapView;  // between the field and the button; holds the error row
    QLabel* errorImageView;
    QLabel* errorLabel;
    QPushButton* signInButton;
    LinkLabel* doNotHaveAccountLabel;

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;

private:
    void signInPressed();
    void showOutcome(const LoginViewModel::Outcome& outcome);
    void sendEvent(Event::Login event);
};
