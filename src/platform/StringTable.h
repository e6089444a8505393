#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// One language's texts by key, read from a strings file:
//   /* comment */  "key" = "value";  // comment
// with the escapes \" \\ \n \t \r and \UXXXX (or \uXXXX).
class StringTable final {
public:
    StringTable() = default;
    explicit StringTable(std::map<std::string, std::string> texts) : texts(std::move(texts)) {}

    // Nothing, with the reason logged, when the text is not a well-formed strings file.
    static std::optional<StringTable> parse(std::string_view source, std::string_view origin);
    static std::optional<StringTable> load(const std::filesystem::path& file);
    // "<code>.lproj/Localizable.strings" under the resources folder, if there is one.
    static std::optional<StringTable> forLanguage(const std::string& code);

    const std::string* find(const std::string& key) const;
    const std::map<std::string, std::string>& all() const { return texts; }

private:
    std::map<std::string, std::string> texts;
};
