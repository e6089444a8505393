#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/DeviceLocale.h"
#include "platform/StringTable.h"
#include "platform/TextLookup.h"
#include "platform/UserDefaults.h"

// The string table through which every screen looks up its texts by dotted key.
//
// At creation the table in use (`bundle`) is the default table: the table of the first
// code in the user defaults' "AppleLanguages" list that has one, else the development
// language's table. setLanguage puts its code at the front of that list, so the chosen
// language is also the start-up language of the next run.
//
// Used on the main thread. Look-ups are nonetheless guarded, because sign-in errors are
// described (from the default table) on whichever thread delivers the service's reply.
class LocalizationSystem final {
public:
    static constexpr const char* appleLanguagesKey = DeviceLocale::preferredLanguagesKey;
    // The language whose table stands in when no listed language has one.
    static constexpr const char* developmentLanguage = "en";

    explicit LocalizationSystem(UserDefaults& defaults);
    LocalizationSystem(const LocalizationSystem&) = delete;
    LocalizationSystem& operator=(const LocalizationSystem&) = delete;

    // Puts the code at the front of "AppleLanguages" (earlier entries stay, duplicates
    // included), flushes the user defaults, and switches to the code's table, or to the
    // default table when the code has none.
    void setLanguage(const std::string& code);

    // The current table's text for the key, or the key itself when it has none.
    std::string localizedString(const std::string& key) const;
    // The same look-up in the default table, whatever language has been set since.
    std::string defaultString(const std::string& key) const;

    // The code of the table in use ("en" for the development language's stand-in).
    std::string languageCode() const;

    // The texts and language code of this table, read through at each call: the one value
    // the wiring hands to everything that shows or writes a text. This system outlives it.
    TextLookup lookup() const;

    // Called on the main thread after each setLanguage with the code of the table now in
    // use, so that texts not looked up through this table (the toolkit's own) can follow.
    // One listener; a new one replaces it, an empty function removes it.
    void setLanguageListener(std::function<void(const std::string& code)> listener);

private:
    struct Table {
        std::string code;
        StringTable texts;
    };

    static Table defaultTableFrom(const std::vector<std::string>& languages);
    static std::string lookUp(const StringTable& table, const std::string& key);

    UserDefaults& defaults;
    mutable std::mutex mutex;
    const Table defaultTable;
    Table bundle;
    std::function<void(const std::string&)> languageListener;
};
