#include "session/ui/LoginViewController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/TextKey.h"
#include "platform/ui/BoxLayout.h"
#include "platform/ui/ColorCatalogue.h"
#include "platform/ui/FontCatalogue.h"
#include "platform/ui/ImageCatalogue.h"
#include "platform/ui/LinkLabel.h"
#include "platform/ui/PlainText.h"
#include "session/ui/SessionLooks.h"

LoginViewController::LoginViewController(QWidget* parent)
    : BaseViewController(parent),
      logoImageView(PlainText::label(new QLabel(this))),
      headingLabel(PlainText::label(new QLabel(this))),
      emailCaptionLabel(PlainText::label(new QLabel(this))),
      emailTextField(new QLineEdit(this)),
      gapView(new QWidget(this)),
      errorImageView(PlainText::label(new QLabel(gapView))),
      errorLabel(PlainText::label(new QLabel(gapView))),
      signInButton(new QPushButton(this)),
      doNotHaveAccountLabel(new LinkLabel(this)) {
    auto* layout = BoxLayout::column(this, {24, 48, 24, 32}, 0);
    layout->addWidget(logoImageView, 0, Qt::AlignHCenter);
    layout->addSpacing(40);
    layout->addWidget(headingLabel);
    layout->addSpacing(24);
    layout->addWidget(emailCaptionLabel);
    layout->addSpacing(8);
    layout->addWidget(emailTextField);
    layout->addWidget(gapView);
    layout->addWidget(signInButton);
    layout->addStretch(1);
    layout->addWidget(doNotHaveAccountLabel);

    auto* errorRow = new QHBoxLayout(gapView);
    errorRow->setContentsMargins(0, 8, 0, 0);
    errorRow->setSpacing(6);
    errorRow->addWidget(errorImageView, 0, Qt::AlignTop);
    errorRow->addWidget(errorLabel, 1, Qt::AlignTop);
    errorLabel->setWordWrap(true);
    QPalette error = errorLabel->palette();
    error.setColor(QPalette::WindowText, ColorCatalogue::named("errorColor", Qt::red));
    errorLabel->setPalette(error);
    errorImageView->setPixmap(ImageCatalogue::pixmap("errorIcon", QSize(18, 18)));

    logoImageView->setPixmap(ImageCatalogue::pixmap("logo", QSize(200, 54)));
    headingLabel->setFont(screenTitleFont());
    QPalette heading = headingLabel->palette();
    heading.setColor(QPalette::WindowText, screenTitleColor());
    headingLabel->setPalette(heading);
    emailTextField->setMinimumHeight(40);
    signInButton->setMinimumHeight(44);

    connect(signInButton, &QPushButton::clicked, this, &LoginViewController::signInPressed);
    connect(emailTextField, &QLineEdit::textChanged, this, [this](const QString& text) {
        SessionLooks::applyButton(*signInButton, LoginViewModel::buttonState(text.toStdString()));
        SessionLooks::applyTextColor(*emailTextField, "primaryTextColor");
    });
    // Return signs in, as the screen's one button.
    connect(emailTextField, &QLineEdit::returnPressed, this, &LoginViewController::signInPressed);
    connect(doNotHaveAccountLabel, &LinkLabel::linkTapped, this,
            [this] { sendEvent(Event::Login::didShowUserRegistration()); });
}

void LoginViewController::viewDidLoad() {
    SessionLooks::applyButton(*signInButton, ViewState::disable);
    errorImageView->hide();
    errorLabel->hide();
    gapView->setFixedHeight(gapWithoutError);
    SessionLooks::applyTextColor(*emailTextField, "primaryTextColor");
}

void LoginViewController::viewWillAppear() {
    emailCaptionLabel->setText(localized(TextKey::userRegistrationEmail));
    emailTextField->setAccessibleName(localized(TextKey::userRegistrationEmail));
    emailTextField->setAccessibleDescription(
        localized(TextKey::accessibilityLoginEmailDescription));
    logoImageView->setAccessibleName("Velmora");
    const QString heading = localized(TextKey::loginHeading);
    setScreenTitle(heading);
    headingLabel->setText(heading);
    signInButton->setText(localized(TextKey::loginSignIn));
    doNotHaveAccountLabel->setText(localized(*viewModel->doNotHaveAccountButtonTitle),
                                   localized(TextKey::userRegistrationJoinNow));
}

void LoginViewController::signInPressed() {
    // The button takes no touches until an outcome is shown, so one attempt runs at a time.
    if (signInButton->testAttribute(Qt::WA_TransparentForMouseEvents)) return;
    signInButton->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    QPointer<LoginViewController> self = this;
    viewModel->attempt(emailTextField->text().toStdString(),
                       [self](LoginViewModel::Outcome outcome) {
                           if (self) self->showOutcome(outcome);
                       });
}

void LoginViewController::showOutcome(const LoginViewModel::Outcome& outcome) {
    signInButton->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    if (!outcome) {
        SessionLooks::applyButton(*signInButton, ViewState::disable);
        errorImageView->show();
        errorLabel->setText(QString::fromStdString(viewModel->describe(outcome.error())));
        errorLabel->show();
        SessionLooks::applyTextColor(*emailTextField, "errorColor");
        gapView->setFixedHeight(gapWithError);
    } else {
        SessionLooks::applyButton(*signInButton, ViewState::enable);
        errorImageView->hide();
        errorLabel->hide();
        errorLabel->clear();
        SessionLooks::applyTextColor(*emailTextField, "primaryTextColor");
        gapView->setFixedHeight(gapWithoutError);
    }
    if (outcome) sendEvent(Event::Login::didLoginSuccessfully(*outcome));
}

void LoginViewController::sendEvent(Event::Login event) {
    if (didSendEventClosure) didSendEventClosure(std::move(event));
}
