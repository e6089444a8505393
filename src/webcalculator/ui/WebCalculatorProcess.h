#pragma once

#include <QPointer>
#include <filesystem>

#include "webcalculator/ui/WebCalculatorPageLink.h"

class QProcess;

// The web calculator's page process (velmora-web-calculator), started by the app with one end
// of a local socket as its descriptor 3, and ended with the link: the channel closes, which
// ends the process, and a process that has not ended 10 s later is killed. The app goes on
// whatever becomes of the process; the process ends with the app.
//
// The program is found beside the modules, in the app's own module folder only
// (ModuleLibrary::location), never on a path that a user or the environment gives.
// Main thread only.
class WebCalculatorProcess final : public WebCalculatorPageLink {
    Q_OBJECT

public:
    static constexpr const char* programFile = "velmora-web-calculator";

    explicit WebCalculatorProcess(std::filesystem::path program = location());
    ~WebCalculatorProcess() override;

    // Where the app finds the page program.
    static std::filesystem::path location();

    // Starts the program; a start that fails is reported through `ended`, later.
    void start();
    PageChannel& channel() override { return *pageChannel; }
    // The process's id while it runs; 0 otherwise.
    qint64 processId() const;

private:
    void finished(int exitCode, int exitStatus);

    std::filesystem::path program;
    PageChannel* pageChannel = nullptr;
    int pageEnd = -1;
    QPointer<QProcess> process;
    bool over = false;
};
