#include "CrashVersions.h"

namespace {

using Route = EndPointRouter::Case;

nlohmann::json titled(int id, const std::string& title) {
    return {{"id", id}, {"title", title}};
}

// How many rows a version has: a few hundred up or down from `base`.
int rowsOf(long version, int base, int step) {
    return base + static_cast<int>(version % 3) * step;
}

}  // namespace

nlohmann::json CrashVersions::catalogueReply(Route route, long version) {
    const std::string v = std::to_string(version);
    nlohmann::json rows = nlohmann::json::array();
    if (route == Route::price) {
        for (int id = 1; id <= rowsOf(version, 1000, 300); ++id) {
            rows.push_back({{"id", id},
                            {"latest_price", v + "." + std::to_string(id)},
                            {"language", "fr"},
                            {"header_data", titled(1, "Price header " + v)},
                            {"material_short", titled(2, "Price material " + v)},
                            {"usages_data", titled(3, "Price usage " + v)},
                            {"item_description", titled(id, "Price item " + std::to_string(id))}});
        }
    } else if (route == Route::annualExchangeData) {
        for (int id = 1; id <= rowsOf(version, 4, 2); ++id) {
            rows.push_back({{"id", id},
                            {"tier_id", id},
                            {"annual_exchange_price", v + "." + std::to_string(id)},
                            {"language", "fr"},
                            {"tier_detail", titled(id, "Band tier " + v)}});
        }
    } else {
        for (int id = 1; id <= rowsOf(version, 20, 15); ++id)
            rows.push_back(titled(id, std::string(ownTitlePrefix) + v + "." + std::to_string(id)));
    }
    return {{"status", true}, {"code", 200}, {"data", rows}};
}

std::string CrashVersions::pdf(long version) {
    // Only its header, its end and its length matter here: the filler makes the write
    // long enough for a kill to land inside it.
    return "%PDF-1.4\n%crash " + std::to_string(version) + "\n" +
           std::string(1 << 20, static_cast<char>('a' + version % 26)) + "\n%%EOF\n";
}

std::string CrashVersions::reportName(long version) {
    // Four names in turn: each save replaces a file that an earlier one wrote.
    return "Crash report " + std::to_string(version % 4) + ".pdf";
}

long CrashVersions::pdfVersion(const std::string& bytes) {
    const std::string start = "%PDF-1.4\n%crash ";
    if (bytes.rfind(start, 0) != 0) return -1;
    const auto end = bytes.find('\n', start.size());
    if (end == std::string::npos) return -1;
    try {
        return std::stol(bytes.substr(start.size(), end - start.size()));
    } catch (const std::exception&) {
        return -1;
    }
}

std::string CrashVersions::setting(long version) {
    return std::to_string(version) + ":" +
           std::string(256 * 1024, static_cast<char>('a' + version % 26));
}
