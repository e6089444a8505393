#pragma once

#include <QString>
#include <QStringList>

class QMenu;
class QWidget;

// Finds text that a window cuts off. Over every widget shown in a window it checks that
// the text of labels, buttons, fields and combo boxes fits: a single line its width and
// height, a wrapped text the height it needs at its width (no word wider than the
// widget either), a text field its text or else its placeholder; that each such widget
// lies inside every widget around it up to the window (a scroll area's content may run
// past it in the direction it scrolls); that a dialog lies inside the window it belongs
// to; and that every entry of a menu shown over the window fits, the menu within the
// window. A figure stays on one line with its unit: a wrapped label never breaks between a
// number and its "%" or currency sign. A chart draws its labels and titles whole. Each
// offence names the language, the place, the widget and its text.
class ClippingCheck final {
public:
    explicit ClippingCheck(QString language) : language(std::move(language)) {}

    // `window` is a window, or a widget laid out off screen for a picture; `place` says
    // where in the application it is.
    void inspect(QWidget& window, const QString& place);
    // A menu that pops up over `window`.
    void inspectMenu(QMenu& menu, const QWidget& window, const QString& place);

    const QStringList& offences() const { return found; }
    // One offence a line, or the empty text.
    QString report() const { return found.join('\n'); }

private:
    void inspectWidget(QWidget& widget, QWidget& window, const QString& place);
    void offence(const QString& place, const QWidget& widget, const QString& text,
                 const QString& problem);

    QString language;
    QStringList found;
};
