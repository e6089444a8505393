#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Result.h"
#include "platform/TextKey.h"
#include "platform/UserDefaults.h"
#include "service/ServiceProtocol.h"
#include "service/ServiceReply.h"
#include "session/LocalizationSystem.h"
#include "session/LoginUser.h"
#include "session/ValidationError.h"
#include "session/ViewState.h"

// The sign-in screen's logic: checking the address, asking the service whether it belongs
// to a known user, deciding the reply and keeping the signed-in flag. It shows nothing;
// the screen (or a command-line tool) turns outcomes into looks and navigation.
//
// signIn's completion and attempt's outcome run on the main queue. Reply handlers hold
// the view model weakly; create it with create().
class LoginViewModel final : public std::enable_shared_from_this<LoginViewModel> {
public:
    // What a sign-in ends with: the accepted user, or the error to show.
    using Outcome = Result<LoginUser, ValidationError>;
    using SignInCompletion = std::function<void(Outcome)>;

    struct Validation {
        bool valid = false;
        std::optional<ValidationError> error;  // set exactly when not valid
    };

    static constexpr const char* emailFieldName = "Email-Id";
    static constexpr const char* emailRequirement = "'@' & '.'";

    // `defaults` keeps the signed-in flag; `localization` describes the errors.
    static std::shared_ptr<LoginViewModel> create(std::shared_ptr<ServiceProtocol> service,
                                                  UserDefaults& defaults,
                                                  const LocalizationSystem& localization);

    std::shared_ptr<ServiceProtocol> service;
    std::optional<std::string> doNotHaveAccountButtonTitle = TextKey::loginDoNotHaveAccount;
    std::optional<std::string> invalidEmailErrorMessage = TextKey::loginInvalidEmailMessage;

    // Empty: `empty` with "Email-Id". Otherwise the whole untrimmed text must be a
    // well-formed address, else `invalidCharacterFound` with "'@' & '.'".
    static Validation validate(const std::string& email);
    // The sign-in button's look while the address is edited.
    static ViewState buttonState(const std::string& email);

    // Sends the address as it is given and decides the reply. The completion runs exactly
    // once per call: with the user when the service accepted the address, else with the
    // error. Only an accepted reply sets "isAuthrozied" to true and only a rejected one
    // sets it to false; a transport error or an undecodable reply leaves it as it was.
    // When the service hands back neither a reply nor an error, the call ends with the
    // invalid-address message and the flag untouched.
    void signIn(const std::string& email, SignInCompletion completion);

    // The whole press of the sign-in button: the field's text (none counts as empty) is
    // validated, sent in lower case when valid, and `show` gets the outcome on the main
    // queue. An invalid address is reported without sending anything.
    void attempt(const std::optional<std::string>& text, std::function<void(Outcome)> show);

    // The text the screen shows for an error.
    std::string describe(const ValidationError& error) const {
        return error.description(localization);
    }

private:
    static Outcome decide(ServiceReply::Outcome reply, const std::weak_ptr<LoginViewModel>& model,
                          UserDefaults& defaults);

    LoginViewModel(std::shared_ptr<ServiceProtocol> service, UserDefaults& defaults,
                   const LocalizationSystem& localization);

    UserDefaults& defaults;
    const LocalizationSystem& localization;
};
