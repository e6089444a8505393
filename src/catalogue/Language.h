#pragma once

#include <array>
#include <optional>
#include <string_view>

// The five language codes a catalogue record can carry, in the service's order.
enum class Language { en, fr, de, es, au };

constexpr std::array<Language, 5> allLanguages{Language::en, Language::fr, Language::de,
                                               Language::es, Language::au};

constexpr std::string_view toText(Language language) {
    switch (language) {
        case Language::en:
            return "en";
        case Language::fr:
            return "fr";
        case Language::de:
            return "de";
        case Language::es:
            return "es";
        case Language::au:
            return "au";
    }
    return "en";
}

// Nothing for any text other than the five codes (case matters).
constexpr std::optional<Language> languageFromText(std::string_view text) {
    for (Language language : allLanguages) {
        if (toText(language) == text) return language;
    }
    return std::nullopt;
}
