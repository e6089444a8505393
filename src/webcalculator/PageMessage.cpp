#include "webcalculator/PageMessage.h"

#include <array>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/JsonObjectReader.h"

using nlohmann::json;
using Kind = PageMessage::Kind;

namespace {

constexpr std::array<std::pair<Kind, const char*>, 15> kindNames{{
    {Kind::window, "window"},
    {Kind::loaded, "loaded"},
    {Kind::certificateRefused, "certificateRefused"},
    {Kind::destinationTaken, "destinationTaken"},
    {Kind::downloaded, "downloaded"},
    {Kind::downloadFailed, "downloadFailed"},
    {Kind::fetch, "fetch"},
    {Kind::log, "log"},
    {Kind::escape, "escape"},
    {Kind::key, "key"},
    {Kind::focusLeft, "focusLeft"},
    {Kind::open, "open"},
    {Kind::folder, "folder"},
    {Kind::show, "show"},
    {Kind::focus, "focus"},
}};

const char* nameOf(Kind kind) {
    for (const auto& [known, name] : kindNames) {
        if (known == kind) return name;
    }
    return "";
}

json cookieJson(const HttpCookie& cookie) {
    return {{"name", cookie.name},      {"value", cookie.value},   {"domain", cookie.domain},
            {"path", cookie.path},      {"secure", cookie.secure}, {"httpOnly", cookie.httpOnly},
            {"expires", cookie.expires}};
}

Decoded<HttpCookie> cookieFrom(const json& value) {
    JsonObjectReader reader(value);
    auto name = reader.string("name");
    auto cookieValue = reader.string("value");
    auto domain = reader.string("domain");
    auto path = reader.string("path");
    auto secure = reader.boolean("secure");
    auto httpOnly = reader.boolean("httpOnly");
    auto expires = reader.integer64("expires");
    if (reader.failed()) return reader.error();
    return HttpCookie{*name, *cookieValue, *domain, *path, *secure, *httpOnly, *expires};
}

Decoded<MimeType> mimeTypeFrom(const json& value) {
    JsonObjectReader reader(value);
    auto type = reader.string("type");
    auto fileExtension = reader.string("fileExtension");
    if (reader.failed()) return reader.error();
    return MimeType{*type, *fileExtension};
}

// The members of `kind` from `reader` into `message`; false when one is missing or wrong
// (the reader says which).
bool readMembers(JsonObjectReader& reader, PageMessage& message) {
    switch (message.kind) {
        case Kind::window: {
            const auto window = reader.integer64("window");
            if (window && *window < 0) return false;
            message.window = static_cast<std::uint64_t>(window.value_or(0));
            break;
        }
        case Kind::loaded:
            message.ok = reader.boolean("ok").value_or(false);
            break;
        case Kind::destinationTaken:
        case Kind::downloaded:
        case Kind::folder:
            message.path = reader.string("path").value_or("");
            break;
        case Kind::downloadFailed:
        case Kind::log:
            message.text = reader.string("text").value_or("");
            break;
        case Kind::fetch:
            message.url = reader.string("url").value_or("");
            message.mimeType = reader.string("mimeType").value_or("");
            message.cookies =
                reader.records("cookies", cookieFrom).value_or(std::vector<HttpCookie>{});
            break;
        case Kind::focusLeft:
        case Kind::focus:
            message.forward = reader.boolean("forward").value_or(false);
            break;
        case Kind::key:
            message.keyCode = reader.integer("keyCode").value_or(0);
            message.modifiers = reader.integer("modifiers").value_or(0);
            message.text = reader.string("text").value_or("");
            message.ok = reader.boolean("pressed").value_or(false);
            break;
        case Kind::open: {
            message.url = reader.string("url").value_or("");
            message.title = reader.string("title").value_or("");
            const auto timeout = reader.integer64("timeoutMs");
            if (timeout && *timeout < 0) return false;
            message.timeout = std::chrono::milliseconds(timeout.value_or(0));
            message.mimeTypes =
                reader.records("mimeTypes", mimeTypeFrom).value_or(std::vector<MimeType>{});
            break;
        }
        case Kind::certificateRefused:
        case Kind::escape:
        case Kind::show:
            break;
    }
    return !reader.failed();
}

}  // namespace

std::string PageMessage::line() const {
    json message{{"kind", nameOf(kind)}};
    switch (kind) {
        case Kind::window:
            message["window"] = window;
            break;
        case Kind::loaded:
            message["ok"] = ok;
            break;
        case Kind::destinationTaken:
        case Kind::downloaded:
        case Kind::folder:
            message["path"] = path;
            break;
        case Kind::downloadFailed:
        case Kind::log:
            message["text"] = text;
            break;
        case Kind::fetch: {
            message["url"] = url;
            message["mimeType"] = mimeType;
            json sent = json::array();
            for (const auto& cookie : cookies)
                sent.push_back(cookieJson(cookie));
            message["cookies"] = std::move(sent);
            break;
        }
        case Kind::focusLeft:
        case Kind::focus:
            message["forward"] = forward;
            break;
        case Kind::key:
            message["keyCode"] = keyCode;
            message["modifiers"] = modifiers;
            message["text"] = text;
            message["pressed"] = ok;
            break;
        case Kind::open: {
            message["url"] = url;
            message["title"] = title;
            message["timeoutMs"] = timeout.count();
            json types = json::array();
            for (const auto& entry : mimeTypes)
                types.push_back({{"type", entry.type}, {"fileExtension", entry.fileExtension}});
            message["mimeTypes"] = std::move(types);
            break;
        }
        case Kind::certificateRefused:
        case Kind::escape:
        case Kind::show:
            break;
    }
    // Texts that are not UTF-8 (a file name) are sent with the replacement character
    // rather than failing the whole message.
    return message.dump(-1, ' ', false, json::error_handler_t::replace) + '\n';
}

Result<PageMessage, std::string> PageMessage::fromLine(std::string_view line) {
    if (line.size() > maximumLine) return std::string("the line is too long");
    const json value = json::parse(line, nullptr, false);
    if (value.is_discarded()) return std::string("the line is no JSON");
    JsonObjectReader reader(value);
    const auto name = reader.string("kind");
    if (!name) return reader.error().describe();
    PageMessage message;
    bool known = false;
    for (const auto& [kind, kindName] : kindNames) {
        if (*name == kindName) {
            message.kind = kind;
            known = true;
        }
    }
    if (!known) return "no message is of the kind \"" + *name + "\"";
    if (!readMembers(reader, message)) {
        return std::string(nameOf(message.kind)) + ": " +
               (reader.failed() ? reader.error().describe() : "a number is negative");
    }
    if (message.cookies.size() > maximumCookies) return std::string("fetch: too many cookies");
    return message;
}
