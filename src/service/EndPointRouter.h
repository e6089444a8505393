#pragma once

#include <string>

class SelecctedCountryProtocol;

// A route of the maker's service. The first four cases carry an e-mail address;
// two routes are equal when they are the same case with equal addresses.
class EndPointRouter final {
public:
    enum class Case {
        login,
        catchUserAppAnalytics,
        sharePDFDataAnalytics,
        trxEndpoint,
        headers,
        usages,
        itemDescription,
        materialTexts,
        annualExchangeData,
        tiers,
        price,
        syncPDF,
        pushPDF,
    };

    static EndPointRouter login(std::string email) { return {Case::login, std::move(email)}; }
    static EndPointRouter catchUserAppAnalytics(std::string email) {
        return {Case::catchUserAppAnalytics, std::move(email)};
    }
    static EndPointRouter sharePDFDataAnalytics(std::string email) {
        return {Case::sharePDFDataAnalytics, std::move(email)};
    }
    static EndPointRouter trxEndpoint(std::string email) {
        return {Case::trxEndpoint, std::move(email)};
    }
    static EndPointRouter of(Case route) { return {route, {}}; }

    Case route() const { return kind; }
    const std::string& email() const { return address; }

    // The route's URL text: the API root and the route's path, or the web-calculator
    // page for trxEndpoint. The language code is the persisted country's code ("en"
    // without one), read at every call. Addresses go in unchanged: whether the text
    // is a URL at all is decided when it is sent.
    std::string urlText() const;
    // The same, with the language code read from `country`.
    std::string urlText(const SelecctedCountryProtocol& country) const;
    // The path under the API root, without the query ("get-price-data").
    std::string routeName() const;

    bool operator==(const EndPointRouter& other) const {
        return kind == other.kind && address == other.address;
    }

private:
    EndPointRouter(Case route, std::string email) : kind(route), address(std::move(email)) {}

    Case kind;
    std::string address;  // empty for the cases without one
};
