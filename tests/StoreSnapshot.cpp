#include "StoreSnapshot.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "TestSupport.h"

namespace {

// One SQLite connection of the test's own, closed on leaving.
class Reader final {
public:
    explicit Reader(const std::filesystem::path& store) {
        if (sqlite3_open_v2(store.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            ADD_FAILURE() << "cannot open " << store << ": " << sqlite3_errmsg(handle);
        sqlite3_busy_timeout(handle, 60000);
    }
    ~Reader() { sqlite3_close_v2(handle); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // Every row of `sql`, its columns joined by "|" (NULL as "-"), sorted.
    std::vector<std::string> rows(const std::string& sql) {
        std::vector<std::string> found;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(handle);
            return found;
        }
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
            std::string row;
            for (int column = 0; column < sqlite3_column_count(statement); ++column) {
                if (column > 0) row += '|';
                const auto* text = sqlite3_column_text(statement, column);
                row += text ? reinterpret_cast<const char*>(text) : "-";
            }
            found.push_back(std::move(row));
        }
        if (step != SQLITE_DONE) ADD_FAILURE() << sql << ": " << sqlite3_errmsg(handle);
        sqlite3_finalize(statement);
        std::sort(found.begin(), found.end());
        return found;
    }

private:
    sqlite3* handle = nullptr;
};

std::string text(const nlohmann::json& value) {
    if (value.is_null()) return "-";
    return value.is_string() ? value.get<std::string>() : value.dump();
}

std::string idAndTitle(const nlohmann::json& object) {
    if (!object.is_object()) return "0|-";
    return text(object.value("id", nlohmann::json(0))) + "|" +
           text(object.value("title", nlohmann::json()));
}

std::string titleOf(const nlohmann::json& row, const char* key) {
    return row.contains(key) && row[key].is_object()
               ? text(row[key].value("title", nlohmann::json()))
               : "-";
}

const nlohmann::json& rowsOf(const nlohmann::json& reply) {
    static const nlohmann::json none = nlohmann::json::array();
    return reply.contains("data") && reply["data"].is_array() ? reply["data"] : none;
}

// The relation that links to each title entity: its table and column.
const std::map<std::string, std::pair<std::string, std::string>>& linkedFrom() {
    static const std::map<std::string, std::pair<std::string, std::string>> links = {
        {"Headers", {"PriceData", "header"}},
        {"MatarialText", {"PriceData", "matarial"}},
        {"Usage", {"PriceData", "usage"}},
        {"ItemDescription", {"PriceData", "itemDescription"}},
        {"Tiers", {"AnnualExchangeData", "tier"}},
    };
    return links;
}

}  // namespace

const std::map<std::string, std::string>& StoreSnapshot::titleRoutes() {
    static const std::map<std::string, std::string> routes = {
        {"Headers", "get-headers"},
        {"Usage", "get-usages"},
        {"ItemDescription", "get-item-descriptions"},
        {"MatarialText", "get-material-texts"},
        {"Tiers", "get-tiers"},
    };
    return routes;
}

StoreSnapshot StoreSnapshot::read(const std::filesystem::path& store) {
    Reader reader(store);
    StoreSnapshot snapshot;
    snapshot.prices = reader.rows(
        "SELECT p.id, p.latestPrice, h.title, m.title, u.title, i.title FROM PriceData p "
        "LEFT JOIN Headers h ON h.rowid = p.header LEFT JOIN MatarialText m ON m.rowid = "
        "p.matarial LEFT JOIN Usage u ON u.rowid = p.usage LEFT JOIN ItemDescription i ON "
        "i.rowid = p.itemDescription");
    snapshot.exchange = reader.rows(
        "SELECT a.id, a.exchangPrice, t.title FROM AnnualExchangeData a LEFT JOIN Tiers t ON "
        "t.rowid = a.tier");
    for (const auto& [entity, link] : linkedFrom()) {
        const auto& [table, column] = link;
        snapshot.titles[entity] =
            reader.rows("SELECT id, title FROM " + entity + " WHERE rowid NOT IN (SELECT " +
                        column + " FROM " + table + " WHERE " + column + " IS NOT NULL)");
    }
    return snapshot;
}

StoreSnapshot StoreSnapshot::fromReplies(const nlohmann::json& prices,
                                         const nlohmann::json& exchange,
                                         const std::map<std::string, nlohmann::json>& titles) {
    StoreSnapshot snapshot;
    for (const auto& row : rowsOf(prices)) {
        snapshot.prices.push_back(
            text(row.value("id", nlohmann::json(0))) + "|" +
            text(row.value("latest_price", nlohmann::json())) + "|" + titleOf(row, "header_data") +
            "|" + titleOf(row, "material_short") + "|" + titleOf(row, "usages_data") + "|" +
            titleOf(row, "item_description"));
    }
    for (const auto& row : rowsOf(exchange)) {
        snapshot.exchange.push_back(text(row.value("id", nlohmann::json(0))) + "|" +
                                    text(row.value("annual_exchange_price", nlohmann::json())) +
                                    "|" + titleOf(row, "tier_detail"));
    }
    for (const auto& [entity, reply] : titles) {
        auto& rows = snapshot.titles[entity];
        for (const auto& row : rowsOf(reply))
            rows.push_back(idAndTitle(row));
    }
    std::sort(snapshot.prices.begin(), snapshot.prices.end());
    std::sort(snapshot.exchange.begin(), snapshot.exchange.end());
    for (auto& [entity, rows] : snapshot.titles)
        std::sort(rows.begin(), rows.end());
    return snapshot;
}

StoreSnapshot StoreSnapshot::fromData(const std::filesystem::path& data,
                                      const std::string& language) {
    const auto parsed = [](const std::filesystem::path& file) {
        return nlohmann::json::parse(TestSupport::readFile(file));
    };
    std::map<std::string, nlohmann::json> titles;
    for (const auto& [entity, route] : titleRoutes())
        titles[entity] = parsed(data / "catalogue" / (route + ".json"));
    return fromReplies(parsed(data / "catalogue" / language / "get-price-data.json"),
                       parsed(data / "catalogue" / language / "get-annual-exchange-data.json"),
                       titles);
}

std::string StoreSnapshot::integrity(const std::filesystem::path& store) {
    Reader reader(store);
    const auto rows = reader.rows("PRAGMA integrity_check");
    std::string joined;
    for (const auto& row : rows)
        joined += (joined.empty() ? "" : "; ") + row;
    return joined;
}
