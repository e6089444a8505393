#include "webcalculator/PageMessage.h"

#include <gtest/gtest.h>

#include "NamedCase.h"

namespace {

using Kind = PageMessage::Kind;

PageMessage made(Kind kind, void (*fill)(PageMessage&) = nullptr) {
    PageMessage message;
    message.kind = kind;
    if (fill) fill(message);
    return message;
}

struct RoundTrip {
    const char* rule;
    PageMessage message;
};

class PageMessageRoundTrip : public testing::TestWithParam<RoundTrip> {};

// What one end sends, the other reads as it was sent, on one line.
TEST_P(PageMessageRoundTrip, ReadsBackAsSent) {
    const std::string line = GetParam().message.line();
    ASSERT_EQ(line.back(), '\n');
    EXPECT_EQ(line.find('\n'), line.size() - 1);
    const auto read = PageMessage::fromLine(std::string_view(line).substr(0, line.size() - 1));
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(*read, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PageMessageRoundTrip,
    testing::Values(
        RoundTrip{"window", made(Kind::window, [](auto& m) { m.window = 0x400010; })},
        RoundTrip{"loaded", made(Kind::loaded, [](auto& m) { m.ok = true; })},
        RoundTrip{"certificateRefused", made(Kind::certificateRefused)},
        RoundTrip{"destinationTaken",
                  made(Kind::destinationTaken, [](auto& m) { m.path = "/tmp/A/TRX.pdf"; })},
        RoundTrip{"downloadedWithALineBreakInItsName",
                  made(Kind::downloaded, [](auto& m) { m.path = "/tmp/A/a\nb.pdf"; })},
        RoundTrip{"downloadFailed", made(Kind::downloadFailed, [](auto& m) { m.text = "Failed"; })},
        RoundTrip{
            "fetch",
            made(Kind::fetch,
                 [](auto& m) {
                     m.url = "https://127.0.0.1:8443/vl/trx-report.pdf";
                     m.mimeType = "application/pdf";
                     m.cookies = {{"velmora_trx_session", "s1", "127.0.0.1", "/vl", true, true, 0}};
                 })},
        RoundTrip{"log", made(Kind::log, [](auto& m) { m.text = "refused \"x\""; })},
        RoundTrip{"escape", made(Kind::escape)},
        RoundTrip{"key", made(Kind::key,
                              [](auto& m) {
                                  m.keyCode = 0x01000001;
                                  m.modifiers = 0x02000000;
                                  m.text = "\t";
                                  m.ok = true;
                              })},
        RoundTrip{"focusLeftBackwards", made(Kind::focusLeft)},
        RoundTrip{"open", made(Kind::open,
                               [](auto& m) {
                                   m.url = "https://h/vl/trx-login?email=a@b.c&country_id=fr";
                                   m.title = "Calculateur web TRX";
                                   m.timeout = std::chrono::seconds(60);
                                   m.mimeTypes = {{"application/pdf", "pdf"}};
                               })},
        RoundTrip{"folder", made(Kind::folder, [](auto& m) { m.path = "/tmp/B"; })},
        RoundTrip{"show", made(Kind::show)},
        RoundTrip{"focusForward", made(Kind::focus, [](auto& m) { m.forward = true; })}),
    NamedCase());

struct Refused {
    const char* rule;
    std::string line;
    const char* why;
};

class PageMessageRefusal : public testing::TestWithParam<Refused> {};

// A line from the other process that is no message of a known kind, with every member of
// the right type, is none.
TEST_P(PageMessageRefusal, SaysWhy) {
    const auto read = PageMessage::fromLine(GetParam().line);
    ASSERT_FALSE(read);
    EXPECT_NE(read.error().find(GetParam().why), std::string::npos) << read.error();
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PageMessageRefusal,
    testing::Values(
        Refused{"notJson", "downloaded /etc/passwd", "no JSON"},
        Refused{"notAnObject", "[\"downloaded\"]", "Expected an object"},
        Refused{"noKind", R"({"path": "/tmp/A/x.pdf"})", "kind"},
        Refused{"anUnknownKind", R"({"kind": "run", "path": "/bin/sh"})", "\"run\""},
        Refused{"aMissingMember", R"({"kind": "downloaded"})", "downloaded: path"},
        Refused{"aMemberOfAnotherType", R"({"kind": "loaded", "ok": "yes"})", "loaded: ok"},
        Refused{"aNegativeWindow", R"({"kind": "window", "window": -1})", "negative"},
        Refused{"aNegativeTimeout",
                R"({"kind": "open", "url": "https://h/", "title": "", "timeoutMs": -5,
                    "mimeTypes": []})",
                "negative"},
        Refused{"aCookieWithoutItsValue",
                R"({"kind": "fetch", "url": "https://h/", "mimeType": "application/pdf",
                    "cookies": [{"name": "a"}]})",
                "cookies[0]"},
        Refused{"tooManyCookies",
                [] {
                    std::string cookies;
                    for (std::size_t i = 0; i <= PageMessage::maximumCookies; ++i) {
                        cookies += std::string(i ? "," : "") +
                                   R"({"name":"a","value":"b","domain":"h","path":"/",)"
                                   R"("secure":true,"httpOnly":true,"expires":0})";
                    }
                    return R"({"kind":"fetch","url":"https://h/","mimeType":"application/pdf",)"
                           R"("cookies":[)" +
                           cookies + "]}";
                }(),
                "too many cookies"},
        Refused{
            "aLineTooLong",
            R"({"kind": "log", "text": ")" + std::string(PageMessage::maximumLine, 'x') + R"("})",
            "too long"}),
    NamedCase());

// A file name that is no UTF-8 is still sent, its bad bytes replaced, rather than failing the
// whole message.
TEST(PageMessage, TextThatIsNoUtf8IsSentWithItsBadBytesReplaced) {
    PageMessage message;
    message.kind = Kind::downloaded;
    message.path = "/tmp/A/r\xff.pdf";
    const std::string line = message.line();
    const auto read = PageMessage::fromLine(std::string_view(line).substr(0, line.size() - 1));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->path, "/tmp/A/r\xef\xbf\xbd.pdf");
}

}  // namespace
