#pragma once

#include <QString>
#include <string>

class QLabel;

// Text that came from outside (a report, the catalogue, the service, a file's name) shown
// as it is: never read as markup, so it cannot restyle a screen or load a picture, and never
// reordering the app's own text around it (its direction controls dropped, and isolated where
// it reads right to left: UnicodeText::isolated). Labels have a format to say so; a tooltip
// has none and guesses, so it is given as escaped markup. Main thread only.
class PlainText final {
public:
    // `label` shows its text as plain text from now on, and returns it.
    static QLabel* label(QLabel* label);
    // A tooltip that shows `text` as it is, line breaks included; empty for empty text.
    static QString toolTip(const QString& text);
    // `text` from outside as a widget or page shows it among the app's own.
    static QString outside(const std::string& text);
    static QString outside(const QString& text);
    // A part of a file's name, on one line: its controls written out ("\u000A" for a line
    // break, as the command-line tool prints them), then as outside above.
    static QString fileNamePart(const std::string& text);
};
