#include "platform/StringTable.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <sstream>

#include "platform/Configuration.h"
#include "platform/Log.h"

namespace {

void appendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

class Parser {
public:
    explicit Parser(std::string_view source) : text(source) {}

    // Skips blanks and comments; false on an unterminated block comment.
    bool skipSpace() {
        while (at < text.size()) {
            if (std::isspace(static_cast<unsigned char>(text[at]))) {
                ++at;
            } else if (text.substr(at, 2) == "//") {
                while (at < text.size() && text[at] != '\n')
                    ++at;
            } else if (text.substr(at, 2) == "/*") {
                auto end = text.find("*/", at + 2);
                if (end == std::string_view::npos) return false;
                at = end + 2;
            } else {
                break;
            }
        }
        return true;
    }

    bool done() const { return at >= text.size(); }

    bool expect(char c) {
        if (!skipSpace() || at >= text.size() || text[at] != c) return false;
        ++at;
        return true;
    }

    std::optional<std::string> quoted() {
        if (!expect('"')) return std::nullopt;
        std::string out;
        while (at < text.size()) {
            char c = text[at++];
            if (c == '"') return out;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at >= text.size()) return std::nullopt;
            char e = text[at++];
            switch (e) {
                case 'n':
                    out += '\n';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case 'u':
                case 'U': {
                    if (at + 4 > text.size()) return std::nullopt;
                    std::uint32_t code = 0;
                    for (int i = 0; i < 4; ++i) {
                        char h = text[at++];
                        if (!std::isxdigit(static_cast<unsigned char>(h))) return std::nullopt;
                        code = code * 16 + static_cast<std::uint32_t>(
                                               std::isdigit(static_cast<unsigned char>(h))
                                                   ? h - '0'
                                                   : std::tolower(h) - 'a' + 10);
                    }
                    appendUtf8(out, code);
                    break;
                }
                default:
                    out += e;
            }
        }
        return std::nullopt;
    }

    size_t line() const {
        return static_cast<size_t>(std::count(text.begin(), text.begin() + at, '\n')) + 1;
    }

private:
    std::string_view text;
    size_t at = 0;
};

}  // namespace

std::optional<StringTable> StringTable::parse(std::string_view source, std::string_view origin) {
    Parser parser(source);
    std::map<std::string, std::string> texts;
    while (true) {
        if (!parser.skipSpace()) {
            Log::write("StringTable: unterminated comment in " + std::string(origin));
            return std::nullopt;
        }
        if (parser.done()) break;
        auto key = parser.quoted();
        std::optional<std::string> value;
        if (key && parser.expect('=')) value = parser.quoted();
        if (!value || !parser.expect(';')) {
            Log::write("StringTable: malformed entry in " + std::string(origin) + " at line " +
                       std::to_string(parser.line()));
            return std::nullopt;
        }
        texts.insert_or_assign(std::move(*key), std::move(*value));
    }
    return StringTable(std::move(texts));
}

std::optional<StringTable> StringTable::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), file.string());
}

std::optional<StringTable> StringTable::forLanguage(const std::string& code) {
    // A code is a folder name: anything that could climb out of the resources folder
    // is simply not a language.
    if (code.empty() || code.find_first_of("/\\.") != std::string::npos) return std::nullopt;
    return load(std::filesystem::path(Configuration::resourcesDirectory()) / (code + ".lproj") /
                "Localizable.strings");
}

const std::string* StringTable::find(const std::string& key) const {
    auto found = texts.find(key);
    return found == texts.end() ? nullptr : &found->second;
}
