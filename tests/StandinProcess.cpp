#include "StandinProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <regex>
#include <thread>

#include "TestSupport.h"

extern char** environ;

std::filesystem::path StandinProcess::defaultData() {
    return VELMORA_STANDIN_DATA;
}
std::filesystem::path StandinProcess::changedData(
    const std::string& name, const std::function<void(nlohmann::json&)>& change) {
    const auto data = TestSupport::home() / name;
    std::filesystem::copy(defaultData(), data, std::filesystem::copy_options::recursive);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data / "catalogue")) {
        if (!entry.is_regular_file()) continue;
        auto reply = nlohmann::json::parse(TestSupport::readFile(entry.path()));
        change(reply);
        TestSupport::writeFile(entry.path(), reply.dump());
    }
    return data;
}

std::filesystem::path StandinProcess::certificate() {
    return VELMORA_DEV_CERT;
}
std::filesystem::path StandinProcess::otherCertificate() {
    return VELMORA_OTHER_CERT;
}
std::filesystem::path StandinProcess::refusedCertificate(Refused kind) {
    switch (kind) {
        case Refused::expired:
            return VELMORA_EXPIRED_CERT;
        case Refused::otherHost:
            return VELMORA_OTHER_HOST_CERT;
        case Refused::clientOnly:
            return VELMORA_CLIENT_ONLY_CERT;
    }
    return {};
}
std::vector<std::string> StandinProcess::presenting(const std::filesystem::path& certificate) {
    // The last --cert and --key of the command line count.
    return {"--cert", certificate.string(), "--key",
            (certificate.parent_path() / "key.pem").string()};
}

StandinProcess::StandinProcess(std::vector<std::string> arguments, std::filesystem::path data) {
    static int instances = 0;
    const auto folder = TestSupport::home() / ("standin-" + std::to_string(++instances));
    std::filesystem::create_directories(folder);
    uploadsFile = folder / "uploads.jsonl";
    outputFile = folder / "output.log";

    std::vector<std::string> command = {VELMORA_STANDIN_BINARY,
                                        "--data",
                                        data.string(),
                                        "--host",
                                        "127.0.0.1",
                                        "--port",
                                        "0",
                                        "--probe-port",
                                        "0",
                                        "--cert",
                                        VELMORA_DEV_CERT,
                                        "--key",
                                        VELMORA_DEV_KEY,
                                        "--uploads",
                                        uploadsFile.string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv = TestSupport::spawnList(command);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0) pid = child;
    posix_spawn_file_actions_destroy(&actions);
    if (pid <= 0) return;

    const std::regex first(R"(listening https://[^:]+:(\d+) probe http://[^:]+:(\d+))");
    // Up to a minute: a busy machine can be slow to start a process.
    for (int attempt = 0; attempt < 6000 && port == 0; ++attempt) {
        std::smatch match;
        const std::string text = output();
        if (std::regex_search(text, match, first)) {
            port = std::stoi(match[1]);
            probePort = std::stoi(match[2]);
        } else if (int status = 0; waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;  // it stopped without listening; output() says why
            return;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    if (port == 0) return;
    setenv("VELMORA_SERVICE_HOST", host().c_str(), 1);
    setenv("VELMORA_PROBE_URL", probeUrl().c_str(), 1);
    setenv("VELMORA_CA_BUNDLE", VELMORA_DEV_CERT, 1);
}

StandinProcess::~StandinProcess() {
    if (pid <= 0) return;
    // Nothing of the stand-in's state needs a clean stop; waiting for its open
    // keep-alive connections would only slow the tests down.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

bool StandinProcess::terminate(std::chrono::seconds within) {
    if (pid <= 0) return false;
    kill(pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + within;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

std::string StandinProcess::output() const {
    return TestSupport::readFile(outputFile);
}

std::string StandinProcess::startFailure() const {
    if (running()) return {};
    const std::string printed = output();
    return "the stand-in did not start listening; it printed: " +
           (printed.empty() ? std::string("nothing") : printed);
}
