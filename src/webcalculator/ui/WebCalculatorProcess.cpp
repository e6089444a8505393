#include "webcalculator/ui/WebCalculatorProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTimer>

#include "platform/Log.h"
#include "platform/ModuleLibrary.h"
#include "webcalculator/ui/PageChannel.h"

namespace {

constexpr int channelDescriptor = 3;
constexpr int endLimitMs = 10000;

}  // namespace

WebCalculatorProcess::WebCalculatorProcess(std::filesystem::path program)
    : program(std::move(program)) {
    const auto ends = PageChannel::socketPair();
    if (!ends) return;
    pageChannel = new PageChannel(ends->first, this);
    pageEnd = ends->second;
}

WebCalculatorProcess::~WebCalculatorProcess() {
    over = true;
    if (pageEnd >= 0) ::close(pageEnd);
    if (pageChannel) pageChannel->close();
    if (!process) return;
    // Ends on its own once the channel has closed; kept by the application until then, so
    // that leaving the screen does not wait for it.
    disconnect(process, nullptr, this, nullptr);
    process->setParent(QCoreApplication::instance());
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater();
        return;
    }
    QPointer<QProcess> ending = process;
    connect(ending, &QProcess::finished, ending, &QObject::deleteLater);
    QTimer::singleShot(endLimitMs, ending, [ending] {
        Log::write("The web calculator's page process did not end; it was killed");
        ending->kill();
    });
}

std::filesystem::path WebCalculatorProcess::location() {
    return ModuleLibrary::location(programFile);
}

void WebCalculatorProcess::start() {
    auto fail = [this](const QString& why) {
        Log::write("The web calculator's page process " + why.toStdString());
        QTimer::singleShot(0, this, [this, why] { emit ended(true, why); });
    };
    if (!pageChannel) return fail("has no channel");
    if (!program.is_absolute()) return fail("cannot be found: the app's own folder is unknown");
    process = new QProcess(this);
    process->setProgram(QString::fromStdString(program.string()));
    // Its engine writes to standard error, as the app does; nothing is read from its output.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const int end = pageEnd;
    // In the child, between fork and exec: only calls that are safe there.
    process->setChildProcessModifier([end] {
        if (end == channelDescriptor) {
            ::fcntl(end, F_SETFD, 0);
        } else {
            ::dup2(end, channelDescriptor);
        }
        // It goes with the app, whatever ends the app.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    });
    connect(process, &QProcess::errorOccurred, this, [this, fail](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart || over) return;
        over = true;
        fail("cannot start: " + process->errorString());
    });
    connect(process, &QProcess::finished, this, &WebCalculatorProcess::finished);
    process->start();
    // The page's end is the child's now.
    ::close(pageEnd);
    pageEnd = -1;
}

qint64 WebCalculatorProcess::processId() const {
    return process ? process->processId() : 0;
}

void WebCalculatorProcess::finished(int exitCode, int exitStatus) {
    if (over) return;
    over = true;
    pageChannel->close();
    if (exitStatus == QProcess::NormalExit && exitCode == 0) {
        Log::write("The web calculator's window was closed");
        emit ended(false, {});
        return;
    }
    const QString why = exitStatus == QProcess::CrashExit
                            ? QString("crashed")
                            : QString("ended with status %1").arg(exitCode);
    Log::write("The web calculator's page process " + why.toStdString());
    emit ended(true, why);
}
