// Address -> URL: whatever address is typed, the routes that carry it keep the
// service's host and their own path, and an address made only of characters a query
// takes as they are goes out byte for byte.
#include <curl/curl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "CurlUrlPart.h"
#include "FuzzSupport.h"
#include "service/EndPointRouter.h"

namespace {

constexpr const char* host = "127.0.0.1";
constexpr const char* hostAndPort = "127.0.0.1:8443";

bool unreserved(const std::string& text) {
    for (const unsigned char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~' ||
                           c == '@';
        if (!plain) return false;
    }
    return true;
}

void check(const EndPointRouter& route, const std::string& path, const std::string& query) {
    const std::string text = route.urlText();
    const std::string opening = std::string("https://") + hostAndPort + path;
    fuzz::require(text.rfind(opening, 0) == 0, "a URL opens with the service and route path");

    CURLU* url = curl_url();
    // A text that is no URL fails when sent, as a bad address; one that is a URL must
    // still reach the service's host at the route's path.
    if (curl_url_set(url, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK) {
        fuzz::require(fuzz::urlPart(url, CURLUPART_HOST) == host,
                      "an address keeps the service's host");
        fuzz::require(fuzz::urlPart(url, CURLUPART_PORT) == "8443",
                      "an address keeps the service's port");
        fuzz::require(fuzz::urlPart(url, CURLUPART_PATH) == path,
                      "an address keeps the route's path");
    }
    if (unreserved(route.email())) {
        fuzz::require(text == opening + "?" + query, "a plain address goes out as typed");
    }
    curl_url_cleanup(url);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    const auto home = std::filesystem::temp_directory_path() /
                      ("velmora-fuzz-router-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home);
    ::setenv("VELMORA_HOME", home.c_str(), 1);
    ::setenv("VELMORA_SERVICE_HOST", hostAndPort, 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string email(fuzz::text(data, size));
    const std::string api = "/vl/public/api/v1/";
    check(EndPointRouter::login(email), api + "check-user", "email=" + email);
    check(EndPointRouter::catchUserAppAnalytics(email), api + "catch_user_app", "email=" + email);
    check(EndPointRouter::sharePDFDataAnalytics(email), api + "share-pdf-data", "email=" + email);
    check(EndPointRouter::trxEndpoint(email, "en"), "/vl/trx-login",
          "email=" + email + "&country_id=en");
    return 0;
}
