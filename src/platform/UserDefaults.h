#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// A persistent store of small values by key: booleans, integers, strings, byte
// blocks and string arrays. Thread-safe. Every change is written through to one
// file, replaced atomically, so a crash never leaves a half-written store behind;
// a torn or unreadable file is logged and read as empty. Processes sharing the
// file (the app and the CLI) lose none of each other's keys: a write merges the
// keys changed here into the file's current content under an advisory lock on
// FILE.lock, and takes the other keys from the file.
class UserDefaults final {
public:
    using Value = std::variant<bool, std::int64_t, std::string, Bytes, std::vector<std::string>>;

    explicit UserDefaults(std::filesystem::path file);

    // The process-wide store, "UserDefaults.json" in the application-support folder.
    static UserDefaults& standard();

    void setBool(const std::string& key, bool value);
    void setInteger(const std::string& key, std::int64_t value);
    void setString(const std::string& key, std::string value);
    void setData(const std::string& key, Bytes value);
    void setStringArray(const std::string& key, std::vector<std::string> value);

    // Each reader gives nothing when the key is absent or holds another type.
    std::optional<bool> boolValue(const std::string& key) const;
    std::optional<std::int64_t> integer(const std::string& key) const;
    std::optional<std::string> string(const std::string& key) const;
    std::optional<Bytes> data(const std::string& key) const;
    std::optional<std::vector<std::string>> stringArray(const std::string& key) const;
    bool contains(const std::string& key) const;

    void removeObject(const std::string& key);
    void removeAll();
    // Writes the store to its file if a write failed earlier; says whether the
    // file holds what is in memory.
    bool synchronize();

    const std::filesystem::path& file() const { return path; }

private:
    void set(const std::string& key, Value value);
    void load();
    // Takes every value of a parsed file, replacing what is in memory.
    void adopt(const nlohmann::json& stored, bool logSkipped);
    bool writeLocked();

    std::filesystem::path path;
    mutable std::mutex mutex;
    std::map<std::string, Value> values;
    // Values found in the file that could not be read, as their JSON text: written back
    // as found until their key is set or removed, so reading loses nothing stored.
    std::map<std::string, std::string> unreadable;
    // Keys set or removed here since the file last took them; `cleared` when every
    // key was removed.
    std::set<std::string> changedKeys;
    bool cleared = false;
    bool dirty = false;
};
