#include "service/EndPointRouter.h"

#include <cctype>
#include <string_view>

#include "platform/Configuration.h"

namespace {

// A query value as the service must read it back: every byte but the unreserved
// characters and "@" is percent-encoded (RFC 3986), the delimiters that would end or change
// the value ("+" reads as a blank, "&", "=", "#", "%"), blanks, controls and the bytes of
// non-ASCII letters alike. An ordinary address goes out byte for byte.
std::string queryValue(std::string_view value) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) && byte < 0x80) {
            encoded += c;
        } else if (c == '-' || c == '.' || c == '_' || c == '~' || c == '@') {
            encoded += c;
        } else {
            encoded += '%';
            encoded += hex[byte >> 4];
            encoded += hex[byte & 0xF];
        }
    }
    return encoded;
}

}  // namespace

std::string EndPointRouter::routeName() const {
    switch (kind) {
        case Case::login:
            return "check-user";
        case Case::catchUserAppAnalytics:
            return "catch_user_app";
        case Case::sharePDFDataAnalytics:
            return "share-pdf-data";
        case Case::trxEndpoint:
            return "trx-login";
        case Case::headers:
            return "get-headers";
        case Case::usages:
            return "get-usages";
        case Case::itemDescription:
            return "get-item-descriptions";
        case Case::materialTexts:
            return "get-material-texts";
        case Case::annualExchangeData:
            return "get-annual-exchange-data";
        case Case::tiers:
            return "get-tiers";
        case Case::price:
            return "get-price-data";
        case Case::syncPDF:
            return "save-pdf-data";
        case Case::pushPDF:
            return "save-pdf-file";
    }
    return {};
}

std::string EndPointRouter::urlText() const {
    return url(queryValue(address));
}

std::string EndPointRouter::loggedUrlText() const {
    return url(loggedAddress(address));
}

std::string EndPointRouter::url(const std::string& addressText) const {
    const std::string host = Configuration::serviceHost();
    if (kind == Case::trxEndpoint) {
        return "https://" + host + "/vl/trx-login?email=" + addressText +
               "&country_id=" + queryValue(language);
    }
    std::string url = "https://" + host + "/vl/public/api/" + "v1/" + routeName();
    switch (kind) {
        case Case::login:
        case Case::catchUserAppAnalytics:
        case Case::sharePDFDataAnalytics:
            return url + "?email=" + addressText;
        case Case::annualExchangeData:
        case Case::price:
            return url + "?lang=" + queryValue(language);
        default:
            return url;
    }
}

std::string EndPointRouter::loggedAddress(const std::string& address) {
    if (address.empty()) return {};
    const auto at = address.rfind('@');
    const auto first = static_cast<unsigned char>(address.front());
    std::string masked = std::isalnum(first) && first < 0x80 && at != 0 ? address.substr(0, 1) : "";
    masked += "***";
    if (at != std::string::npos)
        masked += "@" + queryValue(std::string_view(address).substr(at + 1));
    return masked;
}
