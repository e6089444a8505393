#include "platform/UserDefaults.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/AtomicFile.h"
#include "platform/Base64.h"
#include "platform/BoundedJson.h"
#include "platform/FileLocations.h"
#include "platform/Log.h"

using nlohmann::json;

namespace {

// On disk every value is tagged with its type: {"key": {"string": "..."}}.
json encode(const UserDefaults::Value& value) {
    return std::visit(
        [](const auto& v) -> json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) return {{"bool", v}};
            if constexpr (std::is_same_v<T, std::int64_t>) return {{"integer", v}};
            if constexpr (std::is_same_v<T, std::string>) return {{"string", v}};
            if constexpr (std::is_same_v<T, Bytes>) return {{"data", Base64::encode(v)}};
            if constexpr (std::is_same_v<T, std::vector<std::string>>) return {{"strings", v}};
        },
        value);
}

std::optional<UserDefaults::Value> decode(const json& tagged) {
    if (!tagged.is_object() || tagged.size() != 1) return std::nullopt;
    const auto entry = tagged.begin();
    const std::string& tag = entry.key();
    const json& v = entry.value();
    if (tag == "bool" && v.is_boolean()) return v.get<bool>();
    if (tag == "integer" && v.is_number_integer()) return v.get<std::int64_t>();
    if (tag == "string" && v.is_string()) return v.get<std::string>();
    if (tag == "data" && v.is_string()) {
        if (auto bytes = Base64::decode(v.get<std::string>())) return *bytes;
        return std::nullopt;
    }
    if (tag == "strings" && v.is_array()) {
        std::vector<std::string> strings;
        for (const auto& item : v) {
            if (!item.is_string()) return std::nullopt;
            strings.push_back(item.get<std::string>());
        }
        return strings;
    }
    return std::nullopt;
}

template <typename T>
std::optional<T> get(const std::map<std::string, UserDefaults::Value>& values,
                     const std::string& key) {
    auto found = values.find(key);
    if (found == values.end()) return std::nullopt;
    if (const T* value = std::get_if<T>(&found->second)) return *value;
    return std::nullopt;
}

// Moves an unreadable file aside under a name of its own, rather than have the next change
// overwrite it (or one kept earlier), and says so in the log.
bool keepUnreadable(const std::filesystem::path& path, const std::string& then) {
    const auto aside =
        AtomicFile::moveToFreeName(path, AtomicFile::copiesOf(path.string() + ".unreadable"));
    Log::write("UserDefaults: unreadable file " + path.string() + ", " + then + "; " +
               (aside ? "kept as " + aside->string() : "cannot keep it: " + aside.error()));
    return bool(aside);
}

}  // namespace

UserDefaults::UserDefaults(std::filesystem::path file) : path(std::move(file)) {
    load();
}

UserDefaults& UserDefaults::standard() {
    static UserDefaults defaults(FileLocations::applicationSupport() / "UserDefaults.json");
    return defaults;
}

void UserDefaults::load() {
    // An older version left them readable by all; the file holds the user's address.
    for (const std::string& file : {path.string(), path.string() + ".lock"}) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        FileLocations::narrowFile(fd);
        ::close(fd);
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return;  // first run
    std::stringstream text;
    text << in.rdbuf();
    json stored = BoundedJson::parse(text.str());
    if (stored.is_discarded() || !stored.is_object()) {
        keepUnreadable(path, "starting empty");
        return;
    }
    adopt(stored, true);
}

void UserDefaults::adopt(const json& stored, bool logSkipped) {
    values.clear();
    unreadable.clear();
    for (const auto& [key, tagged] : stored.items()) {
        if (auto value = decode(tagged)) {
            values.emplace(key, std::move(*value));
        } else {
            if (logSkipped) Log::write("UserDefaults: skipping unreadable value of " + key);
            unreadable.emplace(key, tagged.dump());
        }
    }
}

bool UserDefaults::writeLocked() {
    // Another process (the app beside the CLI) may have written the file since it was
    // read: under a lock shared with it, the keys changed here are merged into what
    // the file holds now, and this store takes the merged result.
    const auto lockPath = path.string() + ".lock";
    const int lock =
        ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, FileLocations::privateFileMode);
    if (lock >= 0) {
        FileLocations::narrowFile(lock);
        ::flock(lock, LOCK_EX);
    }
    json stored = json::object();
    if (std::ifstream in(path, std::ios::binary); !cleared && in) {
        std::stringstream text;
        text << in.rdbuf();
        json onDisk = BoundedJson::parse(text.str());
        if (onDisk.is_object()) {
            stored = std::move(onDisk);
        } else if (keepUnreadable(path, "writing every key held here")) {
            // Torn since it was read: what this store holds is all there is to keep.
            for (const auto& [key, value] : values)
                stored[key] = encode(value);
            for (const auto& [key, raw] : unreadable)
                stored[key] = json::parse(raw);
        } else {
            if (lock >= 0) ::close(lock);
            dirty = true;
            return false;
        }
    }
    for (const auto& key : changedKeys) {
        if (auto value = values.find(key); value != values.end()) {
            stored[key] = encode(value->second);
        } else if (auto raw = unreadable.find(key); raw != unreadable.end()) {
            stored[key] = json::parse(raw->second);
        } else {
            stored.erase(key);
        }
    }
    AtomicFile::removeStale(path.parent_path());
    const auto written = AtomicFile::replace(path, stored.dump(), FileLocations::privateFileMode);
    if (lock >= 0) ::close(lock);  // which lets the lock go
    if (!written) {
        Log::write("UserDefaults: cannot write " + path.string() + ": " + written.error());
    } else {
        adopt(stored, false);
        changedKeys.clear();
        cleared = false;
    }
    dirty = !written;
    return !dirty;
}

void UserDefaults::set(const std::string& key, Value value) {
    std::lock_guard lock(mutex);
    // Rewriting an unchanged value would only cost a file write; the calculation
    // stores its constants before every cost part.
    if (auto found = values.find(key); found != values.end() && found->second == value && !dirty) {
        return;
    }
    values.insert_or_assign(key, std::move(value));
    unreadable.erase(key);
    changedKeys.insert(key);
    writeLocked();
}

void UserDefaults::setBool(const std::string& key, bool value) {
    set(key, value);
}
void UserDefaults::setInteger(const std::string& key, std::int64_t value) {
    set(key, value);
}
void UserDefaults::setString(const std::string& key, std::string value) {
    set(key, std::move(value));
}
void UserDefaults::setData(const std::string& key, Bytes value) {
    set(key, std::move(value));
}
void UserDefaults::setStringArray(const std::string& key, std::vector<std::string> value) {
    set(key, std::move(value));
}

std::optional<bool> UserDefaults::boolValue(const std::string& key) const {
    std::lock_guard lock(mutex);
    return get<bool>(values, key);
}

std::optional<std::int64_t> UserDefaults::integer(const std::string& key) const {
    std::lock_guard lock(mutex);
    return get<std::int64_t>(values, key);
}

std::optional<std::string> UserDefaults::string(const std::string& key) const {
    std::lock_guard lock(mutex);
    return get<std::string>(values, key);
}

std::optional<Bytes> UserDefaults::data(const std::string& key) const {
    std::lock_guard lock(mutex);
    return get<Bytes>(values, key);
}

std::optional<std::vector<std::string>> UserDefaults::stringArray(const std::string& key) const {
    std::lock_guard lock(mutex);
    return get<std::vector<std::string>>(values, key);
}

bool UserDefaults::contains(const std::string& key) const {
    std::lock_guard lock(mutex);
    return values.count(key) > 0;
}

void UserDefaults::removeObject(const std::string& key) {
    std::lock_guard lock(mutex);
    const bool removed = values.erase(key) > 0;
    if (unreadable.erase(key) > 0 || removed) {
        changedKeys.insert(key);
        writeLocked();
    }
}

void UserDefaults::removeAll() {
    std::lock_guard lock(mutex);
    values.clear();
    unreadable.clear();
    changedKeys.clear();
    cleared = true;
    writeLocked();
}

bool UserDefaults::synchronize() {
    std::lock_guard lock(mutex);
    return dirty ? writeLocked() : true;
}
