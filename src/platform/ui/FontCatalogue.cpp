#include "platform/ui/FontCatalogue.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QJsonDocument>
#include <QJsonObject>
#include <map>

#include "platform/Log.h"

namespace {

struct Face {
    QString family;
    int weight = QFont::Normal;
};

// Whether a family is installed, asked of the font database once per family: each answer
// runs the font configuration's substitution rules, a fraction of a millisecond.
bool isInstalled(const QString& family) {
    static std::map<QString, bool> answers;
    const auto [at, added] = answers.try_emplace(family, false);
    if (added) at->second = QFontDatabase::hasFamily(family);
    return at->second;
}

std::map<std::string, Face> load() {
    std::map<std::string, Face> faces;
    QFile file(":/Fonts.json");
    if (!file.open(QIODevice::ReadOnly)) {
        Log::write("Fonts: :/Fonts.json is missing");
        return faces;
    }
    const QJsonObject entries = QJsonDocument::fromJson(file.readAll()).object();
    for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
        const QJsonObject face = entry.value().toObject();
        faces.emplace(entry.key().toStdString(),
                      Face{face.value("family").toString(), face.value("weight").toInt(400)});
    }
    return faces;
}

}  // namespace

std::optional<QFont> FontCatalogue::named(const std::string& name, int pointSize) {
    static const std::map<std::string, Face> faces = load();
    const auto found = faces.find(name);
    if (found == faces.end() || !isInstalled(found->second.family)) return std::nullopt;
    const Face& face = found->second;
    QFont font(face.family);
    font.setWeight(static_cast<QFont::Weight>(face.weight));
    font.setPointSize(pointSize);
    return font;
}

QFont FontCatalogue::namedOrSystem(const std::string& name, int pointSize) {
    return named(name, pointSize).value_or(systemFont(pointSize));
}

QFont FontCatalogue::systemFont(int pointSize) {
    QFont font = QApplication::font();
    font.setPointSize(pointSize);
    return font;
}

QFont FontCatalogue::boldSystemFont(int pointSize) {
    QFont font = systemFont(pointSize);
    font.setBold(true);
    return font;
}
