#pragma once

#include <vector>

#include "platform/TextKey.h"
#include "session/UserAttribute.h"

// The registration form's four fields and the rows that show them, in display order:
// first name, last name, e-mail address, country. Each field's caption and placeholder
// are the same key.
struct UserRegistrationDataSource {
    UserAttribute firstName{
        TextKey::userRegistrationFirstName, TextKey::userRegistrationFirstName, {}, {}};
    UserAttribute lastName{
        TextKey::userRegistrationLastName, TextKey::userRegistrationLastName, {}, {}};
    UserAttribute email{TextKey::userRegistrationEmail, TextKey::userRegistrationEmail, {}, {}};
    UserAttribute country{
        TextKey::userRegistrationCountry, TextKey::userRegistrationCountry, {}, {}};
    std::vector<UserAttribute> attributes{firstName, lastName, email, country};
};
