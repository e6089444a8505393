#pragma once

#include <vector>

#include "session/UserAttribute.h"

// The registration form's four fields and the rows that show them, in display order:
// first name, last name, e-mail address, country. Each field's caption and placeholder
// are the same key.
struct UserRegistrationDataSource {
    UserAttribute firstName{"UserRegistration.firstName", "UserRegistration.firstName", {}, {}};
    UserAttribute lastName{"UserRegistration.lastName", "UserRegistration.lastName", {}, {}};
    UserAttribute email{"UserRegistration.email", "UserRegistration.email", {}, {}};
    UserAttribute country{"UserRegistration.country", "UserRegistration.country", {}, {}};
    std::vector<UserAttribute> attributes{firstName, lastName, email, country};
};
