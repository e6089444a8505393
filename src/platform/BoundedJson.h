#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

// Parses JSON that comes from outside the program (replies, stored settings, files)
// without exceptions, refusing text nested deeper than `maxDepth` arrays and objects
// before the parser sees it: the JSON library walks a value recursively, and a few
// kilobytes of "[" would otherwise exhaust the stack. Stateless.
class BoundedJson final {
public:
    static constexpr int maxDepth = 64;

    // Whether `text` nests no deeper than maxDepth; brackets inside strings do not count.
    static bool withinDepth(std::string_view text);
    // The parsed value; a discarded value when the text is not JSON or nests too deeply.
    static nlohmann::json parse(std::string_view text);
    // Where an object of `text` first names a key it has named already, which parse would
    // read as the last of them ("current.prices[2].title", "[0].name"); nothing when no key
    // repeats, or when the text is not JSON or nests too deeply (parse says so).
    static std::optional<std::string> repeatedKey(std::string_view text);
};
