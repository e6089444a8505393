#include "service/EndPointRouter.h"

#include "platform/Configuration.h"

namespace {

// A query value as the service must read it back: the characters that would end it
// or change it ("+" reads as a blank, "&", "=", "#", "%" and the other delimiters)
// are percent-encoded. Unreserved characters and "@", which a query carries as it is,
// stay, so that an ordinary address goes out byte for byte. A byte that no URL may
// carry (a blank, say) is left too, and the URL then is no URL and is never sent.
std::string queryValue(const std::string& value) {
    static constexpr char hex[] = "0123456789ABCDEF";
    static const std::string delimiters = ":/?#[]!$&'()*+,;=%";
    std::string encoded;
    for (const char c : value) {
        if (delimiters.find(c) != std::string::npos) {
            const auto byte = static_cast<unsigned char>(c);
            encoded += '%';
            encoded += hex[byte >> 4];
            encoded += hex[byte & 0xF];
        } else {
            encoded += c;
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
    const std::string host = Configuration::serviceHost();
    if (kind == Case::trxEndpoint) {
        return "https://" + host + "/vl/trx-login?email=" + queryValue(address) +
               "&country_id=" + queryValue(language);
    }
    std::string url = "https://" + host + "/vl/public/api/" + "v1/" + routeName();
    switch (kind) {
        case Case::login:
        case Case::catchUserAppAnalytics:
        case Case::sharePDFDataAnalytics:
            return url + "?email=" + queryValue(address);
        case Case::annualExchangeData:
        case Case::price:
            return url + "?lang=" + queryValue(language);
        default:
            return url;
    }
}
