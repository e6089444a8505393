#pragma once

#include <functional>

// The main thread's queue. Work posted here runs later, in order, on the thread
// that drives it: the Qt event loop in the app, a RunLoop in tests and tools.
// Posting is safe from any thread.
class MainQueue final {
public:
    using Task = std::function<void()>;
    using Poster = std::function<void(Task)>;

    static void post(Task task);
    static bool isMainThread();

    // Binds the queue to a driver. The calling thread becomes the main thread.
    static void bind(Poster poster);
    static void unbind();
};
