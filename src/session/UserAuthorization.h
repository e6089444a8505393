#pragma once

#include <optional>

#include "platform/UserDefaults.h"
#include "session/LoginUser.h"

// The session as it survives restarts, in the user defaults: the signed-in flag
// "isAuthrozied" and the signed-in user's record "LoginUserAuthorization" (the sign-in
// reply's JSON). Safe from any thread: the sign-in reply writes the flag on whichever
// thread delivers it.
class UserAuthorization final {
public:
    static constexpr const char* isAuthroziedKey = "isAuthrozied";
    static constexpr const char* loginUserKey = "LoginUserAuthorization";

    explicit UserAuthorization(UserDefaults& defaults);

    // Stores the record's JSON; removes the key when the record cannot be encoded.
    void saveUser(const LoginUser& user);
    // Nothing when the key is absent or its bytes do not decode.
    std::optional<LoginUser> loggedInUser() const;

    // Absent reads as false.
    bool isAuthrozied() const;
    void setAuthrozied(bool signedIn);

private:
    UserDefaults& userDefault;
};
