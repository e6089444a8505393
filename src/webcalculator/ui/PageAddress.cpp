#include "webcalculator/ui/PageAddress.h"

namespace {

constexpr int httpsPort = 443;

}  // namespace

bool PageAddress::isOnHome(const QUrl& home, const QUrl& url) {
    if (url.scheme() == "blob") return isOnHome(home, QUrl(url.path()));
    return home.isValid() && url.isValid() && url.scheme() == "https" && home.scheme() == "https" &&
           url.host() == home.host() && url.port(httpsPort) == home.port(httpsPort);
}
