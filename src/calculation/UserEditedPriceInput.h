#pragma once

#include <optional>

#include "calculation/CalculationTab.h"
#include "calculation/EditPriceDataSource.h"
#include "platform/UserDefaults.h"

// The user's edited prices, one optional form per scenario, kept as JSON in the user
// defaults under "currentEditedPrice" and "futureEditedPrice". A stored form that no
// longer decodes reads as no form, so the scenario falls back to catalogue prices.
class UserEditedPriceInput final {
public:
    explicit UserEditedPriceInput(UserDefaults& userDefault) : userDefault(userDefault) {}

    std::optional<EditPriceDataSource> currentEditedPrice() const;
    std::optional<EditPriceDataSource> futureEditedPrice() const;
    // Storing no form removes the key.
    void setCurrentEditedPrice(const std::optional<EditPriceDataSource>& form);
    void setFutureEditedPrice(const std::optional<EditPriceDataSource>& form);

    std::optional<EditPriceDataSource> editedPrice(CalculationTab tab) const;
    void setEditedPrice(CalculationTab tab, const std::optional<EditPriceDataSource>& form);

    static const char* key(CalculationTab tab);

private:
    UserDefaults& userDefault;
};
