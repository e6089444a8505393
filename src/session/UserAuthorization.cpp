#include "session/UserAuthorization.h"

#include <string>

UserAuthorization::UserAuthorization(UserDefaults& defaults) : userDefault(defaults) {}

void UserAuthorization::saveUser(const LoginUser& user) {
    if (auto bytes = encodeLoginUser(user)) {
        userDefault.setData(loginUserKey, std::move(*bytes));
    } else {
        userDefault.removeObject(loginUserKey);
    }
}

std::optional<LoginUser> UserAuthorization::loggedInUser() const {
    auto bytes = userDefault.data(loginUserKey);
    if (!bytes) return std::nullopt;
    return valueOrLogged(decodeLoginUser(std::string(bytes->begin(), bytes->end())), notALoginUser);
}

bool UserAuthorization::isAuthrozied() const {
    return userDefault.boolValue(isAuthroziedKey).value_or(false);
}

void UserAuthorization::setAuthrozied(bool signedIn) {
    userDefault.setBool(isAuthroziedKey, signedIn);
}
