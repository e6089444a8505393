#pragma once

#include <QFont>
#include <optional>
#include <string>

// The named fonts of the application ("SFProText-Regular", "HelveticaNeue-Light"), each
// standing for a font family and weight installed on this machine, as the compiled-in
// resource ":/Fonts.json" maps them. Main thread only.
class FontCatalogue final {
public:
    // Nothing when the name is unknown or its family is not installed.
    static std::optional<QFont> named(const std::string& name, int pointSize);
    // The named font, or the system font of that size when it is missing.
    static QFont namedOrSystem(const std::string& name, int pointSize);

    static QFont systemFont(int pointSize);
    static QFont boldSystemFont(int pointSize);
};
