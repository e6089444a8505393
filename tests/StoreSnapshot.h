#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

// The catalogue as one reply per route wrote it, read from a store file through a
// connection of its own, or made from the replies themselves; for tests that need
// the store to hold one reply or another, never a mix. Each entity's rows are sorted
// texts. A title entity also holds the copies that price and band rows link to; only
// its rows that nothing links to are its route's, and only those are taken.
struct StoreSnapshot {
    std::vector<std::string> prices;    // "id|latestPrice|header|matarial|usage|item"
    std::vector<std::string> exchange;  // "id|exchangPrice|tier"
    // By entity ("Headers", "Usage", "ItemDescription", "MatarialText", "Tiers").
    std::map<std::string, std::vector<std::string>> titles;

    bool operator==(const StoreSnapshot&) const = default;

    // The title entities and the routes that fill them.
    static const std::map<std::string, std::string>& titleRoutes();

    // Reads `store`; a store that cannot be read gives an empty snapshot and a test
    // failure.
    static StoreSnapshot read(const std::filesystem::path& store);
    // What the replies store: a price and a band reply ("data" rows), and the title
    // replies by entity.
    static StoreSnapshot fromReplies(const nlohmann::json& prices, const nlohmann::json& exchange,
                                     const std::map<std::string, nlohmann::json>& titles);
    // What the stand-in's data folder `data` serves for `language`.
    static StoreSnapshot fromData(const std::filesystem::path& data, const std::string& language);
    // `PRAGMA integrity_check` of `store`: "ok" when sound.
    static std::string integrity(const std::filesystem::path& store);
};
