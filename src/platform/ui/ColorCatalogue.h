#pragma once

#include <QColor>
#include <optional>
#include <string>

// The named colours of the application ("errorColor", "blueColor", ...), read once from
// the compiled-in resource ":/Colors.json" (name -> "#RRGGBB"). Main thread only.
class ColorCatalogue final {
public:
    // Nothing when no colour has that name.
    static std::optional<QColor> named(const std::string& name);
    // The named colour, or `fallback` when there is none of that name.
    static QColor named(const std::string& name, const QColor& fallback);
};
