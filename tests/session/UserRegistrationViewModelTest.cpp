#include "session/UserRegistrationViewModel.h"

#include <gtest/gtest.h>

#include "platform/NotificationCenter.h"

namespace {

using Row = std::size_t;
constexpr Row firstName = UserRegistrationViewModel::firstNameRow;
constexpr Row lastName = UserRegistrationViewModel::lastNameRow;
constexpr Row email = UserRegistrationViewModel::emailRow;
constexpr Row country = UserRegistrationViewModel::countryRow;

void postCountry(std::any object) {
    NotificationCenter::defaultCenter().post("didCountrySelect", std::move(object));
}

class UserRegistrationTest : public testing::Test {
protected:
    UserRegistrationForm form;  // the run's shared values, one set per test
    UserRegistrationViewModel model{form, NotificationCenter::defaultCenter()};
};

}  // namespace

TEST_F(UserRegistrationTest, RowsAreTheFourFieldsInOrderWithTheirKeys) {
    const char* keys[] = {"UserRegistration.firstName", "UserRegistration.lastName",
                          "UserRegistration.email", "UserRegistration.country"};
    ASSERT_EQ(model.userdataSource.attributes.size(), 4u);
    for (Row row = 0; row < 4; ++row) {
        SCOPED_TRACE(keys[row]);
        const auto& attribute = model.userdataSource.attributes[row];
        EXPECT_EQ(attribute, (UserAttribute{keys[row], keys[row], std::nullopt, ""}));
    }
    EXPECT_EQ(model.state, ViewState::disable);
    EXPECT_EQ(model.errorMessage(), "");
}

TEST_F(UserRegistrationTest, SaveReportsTheFirstFailingFieldInOrder) {
    struct Case {
        const char* rule;
        UserRegistrationForm values;
        const char* reported;
        const char* message;
    };
    const Case cases[] = {
        {"empty form reports the first name",
         {},
         "UserRegistration.firstName",
         "Please enter first name"},
        {"missing last name",
         {"Anna", "", "anna@velmora.com", "France"},
         "UserRegistration.lastName",
         "Please enter last name"},
        {"e-mail with one letter after the last dot",
         {"Anna", "Berger", "anna@velmora.c", ""},
         "UserRegistration.email",
         "Please enter valid E-mail id"},
        {"empty e-mail",
         {"Anna", "Berger", "", "France"},
         "UserRegistration.email",
         "Please enter valid E-mail id"},
        {"missing country",
         {"Anna", "Berger", "anna@velmora.com", ""},
         "UserRegistration.country",
         "Please select country"},
        {"blank names count as given", {" ", " ", "anna@velmora.com", "France"}, "", ""},
        {"complete form only clears the message",
         {"Anna", "Berger", "anna@velmora.com", "France"},
         "",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        form = c.values;
        model.stringAttributeName = "UserRegistration.firstName";  // left by an earlier Save
        model.save();
        EXPECT_EQ(model.stringAttributeName, c.reported);
        EXPECT_EQ(model.errorMessage(), c.message);
    }
}

TEST_F(UserRegistrationTest, TypingAndChoosingACountryFollowTheForm) {
    model.save();
    EXPECT_EQ(model.stringAttributeName, "UserRegistration.firstName");

    EXPECT_EQ(model.textChanged(firstName, "Anna"), ViewState::disable);
    EXPECT_EQ(model.userdataSource.attributes[firstName].data, "Anna");
    model.save();  // only the first name corrected: the next failing field is reported
    EXPECT_EQ(model.stringAttributeName, "UserRegistration.lastName");

    model.textChanged(lastName, "Berger");
    model.textChanged(email, "anna@velmora.c");
    model.save();
    EXPECT_EQ(model.stringAttributeName, "UserRegistration.email");

    EXPECT_EQ(model.textChanged(email, "anna@velmora.com"), ViewState::disable);
    // The country row takes no typing.
    EXPECT_EQ(model.textChanged(country, "Typed"), ViewState::disable);
    EXPECT_EQ(form.country, "");
    model.save();
    EXPECT_EQ(model.stringAttributeName, "UserRegistration.country");
    EXPECT_EQ(model.state, ViewState::disable);

    int redraws = 0;
    model.onCountrySelect = [&] { ++redraws; };
    postCountry(std::string("France"));
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(model.state, ViewState::enable);
    EXPECT_EQ(model.fieldText(country), "France");
    // Typing does not clear the report; only Save does.
    EXPECT_EQ(model.stringAttributeName, "UserRegistration.country");
    model.save();
    EXPECT_EQ(model.stringAttributeName, "");
}

TEST_F(UserRegistrationTest, CountryNotificationWithoutATextEmptiesTheCountry) {
    form = {"Anna", "Berger", "anna@velmora.com", ""};
    struct Case {
        const char* rule;
        std::any object;
        std::string country;
        ViewState state;
    };
    const Case cases[] = {
        {"a string", std::string("Germany"), "Germany", ViewState::enable},
        {"no object", std::any(), "", ViewState::disable},
        {"a text literal", "Spain", "Spain", ViewState::enable},
        {"an object of another type", 42, "", ViewState::disable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        form.country = "France";
        postCountry(c.object);
        EXPECT_EQ(form.country, c.country);
        EXPECT_EQ(model.state, c.state);
    }
}

TEST_F(UserRegistrationTest, FormValuesOutliveTheScreen) {
    model.textChanged(firstName, "Anna");
    model.textChanged(lastName, "Berger");
    postCountry(std::string("France"));

    UserRegistrationViewModel later(form, NotificationCenter::defaultCenter());
    // A new screen starts with empty rows but checks the values left by the earlier one.
    EXPECT_EQ(later.fieldText(firstName), "");
    EXPECT_EQ(later.fieldText(country), "France");
    later.save();
    EXPECT_EQ(later.stringAttributeName, "UserRegistration.email");
    later.updateAttribute(lastName);
    EXPECT_EQ(later.fieldText(lastName), "Berger");
}

TEST(UserRegistration, ScreenGoneStopsListening) {
    UserRegistrationForm form;
    { UserRegistrationViewModel model(form, NotificationCenter::defaultCenter()); }
    NotificationCenter::defaultCenter().post("didCountrySelect", std::string("France"));
    EXPECT_EQ(form.country, "");
}
