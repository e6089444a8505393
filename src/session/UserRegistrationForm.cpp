#include "session/UserRegistrationForm.h"

#include "session/EmailAddress.h"

UserRegistrationForm& UserRegistrationForm::shared() {
    static UserRegistrationForm form;
    return form;
}

bool UserRegistrationForm::isFormValid() const {
    return !firstName.empty() && !lastName.empty() && EmailAddress::isWellFormed(email) &&
           !country.empty();
}

bool UserRegistrationForm::isEmailInvalid() const {
    return email.empty() || !EmailAddress::isWellFormed(email);
}
