#include "service/EndPointRouter.h"

#include <gtest/gtest.h>
#include <stdlib.h>

namespace {

const std::string root = "https://service.test:8443/vl/public/api/v1/";

class EndPointRouterTest : public testing::Test {
protected:
    void SetUp() override { setenv("VELMORA_SERVICE_HOST", "service.test:8443", 1); }
};

}  // namespace

TEST_F(EndPointRouterTest, UrlOfEveryRouteWithTheDefaultCode) {
    using Case = EndPointRouter::Case;
    struct Row {
        EndPointRouter route;
        std::string url;
    };
    const Row rows[] = {
        // Delimiters in a value are percent-encoded; "@" and unreserved characters stay.
        {EndPointRouter::login("a+b@c.de"), root + "check-user?email=a%2Bb@c.de"},
        {EndPointRouter::login("x&y=1#z%@c.de"), root + "check-user?email=x%26y%3D1%23z%25@c.de"},
        {EndPointRouter::login("first.last-1_2~@c.de"),
         root + "check-user?email=first.last-1_2~@c.de"},
        // So is every byte a URL may not carry: blanks, quotes, controls, non-ASCII.
        {EndPointRouter::login("ann lee@c.de"), root + "check-user?email=ann%20lee@c.de"},
        {EndPointRouter::login("zo\xC3\xAB@c.de"), root + "check-user?email=zo%C3%AB@c.de"},
        {EndPointRouter::login("\"a\"<b>\t\n@c.de"),
         root + "check-user?email=%22a%22%3Cb%3E%09%0A@c.de"},
        {EndPointRouter::catchUserAppAnalytics("x@y.z"), root + "catch_user_app?email=x@y.z"},
        {EndPointRouter::sharePDFDataAnalytics("x@y.z"), root + "share-pdf-data?email=x@y.z"},
        {EndPointRouter::trxEndpoint("X@y.z", "en"),
         "https://service.test:8443/vl/trx-login?email=X@y.z&country_id=en"},
        {EndPointRouter::trxEndpoint("a b@y.z", "e n"),
         "https://service.test:8443/vl/trx-login?email=a%20b@y.z&country_id=e%20n"},
        {EndPointRouter::of(Case::headers), root + "get-headers"},
        {EndPointRouter::of(Case::usages), root + "get-usages"},
        {EndPointRouter::of(Case::itemDescription), root + "get-item-descriptions"},
        {EndPointRouter::of(Case::materialTexts), root + "get-material-texts"},
        {EndPointRouter::of(Case::annualExchangeData), root + "get-annual-exchange-data?lang=en"},
        {EndPointRouter::of(Case::tiers), root + "get-tiers"},
        {EndPointRouter::of(Case::price), root + "get-price-data?lang=en"},
        {EndPointRouter::of(Case::syncPDF), root + "save-pdf-data"},
        {EndPointRouter::of(Case::pushPDF), root + "save-pdf-file"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.route.urlText(), row.url);
}

TEST_F(EndPointRouterTest, LanguageCodeIsTheOneTheRouteWasGiven) {
    using Case = EndPointRouter::Case;
    EXPECT_EQ(EndPointRouter::of(Case::annualExchangeData, "fr").urlText(),
              root + "get-annual-exchange-data?lang=fr");
    EXPECT_EQ(EndPointRouter::trxEndpoint("a@b.c", "fr").urlText(),
              "https://service.test:8443/vl/trx-login?email=a@b.c&country_id=fr");
    EXPECT_EQ(EndPointRouter::of(Case::price, "au").urlText(), root + "get-price-data?lang=au");
    // Routes whose URL names no language ignore the code.
    EXPECT_EQ(EndPointRouter::of(Case::tiers, "fr").urlText(), root + "get-tiers");
}

TEST_F(EndPointRouterTest, TheLoggedUrlMasksTheAddress) {
    using Case = EndPointRouter::Case;
    struct Row {
        const char* rule;
        EndPointRouter route;
        std::string logged;
    };
    const Row rows[] = {
        {"the first letter and the domain stay", EndPointRouter::login("anna.berger@velmora.com"),
         root + "check-user?email=a***@velmora.com"},
        {"every address route", EndPointRouter::sharePDFDataAnalytics("Sam@x.uk"),
         root + "share-pdf-data?email=S***@x.uk"},
        {"the web calculator's page", EndPointRouter::trxEndpoint("x@y.z", "fr"),
         "https://service.test:8443/vl/trx-login?email=x***@y.z&country_id=fr"},
        {"no domain", EndPointRouter::login("anna"), root + "check-user?email=a***"},
        {"a first character that is no letter shows nothing of itself",
         EndPointRouter::login("\xC3\xA9lise@x.fr"), root + "check-user?email=***@x.fr"},
        {"no address", EndPointRouter::login(""), root + "check-user?email="},
        {"a domain is encoded as in the URL", EndPointRouter::login("a@b c\n.de"),
         root + "check-user?email=a***@b%20c%0A.de"},
        {"a route without an address is as sent", EndPointRouter::of(Case::price, "fr"),
         root + "get-price-data?lang=fr"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.rule);
        EXPECT_EQ(row.route.loggedUrlText(), row.logged);
    }
}
