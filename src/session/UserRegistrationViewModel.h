#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/NotificationCenter.h"
#include "session/RegisterButtonViewModel.h"
#include "session/UserRegistrationDataSource.h"
#include "session/UserRegistrationForm.h"
#include "session/ViewState.h"

// The registration screen's logic: the form's rows, typing into them, the country chosen
// on the country screen (the "didCountrySelect" notification) and Save's check of the
// fields in a fixed order. It shows nothing; the screen redraws from its state.
//
// Main thread only. The notification is observed from creation to destruction and
// handled on the posting thread, which is the main thread.
class UserRegistrationViewModel final {
public:
    static constexpr std::size_t firstNameRow = 0;
    static constexpr std::size_t lastNameRow = 1;
    static constexpr std::size_t emailRow = 2;
    static constexpr std::size_t countryRow = 3;
    static constexpr std::size_t buttonRow = 4;
    static constexpr std::size_t numberOfRows = 5;

    // Observes "didCountrySelect" on `notifications`.
    UserRegistrationViewModel(UserRegistrationForm& form, NotificationCenter& notifications);
    ~UserRegistrationViewModel();
    UserRegistrationViewModel(const UserRegistrationViewModel&) = delete;
    UserRegistrationViewModel& operator=(const UserRegistrationViewModel&) = delete;

    UserRegistrationDataSource userdataSource;
    RegisterButtonViewModel buttonViewModel;
    // The key of the field Save last reported as wrong, empty when none. Only Save sets it;
    // while it is not empty every field is drawn in the error colour.
    std::string stringAttributeName;
    // The save button's look after a redraw; follows the form when a country is chosen.
    ViewState state = ViewState::disable;
    // Runs after a chosen country has reached the form, for the screen to redraw.
    std::function<void()> onCountrySelect;

    // Copies the form value of the row's field into the row's data.
    void updateAttribute(std::size_t row);
    // Typing: the row's field (not the country's, which takes no typing) takes the whole
    // text and the row is brought up to date. Returns the look the save button takes now;
    // `state` is left as it is.
    ViewState textChanged(std::size_t row, const std::string& text);
    // What the row's field shows: the row's data, and the form's country on the country row.
    std::string fieldText(std::size_t row) const;

    // Sets stringAttributeName to the first failing field: first name, last name, e-mail,
    // country; empty when all pass. Passing forms go nowhere: there is no registration
    // request.
    void save();
    // The literal message under the save button, empty when no field is reported.
    std::string errorMessage() const;

private:
    void countrySelected(const Notification& notification);

    UserRegistrationForm& form;
    NotificationCenter& notifications;
    NotificationCenter::Token observer;
};
