#include "reports/PDFPreviewViewModel.h"

#include "service/Request.h"
#include "session/UserAuthorization.h"

PDFPreviewViewModel::PDFPreviewViewModel(std::shared_ptr<ServiceProtocol> service)
    : service(std::move(service)) {}

void PDFPreviewViewModel::checkShareAvailable(std::function<void(bool reachable)> completion) {
    service->checkConnectivity(std::move(completion));
}

void PDFPreviewViewModel::sendShareAnalytics() {
    service->checkConnectivity([service = service](bool reachable) {
        if (!reachable) return;
        const auto user = UserAuthorization().loggedInUser();
        if (!user) return;
        service->request(
            std::make_shared<Request>(EndPointRouter::sharePDFDataAnalytics(user->data.email),
                                      HTTPMethod::GET),
            [](std::shared_ptr<ResponseProtocol>, std::optional<ServiceError>) {});
    });
}
