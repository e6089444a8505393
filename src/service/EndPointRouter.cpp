#include "service/EndPointRouter.h"

#include "platform/Configuration.h"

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
        return "https://" + host + "/vl/trx-login?email=" + address + "&country_id=" + language;
    }
    std::string url = "https://" + host + "/vl/public/api/" + "v1/" + routeName();
    switch (kind) {
        case Case::login:
        case Case::catchUserAppAnalytics:
        case Case::sharePDFDataAnalytics:
            return url + "?email=" + address;
        case Case::annualExchangeData:
        case Case::price:
            return url + "?lang=" + language;
        default:
            return url;
    }
}
