#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/UserDefaults.h"
#include "shell/MimeType.h"

// The web calculator screen's state: the address of the service's calculator page,
// signed in by the stored user's e-mail address and set to the current country, fixed
// when the view model is made; the time a page load may take; and the one kind of file
// the page's downloads are taken for. Main thread only.
class TRXCalculatorViewModel final {
public:
    static constexpr std::chrono::milliseconds defaultTimeoutInterval = std::chrono::seconds(60);

    // The address from the route trxEndpoint: the stored user's `email` as stored (empty
    // without a stored user) and the current country's code ("en" without one), nothing
    // percent-encoded.
    explicit TRXCalculatorViewModel(
        UserDefaults& defaults = UserDefaults::standard(),
        std::chrono::milliseconds timeoutInterval = defaultTimeoutInterval);

    std::optional<std::string> urlString;
    // The screen stops a page load that takes longer.
    std::chrono::milliseconds timeoutInterval;
    // PDF documents: `type` "pdf", `fileExtension` "pdf".
    std::vector<MimeType> mimeTypes;

    // urlString when it forms a valid URL; nothing otherwise, and then no page loads.
    std::optional<std::string> pageURL() const;
};
