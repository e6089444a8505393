#pragma once

#include <QUrl>

// Where the web calculator's page may go: the calculator's own host and port, over HTTPS.
// The page process keeps its navigations there, and the app fetches nothing elsewhere for
// it.
class PageAddress final {
public:
    // Whether `url` is on `home`'s host and port over HTTPS; a blob: URL counts as the URL
    // it was made under. Nothing is, while `home` is not a valid HTTPS address.
    static bool isOnHome(const QUrl& home, const QUrl& url);
};
