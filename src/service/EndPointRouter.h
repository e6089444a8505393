#pragma once

#include <string>

// A route of the maker's service. The first four cases carry an e-mail address; the
// routes whose URL names a catalogue language (annualExchangeData, price, trxEndpoint)
// carry the current country's code, given by whoever makes the route. Two routes are
// equal when they are the same case with equal addresses and codes.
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

    // The code a route uses when no country is kept.
    static constexpr const char* defaultLanguageCode = "en";

    static EndPointRouter login(std::string email) { return {Case::login, std::move(email)}; }
    static EndPointRouter catchUserAppAnalytics(std::string email) {
        return {Case::catchUserAppAnalytics, std::move(email)};
    }
    static EndPointRouter sharePDFDataAnalytics(std::string email) {
        return {Case::sharePDFDataAnalytics, std::move(email)};
    }
    static EndPointRouter trxEndpoint(std::string email, std::string languageCode) {
        return {Case::trxEndpoint, std::move(email), std::move(languageCode)};
    }
    static EndPointRouter of(Case route, std::string languageCode = defaultLanguageCode) {
        return {route, {}, std::move(languageCode)};
    }

    Case route() const { return kind; }
    const std::string& email() const { return address; }
    const std::string& languageCode() const { return language; }

    // The route's URL text: the API root and the route's path, or the web-calculator
    // page for trxEndpoint. Addresses and codes go in percent-encoded, so that the service
    // reads back what was given; whether the text is a URL at all (the host is
    // configured) is decided when it is sent.
    std::string urlText() const;
    // urlText with the address masked, for the log.
    std::string loggedUrlText() const;
    // An address as the log shows it: its first letter or digit and its domain, so that a
    // line tells one user's requests from another's without naming anyone.
    static std::string loggedAddress(const std::string& address);
    // The path under the API root, without the query ("get-price-data").
    std::string routeName() const;

    bool operator==(const EndPointRouter&) const = default;

private:
    EndPointRouter(Case route, std::string email, std::string languageCode = defaultLanguageCode)
        : kind(route), address(std::move(email)), language(std::move(languageCode)) {}

    // The URL text with `addressText` as the address's query value.
    std::string url(const std::string& addressText) const;

    Case kind;
    std::string address;   // empty for the cases without one
    std::string language;  // used by the cases whose URL names a catalogue language
};
