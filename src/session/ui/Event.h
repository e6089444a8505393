#pragma once

#include <optional>

#include "session/LoginUser.h"

// What the session screens tell their coordinator. Each screen has one handler for its
// kind of event, set by the coordinator that created it.
struct Event {
    // From the sign-in screen.
    struct Login {
        enum class Kind { didLoginSuccessfully, didShowUserRegistration };

        static Login didLoginSuccessfully(LoginUser user) {
            return {Kind::didLoginSuccessfully, std::move(user)};
        }
        static Login didShowUserRegistration() { return {Kind::didShowUserRegistration, {}}; }

        Kind kind;
        std::optional<LoginUser> user;  // the accepted record, with didLoginSuccessfully
    };

    // From the registration screen.
    enum class Registration { openSelectCountryScreen, openLoginScreen };

    // From the country screen.
    enum class SelectCountry { didPressBackButton, didPressDoneButton };
};
