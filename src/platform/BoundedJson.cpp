#include "platform/BoundedJson.h"

#include <set>
#include <vector>

namespace {

// Reads the events of a JSON text, keeping the path to the value being read, and stops at
// the first key an object names twice.
class RepeatedKeys final : public nlohmann::json_sax<nlohmann::json> {
public:
    std::optional<std::string> repeated;

    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool string(string_t&) override { return value(); }
    bool binary(binary_t&) override { return value(); }
    bool start_object(std::size_t) override {
        frames.push_back({true, {}, {}, 0});
        return true;
    }
    bool key(string_t& name) override {
        Frame& object = frames.back();
        object.key = name;
        if (object.keys.insert(name).second) return true;
        repeated = path();
        return false;
    }
    bool end_object() override { return ended(); }
    bool start_array(std::size_t) override {
        frames.push_back({false, {}, {}, 0});
        return true;
    }
    bool end_array() override { return ended(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    struct Frame {
        bool object;
        std::set<std::string> keys;
        std::string key;        // the member being read, in an object
        std::size_t index = 0;  // the item being read, in an array
    };

    // A value has been read: the next item of an array follows.
    bool value() {
        if (!frames.empty() && !frames.back().object) ++frames.back().index;
        return true;
    }
    bool ended() {
        frames.pop_back();
        return value();
    }
    std::string path() const {
        std::string at;
        for (const Frame& frame : frames) {
            if (frame.object) {
                at += (at.empty() ? "" : ".") + frame.key;
            } else {
                at += "[" + std::to_string(frame.index) + "]";
            }
        }
        return at;
    }

    std::vector<Frame> frames;
};

}  // namespace

bool BoundedJson::withinDepth(std::string_view text) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

nlohmann::json BoundedJson::parse(std::string_view text) {
    if (!withinDepth(text)) return nlohmann::json(nlohmann::json::value_t::discarded);
    return nlohmann::json::parse(text, nullptr, false);
}

std::optional<std::string> BoundedJson::repeatedKey(std::string_view text) {
    if (!withinDepth(text)) return std::nullopt;
    RepeatedKeys keys;
    nlohmann::json::sax_parse(text, &keys, nlohmann::json::input_format_t::json, false);
    return keys.repeated;
}
