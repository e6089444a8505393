// String tables: a table that parses, written out again with the file's escapes,
// parses to the same texts.
#include <string>

#include "FuzzSupport.h"
#include "platform/StringTable.h"

namespace {

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                out += c;
        }
    }
    return out + "\"";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto table = StringTable::parse(fuzz::text(data, size), "fuzz");
    if (!table) return 0;
    std::string written = "/* written again */\n";
    for (const auto& [key, value] : table->all()) {
        written += quoted(key) + " = " + quoted(value) + ";\n";
        fuzz::require(table->find(key) && *table->find(key) == value, "every key is found");
    }
    const auto again = StringTable::parse(written, "written");
    fuzz::require(again.has_value(), "a table written out parses");
    fuzz::require(again->all() == table->all(), "a table survives writing out");
    return 0;
}
