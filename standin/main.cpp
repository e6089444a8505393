#include <csignal>
#include <iostream>

#include "StandinServer.h"

namespace {

StandinServer* running = nullptr;

void stopOnSignal(int) {
    if (running) running->stop();
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = StandinOptions::parse({argv + 1, argv + argc}, error);
    if (!options) {
        std::cerr << "velmora-standin: " << error << "\n"
                  << "usage: velmora-standin --data DIR --host H --port P --probe-port Q "
                     "--cert CERT --key KEY --uploads FILE [--fault ROUTE=KIND]...\n";
        return 2;
    }
    const std::string host = options->host;
    StandinServer server(std::move(*options));
    if (!server.bind()) return 1;
    std::cout << "listening https://" << host << ':' << server.port() << " probe http://" << host
              << ':' << server.probePort() << std::endl;
    running = &server;
    std::signal(SIGTERM, stopOnSignal);
    std::signal(SIGINT, stopOnSignal);
    server.run();
    return 0;
}
