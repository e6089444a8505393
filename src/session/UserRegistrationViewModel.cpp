#include "session/UserRegistrationViewModel.h"

#include "session/SelectCountryViewModel.h"

namespace {

ViewState lookOf(const UserRegistrationForm& form) {
    return form.isFormValid() ? ViewState::enable : ViewState::disable;
}

}  // namespace

UserRegistrationViewModel::UserRegistrationViewModel(UserRegistrationForm& form,
                                                     NotificationCenter& notifications)
    : form(form),
      notifications(notifications),
      observer(notifications.addObserver(
          SelectCountryViewModel::didCountrySelect,
          [this](const Notification& notification) { countrySelected(notification); })) {}

UserRegistrationViewModel::~UserRegistrationViewModel() {
    notifications.removeObserver(observer);
}

void UserRegistrationViewModel::updateAttribute(std::size_t row) {
    if (row >= userdataSource.attributes.size()) return;
    const std::string* values[] = {&form.firstName, &form.lastName, &form.email, &form.country};
    userdataSource.attributes[row].data = *values[row];
}

ViewState UserRegistrationViewModel::textChanged(std::size_t row, const std::string& text) {
    std::string* values[] = {&form.firstName, &form.lastName, &form.email};
    if (row < std::size(values)) {
        *values[row] = text;
        updateAttribute(row);
    }
    return lookOf(form);
}

std::string UserRegistrationViewModel::fieldText(std::size_t row) const {
    if (row == countryRow) return form.country;
    return row < userdataSource.attributes.size() ? userdataSource.attributes[row].data
                                                  : std::string();
}

void UserRegistrationViewModel::save() {
    if (form.firstName.empty()) {
        stringAttributeName = userdataSource.firstName.attributeName;
    } else if (form.lastName.empty()) {
        stringAttributeName = userdataSource.lastName.attributeName;
    } else if (form.isEmailInvalid()) {
        stringAttributeName = userdataSource.email.attributeName;
    } else if (form.country.empty()) {
        stringAttributeName = userdataSource.country.attributeName;
    } else {
        stringAttributeName.clear();
    }
}

std::string UserRegistrationViewModel::errorMessage() const {
    // Literal texts, not translated.
    if (stringAttributeName == userdataSource.firstName.attributeName) {
        return "Please enter first name";
    }
    if (stringAttributeName == userdataSource.lastName.attributeName) {
        return "Please enter last name";
    }
    if (stringAttributeName == userdataSource.email.attributeName) {
        return "Please enter valid E-mail id";
    }
    if (stringAttributeName == userdataSource.country.attributeName) {
        return "Please select country";
    }
    return {};
}

void UserRegistrationViewModel::countrySelected(const Notification& notification) {
    if (const auto* name = std::any_cast<std::string>(&notification.object)) {
        form.country = *name;
    } else if (const auto* literal = std::any_cast<const char*>(&notification.object)) {
        form.country = *literal ? *literal : "";
    } else {
        form.country.clear();
    }
    state = lookOf(form);
    if (onCountrySelect) onCountrySelect();
}
