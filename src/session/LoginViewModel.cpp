#include "session/LoginViewModel.h"

#include <atomic>

#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "service/Request.h"
#include "session/EmailAddress.h"
#include "session/UserAuthorization.h"

namespace {

// One signIn call's pending reply. The first outcome wins, so the completion runs once
// even if a service reports an error and then a body. When the service lets go of its
// completion without calling it, the last copy's destruction ends the call instead.
class PendingSignIn final {
public:
    PendingSignIn(std::weak_ptr<LoginViewModel> viewModel, UserDefaults& defaults,
                  LoginViewModel::SignInCompletion completion)
        : viewModel(std::move(viewModel)), defaults(defaults), completion(std::move(completion)) {}
    PendingSignIn(const PendingSignIn&) = delete;
    PendingSignIn& operator=(const PendingSignIn&) = delete;

    ~PendingSignIn() {
        if (finished.exchange(true)) return;
        Log::write("Sign-in: the service gave neither a reply nor an error");
        // Posted rather than run here: this may be the middle of the caller's signIn.
        MainQueue::post([completion = std::move(completion), message = failureMessage()] {
            completion(std::nullopt, ValidationError::custom(message));
        });
    }

    void decide(const std::shared_ptr<ResponseProtocol>& response,
                const std::optional<ServiceError>& error) {
        if (finished.exchange(true)) return;
        if (error) {
            completion(std::nullopt, ValidationError::custom(error->description));
            return;
        }
        if (!response) {
            Log::write("Sign-in: the service gave neither a reply nor an error");
            completion(std::nullopt, ValidationError::custom(failureMessage()));
            return;
        }
        auto user = valueOrLogged(decodeLoginUser(response->data()), notALoginUser);
        if (!user) {
            completion(std::nullopt, ValidationError::custom(failureMessage()));
            return;
        }
        UserAuthorization authorization(defaults);
        if (user->code == 200 && user->status && !user->data.email.empty()) {
            authorization.setAuthrozied(true);
            completion(std::move(user), std::nullopt);
            return;
        }
        authorization.setAuthrozied(false);
        completion(std::nullopt, ValidationError::custom(failureMessage()));
    }

private:
    // The invalid-address message, absent once the view model is gone.
    std::optional<std::string> failureMessage() const {
        auto model = viewModel.lock();
        return model ? model->invalidEmailErrorMessage : std::nullopt;
    }

    std::weak_ptr<LoginViewModel> viewModel;
    UserDefaults& defaults;
    LoginViewModel::SignInCompletion completion;
    std::atomic<bool> finished = false;
};

}  // namespace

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
    auto pending =
        std::make_shared<PendingSignIn>(weak_from_this(), defaults, std::move(completion));
    service->request(
        std::make_shared<Request>(EndPointRouter::login(email), HTTPMethod::GET),
        [pending](std::shared_ptr<ResponseProtocol> response, std::optional<ServiceError> error) {
            pending->decide(response, error);
        });
}

void LoginViewModel::attempt(const std::optional<std::string>& text,
                             std::function<void(Outcome)> show) {
    const std::string address = text.value_or("");
    auto validation = validate(address);
    if (!validation.valid) {
        MainQueue::post([show = std::move(show), error = std::move(validation.error)] {
            show({std::nullopt, error});
        });
        return;
    }
    // The field keeps what the user typed; only the request is lower-cased.
    signIn(EmailAddress::lowercased(address),
           [show = std::move(show)](std::optional<LoginUser> user,
                                    std::optional<ValidationError> error) {
               MainQueue::post([show, user = std::move(user), error = std::move(error)] {
                   show({user, error});
               });
           });
}
