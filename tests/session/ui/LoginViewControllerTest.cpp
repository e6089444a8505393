/*
 * Drives the sign-in screen through its widgets and checks its texts, colors, spacing, error
 * display and the events it reports. LoginScreen presents a LoginViewController built on a
 * LoginViewModel, and its helpers type into the email field, tap the button and read the settled
 * gap and colors. Some tests talk to the process that QVERIFY_STANDIN starts and count its
 * requests by searching its output. Others replace the screen's viewModel with one built on
 * HeldService, which keeps each request so the test decides when, and whether, a reply arrives.
 * Every event the screen reports lands in login.events, which each test checks for emptiness or a
 * single entry.
 */
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <nlohmann/json.hpp>
#include <optional>

#include "StandinStart.h"
#include "UiTestSupport.h"
#include "platform/HttpTransport.h"
#include "platform/ui/ColorCatalogue.h"
#include "platform/ui/LinkLabel.h"
#include "platform/ui/NavigationController.h"
#include "service/Response.h"
#include "service/Service.h"
#include "service/ServiceProtocol.h"
#include "session/UserAuthorization.h"
#include "session/ui/LoginViewController.h"
#include "shell/AppDependencies.h"

namespace {

// Typed in mixed case by one test, this lowercase form is what the reported user's email must
// equal.
constexpr const char* sampleAddress = "anna.berger@velmora-demo.com";

// Presents a LoginViewController on the shared HTTP transport, standard user defaults and the
// standard localization; the screen, its window, whether it was shown and the collected events
// come from Presented.
struct LoginScreen : UiTestSupport::Presented<LoginViewController, Event::Login> {
    LoginScreen()
        : Presented(LoginViewModel::create(std::make_shared<Service>(HttpTransport::shared()),
                                           UserDefaults::standard(),
                                           AppDependencies::standardLocalization())) {}
    // Appends to whatever the field already holds, because it does not clear the field first, so
    // two calls type one joined address.
    void type(const QString& text) {
        screen->emailTextField->setFocus();
        QTest::keyClicks(screen->emailTextField, text);
    }
    // Taps rather than calling the handler, so a button that ignores mouse events takes no part in
    // the attempt.
    void signIn() { UiTestSupport::tap(*screen->signInButton); }
    // The gap as the layouts settle on it. A layout places its widgets when the event
    // loop next delivers its LayoutRequest; on a busy machine that may not have happened
    // yet, for the window (which sizes the screen) or the screen. Both are delivered and
    // laid out here, outer first, so the value read is the final one, whatever the timing.
    int gap() const {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        window.layout()->activate();
        screen->layout()->activate();
        // QRect::bottom() is top plus height minus one, so the minus one leaves only the empty
        // rows between the two widgets: a field at top 40 and height 40 has bottom 79, and a
        // button at top 100 then gives 100 - 79 - 1 = 20.
        return screen->signInButton->geometry().top() -
               screen->emailTextField->geometry().bottom() - 1;
    }
    // The button's background, beside its title.
    QColor buttonColor() const {
        // Sampled four pixels from the left edge at half height, clear of the centred title, so
        // the colour read is the fill and not the text.
        return UiTestSupport::colorAt(*screen->signInButton,
                                      QPoint(4, screen->signInButton->height() / 2));
    }
    // Reads the field's palette rather than its pixels, so the check holds even while the field is
    // empty.
    QColor textColor() const { return screen->emailTextField->palette().color(QPalette::Text); }
};

// Dereferences the catalogue's result without checking it, so every name passed here must be one
// the catalogue holds.
QColor named(const char* name) {
    return *ColorCatalogue::named(name);
}

// Counts substring matches in everything the process has printed so far, so a route that appears
// inside a longer logged line also counts.
int requestsTo(const StandinProcess& standin, const std::string& route) {
    const std::string output = standin.output();
    int count = 0;
    // Each search starts one character past the last match, so overlapping matches are counted
    // too.
    for (auto at = output.find(route); at != std::string::npos; at = output.find(route, at + 1)) {
        ++count;
    }
    return count;
}

// A service that keeps every sign-in request until the test answers it, so that the test
// decides when a reply comes.
class HeldService final : public ServiceProtocol {
public:
    // Keeps only the completion, in arrival order; nothing is answered until the test calls
    // answerUnknown, so the screen stays in its waiting state.
    void request(std::shared_ptr<RequestProtocol>, ServiceCompletion completion) override {
        pending.push_back(std::move(completion));
    }
    // Completions passed here and to checkConnectivity are dropped and never called.
    void sendJSON(std::shared_ptr<RequestProtocol>, const nlohmann::json&,
                  ServiceCompletion) override {}
    void checkConnectivity(std::function<void(bool)>) override {}

    // The service's answer to an address it does not know, on the main thread as replies
    // with a body come.
    void answerUnknown(std::size_t request) {
        // at() throws std::out_of_range for an index that was never requested, and answering an
        // index twice calls the same completion again.
        pending.at(request)(
            std::make_shared<Response>(ResponseType::success, nullptr,
                                       R"({"status":false,"code":404,"message":"User not found"})"),
            std::nullopt);
    }

    // Index 0 is the first request made; a second sign-in after a reply appears at index 1.
    std::vector<ServiceCompletion> pending;
};

}  // namespace

class LoginViewControllerTest final : public QObject {
    Q_OBJECT

private slots:
    void loadsWithTheDisabledLookAndEnglishTexts();
    void editingChangesTheLookButNeverTheErrors();
    void invalidAddressShowsItsErrorAndSendsNothing_data();
    void invalidAddressShowsItsErrorAndSendsNothing();
    void unknownAddressShowsTheInvalidAddressMessage();
    void acceptedAddressIsSentInLowerCaseAndReported();
    void buttonTakesNoTouchesUntilTheOutcomeIsShown();
    void promptSendsRegistrationOnlyFromTheJoinNowWords();
};

void LoginViewControllerTest::loadsWithTheDisabledLookAndEnglishTexts() {
    LoginScreen login;
    // shown is checked before any widget is read, since every later check reads the presented
    // screen.
    QVERIFY(login.shown);
    auto* screen = login.screen;
    QCOMPARE(screen->headingLabel->text(), QString("Sign In"));
    QCOMPARE(screen->screenTitle(), QString("Sign In"));
    QCOMPARE(screen->emailCaptionLabel->text(), QString("Email Address"));
    QCOMPARE(screen->signInButton->text(), QString("Sign In"));
    QCOMPARE(screen->doNotHaveAccountLabel->text(), QString("Don't have an account? Join now"));
    // The link covers "Join now": "Don't have an account? " is 23 characters long and "Join now"
    // has 8.
    QCOMPARE(screen->doNotHaveAccountLabel->linkStart(), 23);
    QCOMPARE(screen->doNotHaveAccountLabel->linkLength(), 8);
    // With no attempt made, both error widgets stay hidden and the gap is the one for a form
    // without an error.
    QVERIFY(!screen->errorImageView->isVisible());
    QVERIFY(!screen->errorLabel->isVisible());
    QCOMPARE(login.gap(), LoginViewController::gapWithoutError);
    QCOMPARE(login.buttonColor(), named("disableButtonColor"));
    QCOMPARE(login.textColor(), named("primaryTextColor"));
    UiTestSupport::screenshot(login.window, "LoginViewController");
}

void LoginViewControllerTest::editingChangesTheLookButNeverTheErrors() {
    QVERIFY_STANDIN(standin);
    LoginScreen login;
    QVERIFY(login.shown);
    // An empty field fails before anything is sent, which puts the screen in its error state for
    // the edits that follow.
    login.signIn();  // empty: shows its error
    QTRY_VERIFY(login.screen->errorLabel->isVisible());
    QCOMPARE(login.textColor(), named("errorColor"));

    // Typing a valid address turns the button and text back to their normal colours, yet leaves
    // the error shown.
    login.type(sampleAddress);
    QCOMPARE(login.buttonColor(), named("enableButtonColor"));
    QCOMPARE(login.textColor(), named("primaryTextColor"));
    QVERIFY(login.screen->errorLabel->isVisible());  // until the next attempt
    // Two backspaces leave one letter after the last dot; the button turns disabled again, while
    // the error and its gap remain.
    QTest::keyClick(login.screen->emailTextField, Qt::Key_Backspace);
    QTest::keyClick(login.screen->emailTextField, Qt::Key_Backspace);  // "...demo.c"
    QCOMPARE(login.buttonColor(), named("disableButtonColor"));
    QCOMPARE(login.gap(), LoginViewController::gapWithError);
}

void LoginViewControllerTest::invalidAddressShowsItsErrorAndSendsNothing_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // Each row gives the typed text and the message the error label must show.
    QTest::newRow("empty field") << ""
                                 << "Email-Id should not be empty.";
    QTest::newRow("leading blank")
        << QString(" ") + sampleAddress
        << "Your email id is invalid, Email id must contain the ''@' & '.''.";
    QTest::newRow("two at signs")
        << "anna@berger@velmora-demo.com"
        << "Your email id is invalid, Email id must contain the ''@' & '.''.";
}

void LoginViewControllerTest::invalidAddressShowsItsErrorAndSendsNothing() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    // Requests sent through this service are only queued, so an empty queue proves nothing left
    // the screen.
    auto service = std::make_shared<HeldService>();
    LoginScreen login;
    QVERIFY(login.shown);
    // Replaces the model after the screen is shown, so the controller must read viewModel at tap
    // time for the held service to see the attempt.
    login.screen->viewModel = LoginViewModel::create(service, UserDefaults::standard(),
                                                     AppDependencies::standardLocalization());
    login.type(typed);
    login.signIn();
    // Checked at once after the tap, before any event processing, so the refusal happens before
    // anything is sent.
    QVERIFY(service->pending.empty());  // the address is checked before anything is sent
    QTRY_VERIFY(login.screen->errorLabel->isVisible());
    QCOMPARE(login.screen->errorLabel->text(), message);
    QVERIFY(login.screen->errorImageView->isVisible());
    QCOMPARE(login.textColor(), named("errorColor"));
    QCOMPARE(login.gap(), LoginViewController::gapWithError);
    QCOMPARE(login.buttonColor(), named("disableButtonColor"));
    // The refused text stays in the field unchanged, including any leading blank.
    QCOMPARE(login.screen->emailTextField->text(), typed);
    QVERIFY(service->pending.empty());
    QVERIFY(login.events.empty());
    UiTestSupport::screenshot(login.window, "LoginViewController-error");
}

void LoginViewControllerTest::unknownAddressShowsTheInvalidAddressMessage() {
    QVERIFY_STANDIN(standin);
    // Set to true first so that a reply which does not decode can be seen to leave it unchanged.
    UserAuthorization(UserDefaults::standard()).setAuthrozied(true);
    LoginScreen login;
    QVERIFY(login.shown);
    login.type("nobody@velmora-demo.com");
    login.signIn();
    // Waits up to patienceMs, as the reply arrives over the network.
    QTRY_VERIFY_WITH_TIMEOUT(login.screen->errorLabel->isVisible(), UiTestSupport::patienceMs);
    QCOMPARE(login.screen->errorLabel->text(),
             QString("This email address is not registered. Please check it and try again."));
    // Exactly one request means the screen neither retried nor sent a second attempt.
    QCOMPARE(requestsTo(standin, "check-user"), 1);
    // The stand-in's "not found" reply carries no user record, so it does not decode and
    // the flag stays as it was.
    QVERIFY(UserAuthorization(UserDefaults::standard()).isAuthrozied());
    QVERIFY(login.events.empty());
}

void LoginViewControllerTest::acceptedAddressIsSentInLowerCaseAndReported() {
    QVERIFY_STANDIN(standin);
    LoginScreen login;
    QVERIFY(login.shown);
    // The empty attempt leaves an error shown, so the later checks prove a successful attempt
    // clears it.
    login.signIn();  // an error first, which the accepted attempt clears
    QTRY_VERIFY(login.screen->errorLabel->isVisible());
    // Mixed case here, with the reported email compared against the lowercase sample address.
    login.type("Anna.Berger@Velmora-Demo.com");
    login.signIn();
    QTRY_COMPARE_WITH_TIMEOUT(login.events.size(), size_t(1), UiTestSupport::patienceMs);
    QCOMPARE(login.events[0].kind, Event::Login::Kind::didLoginSuccessfully);
    QVERIFY(login.events[0].user);
    QCOMPARE(login.events[0].user->data.email, std::string(sampleAddress));
    // The size comes from the user record the server returns, not from anything this test typed.
    QCOMPARE(login.events[0].user->data.country.size(), size_t(4));
    // Only the request is lowercased; the field keeps what was typed.
    QCOMPARE(login.screen->emailTextField->text(), QString("Anna.Berger@Velmora-Demo.com"));
    QVERIFY(!login.screen->errorLabel->isVisible());
    // The label is emptied as well as hidden.
    QVERIFY(login.screen->errorLabel->text().isEmpty());
    QVERIFY(!login.screen->errorImageView->isVisible());
    QCOMPARE(login.buttonColor(), named("enableButtonColor"));
    QCOMPARE(login.gap(), LoginViewController::gapWithoutError);
    QVERIFY(UserAuthorization(UserDefaults::standard()).isAuthrozied());
}

void LoginViewControllerTest::buttonTakesNoTouchesUntilTheOutcomeIsShown() {
    // The held service never answers by itself, so the screen stays waiting until answerUnknown
    // runs.
    auto service = std::make_shared<HeldService>();
    LoginScreen login;
    QVERIFY(login.shown);
    login.screen->viewModel = LoginViewModel::create(service, UserDefaults::standard(),
                                                     AppDependencies::standardLocalization());
    login.type("nobody@velmora-demo.com");
    // Three taps in a row; only the first may reach the service.
    login.signIn();
    login.signIn();
    login.signIn();
    QCOMPARE(service->pending.size(), size_t(1));
    // The button is made transparent to mouse events while waiting, which is why the later taps
    // reach nothing.
    QVERIFY(login.screen->signInButton->testAttribute(Qt::WA_TransparentForMouseEvents));

    // Answers the only queued request with the not-found reply, which must end the waiting state.
    service->answerUnknown(0);
    QTRY_VERIFY(login.screen->errorLabel->isVisible());
    QCOMPARE(login.screen->errorLabel->text(),
             QString("This email address is not registered. Please check it and try again."));
    // A tap after the error appears sends a new request, so pending grows to two.
    login.signIn();  // accepts touches again
    QCOMPARE(service->pending.size(), size_t(2));
}

void LoginViewControllerTest::promptSendsRegistrationOnlyFromTheJoinNowWords() {
    LoginScreen login;
    QVERIFY(login.shown);
    LinkLabel* prompt = login.screen->doNotHaveAccountLabel;
    // Character 2 lies inside "Don't", outside the link, so the click must report nothing.
    QTest::mouseClick(prompt, Qt::LeftButton, Qt::NoModifier, prompt->characterRect(2).center());
    QVERIFY(login.events.empty());
    // linkStart() + 2 lies inside "Join now"; this click must report exactly one registration
    // event.
    QTest::mouseClick(prompt, Qt::LeftButton, Qt::NoModifier,
                      prompt->characterRect(prompt->linkStart() + 2).center());
    QCOMPARE(login.events.size(), size_t(1));
    QCOMPARE(login.events[0].kind, Event::Login::Kind::didShowUserRegistration);
}

VELMORA_UI_TEST_MAIN(LoginViewControllerTest)
#include "LoginViewControllerTest.moc"
