#pragma once

#include <QString>

class QLabel;

// Text that came from outside (a report, the catalogue, the service, a file's name) shown
// as it is: never read as markup, so it cannot restyle a screen or load a picture. Labels
// have a format to say so; a tooltip has none and guesses, so it is given as escaped
// markup. Main thread only.
class PlainText final {
public:
    // `label` shows its text as plain text from now on, and returns it.
    static QLabel* label(QLabel* label);
    // A tooltip that shows `text` as it is, line breaks included; empty for empty text.
    static QString toolTip(const QString& text);
};
