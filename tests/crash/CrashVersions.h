#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "service/EndPointRouter.h"

// What the crash writer writes as its version `version` of each thing, and what the
// crash tests compare against: every version differs from the next in its rows and
// their number, and every version's bytes are whole only when complete.
class CrashVersions final {
public:
    // The catalogue reply of `route` (one of the seven catalogue routes). The title
    // routes' own rows have titles starting "Own ", unlike the copies linked from prices.
    static nlohmann::json catalogueReply(EndPointRouter::Case route, long version);
    static constexpr const char* ownTitlePrefix = "Own ";

    // A report file of about a megabyte whose second line names its version
    // ("%crash <version>"), saved as reportName(version).
    static std::string pdf(long version);
    static std::string reportName(long version);
    // The version a report file's bytes name; -1 when they name none.
    static long pdfVersion(const std::string& bytes);

    // The user-defaults value of that version: "<version>:" and a long filler.
    static std::string setting(long version);
    static constexpr const char* settingKey = "crash.round";
    // Set once before the first write and never changed: other keys must survive.
    static constexpr const char* fixedKey = "crash.fixed";
};
