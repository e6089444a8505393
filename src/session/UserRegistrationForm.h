#pragma once

#include <string>

// The registration form's values: held for the whole run and shared by every
// registration screen, so that leaving the screen does not clear them. Main thread only.
class UserRegistrationForm final {
public:
    static UserRegistrationForm& shared();

    std::string firstName;
    std::string lastName;
    std::string email;
    std::string country;

    // Both names and the country given, and the address well-formed.
    bool isFormValid() const;
    // The address empty or not well-formed.
    bool isEmailInvalid() const;
};
