// The web calculator's page process, started by the app with one end of a local socket as
// its descriptor 3: Qt WebEngine and the OpenGL stack it needs live here, so that the app
// never loads them, and a crash of the engine ends this process only. It ends when the app
// closes the socket, or when its window is closed where it has one of its own.

#include <fcntl.h>

#include <QApplication>
#include <iostream>
#include <string>

#include "platform/Log.h"
#include "webcalculator/WebEngineRendering.h"
#include "webcalculator/WebEngineSandbox.h"
#include "webcalculator/ui/PageChannel.h"
#include "webcalculator/ui/page/TRXCalculatorPageWindow.h"

namespace {

constexpr int channelDescriptor = 3;

}  // namespace

int main(int argc, char** argv) {
    if (::fcntl(channelDescriptor, F_GETFD) < 0) {
        std::cerr << "velmora-web-calculator is started by velmora, which opens the web "
                     "calculator's page with it\n";
        return 2;
    }
    // The engine would end this process as it starts; the app says why.
    if (WebEngineSandbox::refusesToStart(WebEngineSandbox::current())) {
        Log::write(
            "The web calculator's engine cannot start as root with its sandbox on; it was "
            "not started");
        return 3;
    }
    WebEngineRendering::useSoftware();
    // Qt WebEngine shares Qt's OpenGL context, which must exist before the application: on
    // a display without it, the engine crashes as it makes its first view.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QApplication::setApplicationName("Velmora web calculator");

    PageChannel channel(channelDescriptor);
    // The log goes to the app, which writes it with its own. Sent from the event loop, from
    // whichever thread a line comes: the channel is the main thread's, and a failing send
    // logs too.
    Log::setSink([&channel](std::string_view line) {
        PageMessage logged;
        logged.kind = PageMessage::Kind::log;
        logged.text = std::string(line);
        QMetaObject::invokeMethod(
            &channel, [&channel, logged] { channel.send(logged); }, Qt::QueuedConnection);
    });
    QObject::connect(&channel, &PageChannel::closed, &application, &QCoreApplication::quit);

    TRXCalculatorPageWindow window(channel);
    const int status = QApplication::exec();
    QCoreApplication::sendPostedEvents();
    channel.flush();
    Log::setSink(nullptr);
    return status;
}
