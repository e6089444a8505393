#include "session/LoginViewModel.h"

#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "service/Request.h"
#include "service/ServiceReply.h"
#include "session/EmailAddress.h"
#include "session/UserAuthorization.h"

std::shared_ptr<LoginViewModel> LoginViewModel::create(std::shared_ptr<ServiceProtocol> service,
                                                       UserDefaults& defaults,
                                                       const LocalizationSystem& localization) {
    return std::shared_ptr<LoginViewModel>(
        new LoginViewModel(std::move(service), defaults, localization));
}

LoginViewModel::LoginViewModel(std::shared_ptr<ServiceProtocol> service, UserDefaults& defaults,
                               const LocalizationSystem& localization)
    : service(std::move(service)), defaults(defaults), localization(localization) {}

LoginViewModel::Validation LoginViewModel::validate(const std::string& email) {
    if (email.empty()) return {false, ValidationError::empty(emailFieldName)};
    if (!EmailAddress::isWellFormed(email)) {
        return {false, ValidationError::invalidCharacterFound(emailRequirement)};
    }
    return {true, std::nullopt};
}

ViewState LoginViewModel::buttonState(const std::string& email) {
    return validate(email).valid ? ViewState::enable : ViewState::disable;
}

void LoginViewModel::signIn(const std::string& email, SignInCompletion completion) {
    ServiceReply::request(*service,
                          std::make_shared<Request>(EndPointRouter::login(email), HTTPMethod::GET),
                          [model = weak_from_this(), &defaults = defaults,
                           completion = std::move(completion)](ServiceReply::Outcome reply) {
                              completion(decide(std::move(reply), model, defaults));
                          });
}

// A reply after a transport error is not looked at: the error is what the user is told.
LoginViewModel::Outcome LoginViewModel::decide(ServiceReply::Outcome reply,
                                               const std::weak_ptr<LoginViewModel>& model,
                                               UserDefaults& defaults) {
    // The invalid-address message, absent once the view model is gone.
    const auto failure = [&model] {
        const auto alive = model.lock();
        return ValidationError::custom(alive ? alive->invalidEmailErrorMessage : std::nullopt);
    };
    if (!reply) {
        if (reply.error().kind == ServiceError::Kind::transport) {
            return ValidationError::custom(reply.error().description);
        }
        Log::write("Sign-in: " + reply.error().description);
        return failure();
    }
    auto user = valueOrLogged(decodeLoginUser((*reply)->data()), notALoginUser);
    if (!user) return failure();
    UserAuthorization authorization(defaults);
    if (user->code == 200 && user->status && !user->data.email.empty()) {
        authorization.setAuthrozied(true);
        return std::move(*user);
    }
    authorization.setAuthrozied(false);
    return failure();
}

void LoginViewModel::attempt(const std::optional<std::string>& text,
                             std::function<void(Outcome)> show) {
    const std::string address = text.value_or("");
    auto validation = validate(address);
    if (!validation.valid) {
        MainQueue::post(
            [show = std::move(show), error = std::move(*validation.error)] { show(error); });
        return;
    }
    // The field keeps what the user typed; only the request is lower-cased.
    signIn(EmailAddress::lowercased(address), std::move(show));
}
