#include "reports/PDFPreviewViewModel.h"

#include "service/Request.h"
#include "service/ServiceReply.h"
#include "session/UserAuthorization.h"

PDFPreviewViewModel::PDFPreviewViewModel(std::shared_ptr<ServiceProtocol> service,
                                         UserDefaults& defaults)
    : service(std::move(service)), defaults(defaults) {}

void PDFPreviewViewModel::checkShareAvailable(std::function<void(bool reachable)> completion) {
    service->checkConnectivity(std::move(completion));
}

void PDFPreviewViewModel::sendShareAnalytics() {
    service->checkConnectivity([service = service, &defaults = defaults](bool reachable) {
        if (!reachable) return;
        const auto user = UserAuthorization(defaults).loggedInUser();
        if (!user) return;
        ServiceReply::request(
            *service,
            std::make_shared<Request>(EndPointRouter::sharePDFDataAnalytics(user->data.email),
                                      HTTPMethod::GET),
            [](ServiceReply::Outcome) {});
    });
}
