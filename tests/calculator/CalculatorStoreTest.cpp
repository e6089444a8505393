#include "CalculatorStoreTest.h"

#include "CatalogueFixture.h"
#include "catalogue/SharedDB.h"
#include "shell/AppDependencies.h"

void CalculatorStoreTest::SetUp() {
    UserDefaults::standard().removeAll();
    CatalogueFixture::clear();
    CatalogueFixture::write(CatalogueFixture::workedExample());
}

void CalculatorStoreTest::TearDown() {
    AppDependencies::standardStore().readQueue().waitUntilAllOperationsAreFinished();
    loop.drain();
}

void CalculatorStoreTest::selectCountry(const std::optional<std::string>& currency) {
    if (currency) {
        country->setCountryModel({"France", true, true, "fr", *currency});
    } else {
        UserDefaults::standard().removeObject(UserSelectedCountry::countryModelKey);
    }
}
