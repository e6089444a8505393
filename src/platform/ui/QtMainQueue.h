#pragma once

// Binds MainQueue to the Qt event loop: posted work runs on the GUI thread as a queued
// call on the application object, in posting order. bind() is called on the GUI thread
// once the QApplication exists; work posted while no application exists is dropped.
class QtMainQueue final {
public:
    static void bind();
};
