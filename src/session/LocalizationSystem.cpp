#include "session/LocalizationSystem.h"

#include "platform/Log.h"

LocalizationSystem::LocalizationSystem(UserDefaults& defaults)
    : defaults(defaults),
      defaultTable(defaultTableFrom(
          defaults.stringArray(appleLanguagesKey).value_or(std::vector<std::string>{}))),
      bundle(defaultTable) {}

LocalizationSystem::Table LocalizationSystem::defaultTableFrom(
    const std::vector<std::string>& languages) {
    for (const auto& code : languages) {
        if (auto table = StringTable::forLanguage(code)) return {code, std::move(*table)};
    }
    if (auto table = StringTable::forLanguage(developmentLanguage)) {
        return {developmentLanguage, std::move(*table)};
    }
    Log::write(
        "LocalizationSystem: no string table for the development language, texts "
        "show their keys");
    return {developmentLanguage, StringTable()};
}

void LocalizationSystem::setLanguage(const std::string& code) {
    auto languages = defaults.stringArray(appleLanguagesKey).value_or(std::vector<std::string>{});
    languages.insert(languages.begin(), code);
    defaults.setStringArray(appleLanguagesKey, std::move(languages));
    if (!defaults.synchronize()) {
        Log::write("LocalizationSystem: the language list could not be written to storage");
    }

    auto table = StringTable::forLanguage(code);
    std::string inUse;
    {
        std::lock_guard lock(mutex);
        bundle = table ? Table{code, std::move(*table)} : defaultTable;
        inUse = bundle.code;
    }
    if (languageListener) languageListener(inUse);
}

void LocalizationSystem::setLanguageListener(
    std::function<void(const std::string& code)> listener) {
    languageListener = std::move(listener);
}

std::string LocalizationSystem::localizedString(const std::string& key) const {
    std::lock_guard lock(mutex);
    return lookUp(bundle.texts, key);
}

std::string LocalizationSystem::defaultString(const std::string& key) const {
    // The default table never changes after creation.
    return lookUp(defaultTable.texts, key);
}

std::string LocalizationSystem::languageCode() const {
    std::lock_guard lock(mutex);
    return bundle.code;
}

std::string LocalizationSystem::lookUp(const StringTable& table, const std::string& key) {
    const std::string* text = table.find(key);
    return text ? *text : key;
}

TextLookup LocalizationSystem::lookup() const {
    return TextLookup([this](const std::string& key) { return localizedString(key); },
                      [this] { return languageCode(); });
}
