#pragma once

#include <string>

// The X display that the benchmarks measure the xcb platform on, as a person's desktop
// shows the app: the one DISPLAY names when the benchmark is started with one, otherwise a
// private Xvfb on a display number that Xvfb itself finds free (-displayfd), started on
// first use and ended with the program. Main thread.
class XvfbDisplay final {
public:
    // The display's name (":12"); empty, said on standard error, when there is no display
    // and Xvfb cannot be started.
    static const std::string& name();
};
