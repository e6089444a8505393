#include "platform/ui/ColorCatalogue.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <map>

#include "platform/Log.h"

namespace {

std::map<std::string, QColor> load() {
    std::map<std::string, QColor> colors;
    QFile file(":/Colors.json");
    if (!file.open(QIODevice::ReadOnly)) {
        Log::write("Colors: :/Colors.json is missing");
        return colors;
    }
    const QJsonObject entries = QJsonDocument::fromJson(file.readAll()).object();
    for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
        const QColor color = QColor::fromString(entry.value().toString());
        if (color.isValid()) {
            colors.emplace(entry.key().toStdString(), color);
        } else {
            Log::write("Colors: " + entry.key().toStdString() + " is not a colour");
        }
    }
    return colors;
}

}  // namespace

std::optional<QColor> ColorCatalogue::named(const std::string& name) {
    static const std::map<std::string, QColor> colors = load();
    const auto found = colors.find(name);
    if (found == colors.end()) return std::nullopt;
    return found->second;
}

QColor ColorCatalogue::named(const std::string& name, const QColor& fallback) {
    return named(name).value_or(fallback);
}
