// kill -9 of a process in the middle of its writes: the catalogue replace into the real
// store, a report save, a settings write. Whenever the kill lands, what is on disk is
// the last write or the one before it, whole; nothing depends on when it lands. The
// moments come from a fixed seed, printed, so that a failing run can be replayed with
// VELMORA_CRASH_SEED.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "CrashVersions.h"
#include "StoreSnapshot.h"
#include "TestSupport.h"
#include "catalogue/PersistentContainer.h"
#include "platform/AtomicFile.h"
#include "platform/UserDefaults.h"

extern char** environ;

namespace {

using Route = EndPointRouter::Case;
namespace fs = std::filesystem;

constexpr int kills = 50;
// The kill lands this long at most after the run's first finished write; long enough
// to reach into the next few writes of each kind.
constexpr auto latestKill = std::chrono::microseconds(120000);

unsigned seed() {
    const char* given = std::getenv("VELMORA_CRASH_SEED");
    return given && *given ? static_cast<unsigned>(std::strtoul(given, nullptr, 10)) : 20261213u;
}

// One run of the crash writer, in `home`, with its output read line by line.
class Writer final {
public:
    Writer(const fs::path& home, const std::string& kind, long from, long rounds) {
        int pipe[2];
        if (::pipe2(pipe, O_CLOEXEC) != 0) return;
        std::vector<std::string> command = {VELMORA_CRASH_WRITER, kind, std::to_string(from),
                                            std::to_string(rounds)};
        std::vector<char*> argv;
        for (auto& part : command)
            argv.push_back(part.data());
        argv.push_back(nullptr);
        std::vector<std::string> variables = {"VELMORA_HOME=" + home.string()};
        for (char** variable = environ; *variable; ++variable) {
            if (std::string(*variable).rfind("VELMORA_HOME=", 0) != 0)
                variables.emplace_back(*variable);
        }
        std::vector<char*> envp;
        for (auto& variable : variables)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipe[1], 1);
        pid_t child = 0;
        if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0)
            pid = child;
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipe[1]);
        output = pipe[0];
    }
    ~Writer() {
        kill();
        if (output >= 0) ::close(output);
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // The next line it printed; nothing once it has ended or after a minute.
    std::optional<std::string> line() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (true) {
            if (const auto end = buffered.find('\n'); end != std::string::npos) {
                std::string next = buffered.substr(0, end);
                buffered.erase(0, end + 1);
                return next;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd readable{output, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&readable, 1, static_cast<int>(left.count())) <= 0)
                return std::nullopt;
            char chunk[4096];
            const ssize_t got = ::read(output, chunk, sizeof chunk);
            if (got <= 0) return std::nullopt;
            buffered.append(chunk, static_cast<size_t>(got));
        }
    }
    // Every line still to read, up to its end (after kill or exit).
    std::vector<std::string> rest() {
        std::vector<std::string> lines;
        while (auto next = line())
            lines.push_back(*next);
        return lines;
    }
    // SIGKILL, and waits for it: whatever it was doing stops there.
    void kill() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
    }
    // Waits for a clean end; whether it exited with 0.
    bool finished() {
        int status = 0;
        const bool ok = pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
                        WEXITSTATUS(status) == 0;
        pid = -1;
        return ok;
    }
    bool started() const { return pid > 0; }

private:
    int pid = -1;
    int output = -1;
    std::string buffered;
};

// The temporaries a killed write left in `folder`; none of those `before` the run may be
// left, as the run's first finished write clears them.
std::set<fs::path> staleTemporaries(const fs::path& folder, const std::set<fs::path>& before) {
    std::set<fs::path> stale;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!entry.path().filename().string().starts_with(AtomicFile::temporaryPrefix)) continue;
        EXPECT_FALSE(before.count(entry.path())) << entry.path() << " outlived a write";
        stale.insert(entry.path());
    }
    return stale;
}

// The second word of "<verb> <subject>" lines, as the writer prints them.
std::string subjectOf(const std::string& line, const std::string& verb) {
    return line.rfind(verb + " ", 0) == 0 ? line.substr(verb.size() + 1) : std::string();
}

class CrashTest : public testing::Test {
protected:
    void SetUp() override {
        RecordProperty("seed", std::to_string(seed()));
        std::cout << "seed " << seed() << " (VELMORA_CRASH_SEED replays it)" << std::endl;
    }

    // Runs the writer once to the end, writing version 1; the file or folder its first
    // line names after `verb`.
    fs::path firstRun(const std::string& kind, const std::string& verb) {
        Writer first(home, kind, 1, 1);
        const auto lines = first.rest();
        EXPECT_TRUE(first.finished());
        EXPECT_FALSE(lines.empty());
        return lines.empty() ? fs::path() : fs::path(subjectOf(lines.front(), verb));
    }

    // Runs the writer `kills` times from version `from` on, each time killing it a random
    // moment after its first finished write, then calls `check` with the lines it
    // printed and the version the run started from; `check` returns the last version
    // whose write is known to be on disk.
    template <class Check>
    void killRepeatedly(const std::string& kind, const std::string& doneVerb, long from,
                        Check check) {
        std::mt19937 random(seed());
        std::uniform_int_distribution<long> delay(0, latestKill.count());
        for (int run = 0; run < kills; ++run) {
            SCOPED_TRACE("kill " + std::to_string(run + 1));
            Writer writer(home, kind, from, 0);
            ASSERT_TRUE(writer.started());
            std::vector<std::string> lines;
            // The first finished write of this run is the signal to aim the kill.
            while (auto next = writer.line()) {
                lines.push_back(*next);
                if (next->rfind(doneVerb + " ", 0) == 0) break;
            }
            ASSERT_FALSE(lines.empty() || lines.back().rfind(doneVerb + " ", 0) != 0)
                << "the writer never finished a write";
            std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
            writer.kill();
            for (auto& line : writer.rest())
                lines.push_back(std::move(line));
            from = check(lines, from) + 1;
            if (HasFatalFailure() || HasFailure()) return;
            ++survived;
        }
        std::cout << kind << ": " << survived << " kills survived" << std::endl;
        RecordProperty("kills", survived);
    }

    const fs::path home =
        TestSupport::home() / testing::UnitTest::GetInstance()->current_test_info()->name();
    int survived = 0;
};

const std::map<Route, std::string> titleEntities = {
    {Route::headers, "Headers"},
    {Route::usages, "Usage"},
    {Route::itemDescription, "ItemDescription"},
    {Route::materialTexts, "MatarialText"},
    {Route::tiers, "Tiers"},
};
const Route catalogueRoutes[] = {Route::headers,
                                 Route::usages,
                                 Route::itemDescription,
                                 Route::materialTexts,
                                 Route::annualExchangeData,
                                 Route::tiers,
                                 Route::price};

// What the store holds of one route's version: its entity's rows as written by that
// route alone (the title copies linked from prices are not the title route's).
std::vector<std::string> routeView(const StoreSnapshot& snapshot, Route route) {
    if (route == Route::price) return snapshot.prices;
    if (route == Route::annualExchangeData) return snapshot.exchange;
    std::vector<std::string> own;
    for (const auto& row : snapshot.titles.at(titleEntities.at(route))) {
        if (row.find(std::string("|") + CrashVersions::ownTitlePrefix) != std::string::npos)
            own.push_back(row);
    }
    return own;
}

std::vector<std::string> versionView(Route route, long version) {
    const auto reply = CrashVersions::catalogueReply(route, version);
    std::map<std::string, nlohmann::json> titles;
    if (titleEntities.count(route)) titles[titleEntities.at(route)] = reply;
    const auto none = nlohmann::json::object();
    return routeView(
        StoreSnapshot::fromReplies(route == Route::price ? reply : none,
                                   route == Route::annualExchangeData ? reply : none, titles),
        route);
}

}  // namespace

TEST_F(CrashTest, CatalogueReplaceKilledLeavesEachTableOldOrNew) {
    // Version 1 whole first: every table then holds a version.
    const fs::path store = firstRun("catalogue", "store");
    ASSERT_FALSE(store.empty());
    std::map<Route, long> committed;
    for (Route route : catalogueRoutes)
        committed[route] = 1;

    killRepeatedly(
        "catalogue", "committed", 2, [&](const std::vector<std::string>& lines, long from) {
            // A run starts from the version after the last one any table is known to hold, so
            // a table's unseen write may skip versions: it is the one after its last line in
            // this run, or the run's first when it has none.
            std::map<Route, long> unseen;
            for (Route route : catalogueRoutes)
                unseen[route] = from;
            for (const auto& line : lines) {
                const std::string what = subjectOf(line, "committed");
                if (what.empty()) continue;
                const auto space = what.rfind(' ');
                for (Route route : catalogueRoutes) {
                    if (EndPointRouter::of(route).routeName() == what.substr(0, space)) {
                        committed[route] = std::stol(what.substr(space + 1));
                        unseen[route] = committed[route] + 1;
                    }
                }
            }
            // The app's own opener takes the file as it is (nothing moved aside).
            if (auto opened = PersistentContainer::open(store); !opened)
                ADD_FAILURE() << "the store does not open: " << opened.error().text();
            EXPECT_EQ(StoreSnapshot::integrity(store), "ok");
            const auto snapshot = StoreSnapshot::read(store);
            long last = 0;
            for (Route route : catalogueRoutes) {
                // The last write the writer saw committed, or its unseen one, whole.
                const long version = committed[route];
                const auto held = routeView(snapshot, route);
                if (held == versionView(route, unseen[route])) {
                    committed[route] = unseen[route];
                } else {
                    EXPECT_EQ(held, versionView(route, version))
                        << EndPointRouter::of(route).routeName() << " holds " << held.size()
                        << " rows, neither version " << version << " nor " << unseen[route];
                }
                last = std::max(last, committed[route]);
            }
            return last;
        });
    EXPECT_EQ(survived, kills);
}

TEST_F(CrashTest, ReportSaveKilledLeavesNoPartialFile) {
    fs::path folder;
    std::set<fs::path> staleBefore;
    killRepeatedly("report", "saved", 1, [&](const std::vector<std::string>& lines, long) {
        long last = 0;
        for (const auto& line : lines) {
            if (const auto named = subjectOf(line, "folder"); !named.empty()) folder = named;
            if (const auto saved = subjectOf(line, "saved"); !saved.empty())
                last = std::stol(saved);
        }
        staleBefore = staleTemporaries(folder, staleBefore);
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(AtomicFile::temporaryPrefix)) continue;
            // Under its final name only ever a whole report.
            const std::string bytes = TestSupport::readFile(entry.path());
            const long version = CrashVersions::pdfVersion(bytes);
            EXPECT_TRUE(version > 0 && version <= last + 1 &&
                        name == CrashVersions::reportName(version) &&
                        bytes == CrashVersions::pdf(version))
                << name << ": " << bytes.size() << " bytes naming version " << version;
        }
        return last;
    });
    EXPECT_EQ(survived, kills);
}

TEST_F(CrashTest, SettingsWriteKilledLeavesAFileThatParses) {
    const fs::path file = firstRun("settings", "file");
    ASSERT_FALSE(file.empty());
    long written = 1;
    std::set<fs::path> staleBefore;

    killRepeatedly("settings", "wrote", 2, [&](const std::vector<std::string>& lines, long) {
        for (const auto& line : lines) {
            if (const auto wrote = subjectOf(line, "wrote"); !wrote.empty())
                written = std::stol(wrote);
        }
        const auto parsed = nlohmann::json::parse(TestSupport::readFile(file), nullptr, false);
        EXPECT_FALSE(parsed.is_discarded()) << file << " does not parse";
        // Read as the app reads it: the key written last, or the one before, whole, and
        // the key nobody touched.
        UserDefaults defaults(file);
        EXPECT_EQ(defaults.string(CrashVersions::fixedKey), "kept");
        const auto value = defaults.string(CrashVersions::settingKey).value_or("");
        if (value == CrashVersions::setting(written + 1)) {
            ++written;
        } else {
            EXPECT_EQ(value.substr(0, value.find(':')), std::to_string(written));
            EXPECT_TRUE(value == CrashVersions::setting(written)) << value.size() << " bytes";
        }
        staleBefore = staleTemporaries(file.parent_path(), staleBefore);
        return written;
    });
    EXPECT_EQ(survived, kills);
}
