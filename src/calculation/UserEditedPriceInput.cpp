#include "calculation/UserEditedPriceInput.h"

const char* UserEditedPriceInput::key(CalculationTab tab) {
    return tab == CalculationTab::current ? "currentEditedPrice" : "futureEditedPrice";
}

std::optional<EditPriceDataSource> UserEditedPriceInput::editedPrice(CalculationTab tab) const {
    const auto bytes = userDefault.data(key(tab));
    if (!bytes) return std::nullopt;
    return valueOrLogged(decodeEditPriceDataSource(*bytes),
                         std::string("Ignoring stored ") + key(tab));
}

void UserEditedPriceInput::setEditedPrice(CalculationTab tab,
                                          const std::optional<EditPriceDataSource>& form) {
    if (form) {
        userDefault.setData(key(tab), encodeEditPriceDataSource(*form));
    } else {
        userDefault.removeObject(key(tab));
    }
}

std::optional<EditPriceDataSource> UserEditedPriceInput::currentEditedPrice() const {
    return editedPrice(CalculationTab::current);
}

std::optional<EditPriceDataSource> UserEditedPriceInput::futureEditedPrice() const {
    return editedPrice(CalculationTab::future);
}

void UserEditedPriceInput::setCurrentEditedPrice(const std::optional<EditPriceDataSource>& form) {
    setEditedPrice(CalculationTab::current, form);
}

void UserEditedPriceInput::setFutureEditedPrice(const std::optional<EditPriceDataSource>& form) {
    setEditedPrice(CalculationTab::future, form);
}
