#include "ReportsFixture.h"

#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "catalogue/CoreDataUtility.h"
#include "catalogue/SharedDB.h"
#include "platform/FileLocations.h"
#include "platform/UserDefaults.h"
#include "reports/ReportForm.h"
#include "reports/VelmoraFileManager.h"
#include "session/UserAuthorization.h"
#include "session/UserSelectedCountry.h"
#include "shell/AppDependencies.h"

void ReportsFixture::SetUp() {
    AppDependencies::standardStore().updateQueue().addOperation([] {
        AppDependencies::standardStore().update(
            [](Context& context) {
                CoreDataUtility::deleteAll<User>(context);
                CoreDataUtility::deleteAll<PDFCalculator>(context);
            },
            [](bool) {});
    });
    waitForStore();
    std::filesystem::remove_all(FileLocations::documents() / VelmoraFileManager::folderName);
    UserDefaults::standard().removeObject(UserAuthorization::loginUserKey);
    UserDefaults::standard().removeObject(UserSelectedCountry::countryModelKey);
    ReportForm::shared().reset();
}

SavedReports ReportsFixture::savedReports() {
    return SavedReports(AppDependencies::standardStore(), UserDefaults::standard());
}

SaveReportViewModel ReportsFixture::saveReportViewModel(ReportForm& form) {
    return SaveReportViewModel(form, AppDependencies::standardStore(), UserDefaults::standard(),
                               AppDependencies::standard().texts);
}

std::vector<User> ReportsFixture::storedReports() {
    std::vector<User> reports;
    AppDependencies::standardStore().updateQueue().addOperation([&] {
        AppDependencies::standardStore().read([&](Context& context) {
            reports = CoreDataUtility::fetch<User>(context).value_or(std::vector<User>{});
        });
    });
    waitForStore();
    return reports;
}

void ReportsFixture::store(std::vector<User> records) {
    AppDependencies::standardStore().updateQueue().addOperation([records = std::move(records)] {
        AppDependencies::standardStore().update(
            [&](Context& context) {
                for (const auto& record : records)
                    context.insert(record);
            },
            [](bool) {});
    });
    waitForStore();
}

void ReportsFixture::waitForStore() {
    AppDependencies::standardStore().updateQueue().waitUntilAllOperationsAreFinished();
}

void ReportsFixture::signIn(const std::string& email) {
    LoginUser user;
    user.status = true;
    user.code = 200;
    user.data.name = "Test User";
    user.data.email = email;
    user.data.lang = "en";
    UserAuthorization(UserDefaults::standard()).saveUser(user);
}

void ReportsFixture::chooseCountry(const std::string& name, const std::string& code,
                                   const std::string& currency) {
    CountryModel country;
    country.name = name;
    country.countryCode = code;
    country.currency = currency;
    UserSelectedCountry(UserDefaults::standard()).setCountryModel(country);
}

SyncPDF ReportsFixture::formWithFigures(double base) {
    nlohmann::json encoded = SyncPDF{};
    double value = base;
    for (auto& item : encoded) {
        if (item.is_number()) item = value++;
    }
    return decodeSyncPDF(encoded.dump()).value();
}

std::chrono::system_clock::time_point ReportsFixture::localTime(int year, int month, int day,
                                                                int hour, int minute, int second) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}
