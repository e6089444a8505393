#include "webcalculator/TRXCalculatorViewModel.h"

#include "platform/HttpTransport.h"
#include "service/EndPointRouter.h"
#include "session/UserAuthorization.h"
#include "session/UserSelectedCountry.h"

TRXCalculatorViewModel::TRXCalculatorViewModel(UserDefaults& defaults, HttpTransport& transport,
                                               std::chrono::milliseconds timeoutInterval)
    : timeoutInterval(timeoutInterval),
      mimeTypes{{"application/pdf", "pdf"}},
      downloadFolders(std::make_shared<DownloadFolders>()),
      separateDownload(transport, downloadFolders),
      copyFolder(defaults, ExportFolder::lastCopyFolderKey) {
    const auto user = UserAuthorization(defaults).loggedInUser();
    const auto country = UserSelectedCountry(defaults).countryModel();
    urlString = EndPointRouter::trxEndpoint(
                    user ? user->data.email : std::string(),
                    country ? country->countryCode : EndPointRouter::defaultLanguageCode)
                    .urlText();
}

std::optional<std::string> TRXCalculatorViewModel::pageURL() const {
    if (!urlString || !HttpTransport::isValidUrl(*urlString)) return std::nullopt;
    return urlString;
}
