#pragma once

// The application's one look: light appearance whatever the desktop's theme, the same
// widget style on every platform, the text colour of "primaryTextColor" and the
// application's typeface. Call after the QApplication exists.
class Appearance final {
public:
    // Both parts at once.
    static void apply();
    // The style and the colours: no font is looked up, so that a first frame without text
    // needs no font at all.
    static void applyStyle();
    // The application's typeface; the first lookup loads the font configuration, which
    // takes a few milliseconds.
    static void applyFonts();
};
