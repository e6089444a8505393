#pragma once

#include <string>

// The X display that the benchmarks measure the xcb platform on, and the tests on a display
// run on, as a person's desktop shows the app: a private Xvfb on a display number that Xvfb
// itself finds free (-displayfd), started on first use and ended with the program.
// Main thread.
class XvfbDisplay final {
public:
    // The one DISPLAY names when the program is started with one, else the private Xvfb's
    // (":12"); empty, said on standard error, when there is no display and Xvfb cannot be
    // started.
    static const std::string& name();
    // The private Xvfb's name, whatever DISPLAY says: a test never draws on a person's
    // desktop. Empty when Xvfb cannot be started.
    static const std::string& privateName();
};
