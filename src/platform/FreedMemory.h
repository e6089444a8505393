#pragma once

// The C library's allocator keeps what a large, short-lived piece of work freed (a catalogue
// reply of several megabytes decoded into rows, on worker threads with arenas of their own)
// for later use, so the process stays as large as at its peak. giveBack() returns those
// free pages to the system; call it once such work has ended, off the main thread.
class FreedMemory final {
public:
    static void giveBack();
};
