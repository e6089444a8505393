#include "shell/CustomTabBarViewModel.h"

#include "service/Request.h"
#include "service/ServiceReply.h"
#include "session/CatalogueDownload.h"
#include "session/UserAuthorization.h"

CustomTabBarViewModel::CustomTabBarViewModel(std::shared_ptr<ServiceProtocol> service,
                                             std::shared_ptr<CatalogueDownload> download,
                                             UserDefaults& defaults)
    : service(std::move(service)), download(std::move(download)), defaults(defaults) {}

CustomTabBarViewModel::~CustomTabBarViewModel() = default;

void CustomTabBarViewModel::viewDidLoad(std::function<void()> refreshed) {
    downloadCatalogue([refreshed = std::move(refreshed)](bool) {
        if (refreshed) refreshed();
    });
    sendUsageReport();
}

void CustomTabBarViewModel::downloadCatalogue(std::function<void(bool)> completion) {
    download->downloadCatalogue(std::move(completion));
}

void CustomTabBarViewModel::sendUsageReport() {
    service->checkConnectivity([service = service, &defaults = defaults](bool reachable) {
        if (!reachable) return;
        const auto user = UserAuthorization(defaults).loggedInUser();
        if (!user) return;
        ServiceReply::request(
            *service,
            std::make_shared<Request>(EndPointRouter::catchUserAppAnalytics(user->data.email),
                                      HTTPMethod::GET),
            [](ServiceReply::Outcome) {});
    });
}
