#pragma once

// The application's one look: light appearance whatever the desktop's theme, the same
// widget style on every platform, and the text colour of "primaryTextColor". Call once,
// after the QApplication exists.
class Appearance final {
public:
    static void apply();
};
