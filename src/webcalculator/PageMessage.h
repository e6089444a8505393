#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/HttpCookie.h"
#include "platform/Result.h"
#include "webcalculator/MimeType.h"

// One message between the app and the web calculator's page process, which shows the page
// in a process of its own: one JSON object a line ("kind" and the members of that kind) over
// the local socket the app gives the page process. Either end reads what the other sends as
// outside input: a line that is no message of a known kind, with every member it needs of the
// right type, does not decode; a line longer than `maximumLine` is not read at all.
//
// Members that a kind does not use stay at their defaults and are not sent.
struct PageMessage {
    enum class Kind {
        // The page process to the app.
        window,              // `window`: the page's native window, for the app to embed
        loaded,              // `ok`: a page load ended, and whether it succeeded
        certificateRefused,  // the page's server was refused for its certificate
        destinationTaken,    // `path`: a download is being written there, in the spare folder
        downloaded,          // `path`: a download has arrived whole there
        downloadFailed,      // `text`: why a download failed
        fetch,               // `url`, `cookies`, `mimeType`: a download for the app to fetch
        log,                 // `text`: a line of the page process's log
        escape,              // Escape was pressed in the page
        key,  // `keyCode`, `modifiers`, `text`, `ok` (pressed, else released): a key that the
              // page's window had while the app had the keyboard (the pointer was over the page)
        focusLeft,  // `forward`: Tab (or Shift+Tab) left the page's last (first) control
        // The app to the page process.
        open,    // `url`, `timeout`, `title`, `mimeTypes`: what to show, and how
        folder,  // `path`: the spare folder the next download is written into
        show,    // the page may be shown now
        focus,   // `forward`: the keyboard focus enters the page, at its first (last) control
    };

    static constexpr std::size_t maximumLine = 256 * 1024;
    // A fetch carries at most this many of the page's cookies.
    static constexpr std::size_t maximumCookies = 64;

    Kind kind = Kind::log;
    std::uint64_t window = 0;
    int keyCode = 0;
    int modifiers = 0;
    bool ok = false;
    bool forward = false;
    std::string url;
    std::string path;
    std::string text;
    std::string title;
    std::chrono::milliseconds timeout{0};
    std::vector<MimeType> mimeTypes;
    std::string mimeType;
    std::vector<HttpCookie> cookies;

    bool operator==(const PageMessage&) const = default;

    // The message as one line, its "\n" included.
    std::string line() const;
    // The message of one line (without its "\n"), or why it is none.
    static Result<PageMessage, std::string> fromLine(std::string_view line);
};
