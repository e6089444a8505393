#pragma once

#include <functional>
#include <memory>

#include "platform/UserDefaults.h"
#include "service/ServiceProtocol.h"

class CatalogueDownload;

// The tab bar's start-up work, run each time its view is loaded: the catalogue refresh
// and the usage report, independent of each other. It shows nothing; the screen starts
// its spinner and stops it when the refresh reports.
//
// Started on the main thread; the probe and the download report on the main queue.
class CustomTabBarViewModel final {
public:
    // `download` refreshes the catalogue; `defaults` hold the signed-in user's record.
    CustomTabBarViewModel(std::shared_ptr<ServiceProtocol> service,
                          std::shared_ptr<CatalogueDownload> download, UserDefaults& defaults);
    ~CustomTabBarViewModel();
    CustomTabBarViewModel(const CustomTabBarViewModel&) = delete;
    CustomTabBarViewModel& operator=(const CustomTabBarViewModel&) = delete;

    std::shared_ptr<ServiceProtocol> service;

    // Both jobs. `refreshed` runs once on the main queue when the refresh's prices are
    // in (the other routes may still be under way), at once when the service is
    // unreachable.
    void viewDidLoad(std::function<void()> refreshed);

    // The kept country's catalogue, as the country screen's Done downloads it.
    void downloadCatalogue(std::function<void(bool)> completion);

    // After a probe of its own, when the service is reachable and a user record is
    // stored, tells the service that this user opened the application (address as
    // stored). The reply is ignored.
    void sendUsageReport();

private:
    std::shared_ptr<CatalogueDownload> download;
    UserDefaults& defaults;
};
