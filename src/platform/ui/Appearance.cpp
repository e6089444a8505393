#include "platform/ui/Appearance.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

#include "platform/ui/ColorCatalogue.h"
#include "platform/ui/FontCatalogue.h"

void Appearance::apply() {
    applyStyle();
    applyFonts();
}

void Appearance::applyStyle() {
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QPalette light;
    const QColor text = ColorCatalogue::named("primaryTextColor", Qt::black);
    const QColor white = ColorCatalogue::named("whiteColor", Qt::white);
    light.setColor(QPalette::Window, white);
    light.setColor(QPalette::Base, white);
    light.setColor(QPalette::AlternateBase, ColorCatalogue::named("backgroundColor", white));
    light.setColor(QPalette::Button, white);
    light.setColor(QPalette::WindowText, text);
    light.setColor(QPalette::Text, text);
    light.setColor(QPalette::ButtonText, text);
    light.setColor(QPalette::PlaceholderText,
                   ColorCatalogue::named("secondaryTextColor", Qt::gray));
    light.setColor(QPalette::Highlight, ColorCatalogue::named("blueColor", Qt::blue));
    QApplication::setPalette(light);
}

void Appearance::applyFonts() {
    QApplication::setFont(FontCatalogue::namedOrSystem("SFProText-Regular", 14));
}
