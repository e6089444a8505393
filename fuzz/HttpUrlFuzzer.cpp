// Text -> HttpTransport::isValidUrl: the check runs without libcurl (so that no check
// loads the transport module), yet whatever it takes, libcurl's own URL parser takes too,
// as an http or https URL with a host.
#include <curl/curl.h>

#include <string>

#include "CurlUrlPart.h"
#include "FuzzSupport.h"
#include "platform/HttpTransport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(fuzz::text(data, size));
    if (text.find('\0') != std::string::npos || !HttpTransport::isValidUrl(text)) return 0;
    CURLU* url = curl_url();
    fuzz::require(curl_url_set(url, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK,
                  "a valid URL is one libcurl parses");
    const std::string scheme = fuzz::urlPart(url, CURLUPART_SCHEME);
    fuzz::require(scheme == "http" || scheme == "https", "a valid URL is http or https");
    fuzz::require(!fuzz::urlPart(url, CURLUPART_HOST).empty(), "a valid URL has a host");
    curl_url_cleanup(url);
    return 0;
}
