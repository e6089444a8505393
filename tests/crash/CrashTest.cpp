// kill -9 of a process in the middle of its writes: the catalogue replace into the real
// store, a report save, a settings write. Whenever the kill lands, what is on disk is
// the last write the writer acknowledged or the one after it, whole, and nothing else.
// A quarter of the kills at least must land inside a write (between the writer's
// "writing" line and its acknowledgement), or the run shows nothing. The moments come
// from a fixed seed, printed, so that a failing run can be replayed with
// VELMORA_CRASH_SEED.
//
// A killed process's writes stay in the page cache, so these tests check what a crash of
// the app leaves, not a power loss: they pass without a single fsync. What survives a
// power loss rests on the order of the flushes, which DurableOrderTest checks on the
// system calls themselves.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "CrashVersions.h"
#include "CrashWriterProcess.h"
#include "StoreSnapshot.h"
#include "TestSupport.h"
#include "catalogue/PersistentContainer.h"
#include "platform/AtomicFile.h"
#include "platform/UserDefaults.h"
#include "session/CatalogueDownload.h"

namespace {

using Route = EndPointRouter::Case;
namespace fs = std::filesystem;

constexpr int kills = 50;
// The kill lands this long at most after the run's first finished write; long enough
// to reach into the next few writes of each kind.
constexpr auto latestKill = std::chrono::microseconds(120000);
// The writers spend most of their time inside writes (four kills in five or more land
// there, idle or loaded); fewer than this means the kills missed what the test is about.
constexpr int leastKillsInsideWrites = kills / 4;

unsigned seed() {
    const char* given = std::getenv("VELMORA_CRASH_SEED");
    return given && *given ? static_cast<unsigned>(std::strtoul(given, nullptr, 10)) : 20261213u;
}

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
        CrashWriterProcess first(home, CrashWriterProcess::writer(kind, 1, 1));
        const auto lines = first.rest();
        EXPECT_TRUE(first.finished());
        EXPECT_FALSE(lines.empty());
        return lines.empty() ? fs::path() : fs::path(subjectOf(lines.front(), verb));
    }

    // Runs the writer `kills` times from version `from` on, each time killing it a random
    // moment after its first finished write, then calls `check` with the lines it
    // printed and the version the run started from; `check` returns the last version
    // whose write is known to be on disk. Counts the kills that landed inside a write:
    // the writer's last line announced a write it did not acknowledge.
    template <class Check>
    void killRepeatedly(const std::string& kind, const std::string& doneVerb, long from,
                        Check check) {
        std::mt19937 random(seed());
        std::uniform_int_distribution<long> delay(0, latestKill.count());
        for (int run = 0; run < kills; ++run) {
            SCOPED_TRACE("kill " + std::to_string(run + 1));
            CrashWriterProcess writer(home, CrashWriterProcess::writer(kind, from, 0));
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
            if (lines.back().starts_with("writing ")) ++insideWrites;
            from = check(lines, from) + 1;
            if (HasFatalFailure() || HasFailure()) return;
            ++survived;
        }
        std::cout << kind << ": " << survived << " kills survived, " << insideWrites
                  << " of them inside a write" << std::endl;
        RecordProperty("kills", survived);
        RecordProperty("insideWrites", insideWrites);
        EXPECT_GE(insideWrites, leastKillsInsideWrites)
            << "too few kills landed inside a write to show anything";
    }

    const fs::path home =
        TestSupport::home() / testing::UnitTest::GetInstance()->current_test_info()->name();
    int survived = 0;
    int insideWrites = 0;
};

const std::map<Route, std::string> titleEntities = {
    {Route::headers, "Headers"},
    {Route::usages, "Usage"},
    {Route::itemDescription, "ItemDescription"},
    {Route::materialTexts, "MatarialText"},
    {Route::tiers, "Tiers"},
};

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
    for (Route route : CatalogueDownload::routes)
        committed[route] = 1;

    killRepeatedly(
        "catalogue", "committed", 2, [&](const std::vector<std::string>& lines, long from) {
            // A run starts from the version after the last one any table is known to hold, so
            // a table's unseen write may skip versions: it is the one after its last line in
            // this run, or the run's first when it has none.
            std::map<Route, long> unseen;
            for (Route route : CatalogueDownload::routes)
                unseen[route] = from;
            for (const auto& line : lines) {
                const std::string what = subjectOf(line, "committed");
                if (what.empty()) continue;
                const auto space = what.rfind(' ');
                for (Route route : CatalogueDownload::routes) {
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
            for (Route route : CatalogueDownload::routes) {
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

TEST_F(CrashTest, ReportSaveKilledLeavesTheLastSavedOrTheNext) {
    fs::path folder;
    // Each report name's last version known to be on disk.
    std::map<std::string, long> saved;
    std::set<fs::path> staleBefore;
    killRepeatedly("report", "saved", 1, [&](const std::vector<std::string>& lines, long from) {
        long last = from - 1;
        for (const auto& line : lines) {
            if (const auto named = subjectOf(line, "folder"); !named.empty()) folder = named;
            if (const auto acknowledged = subjectOf(line, "saved"); !acknowledged.empty()) {
                last = std::stol(acknowledged);
                saved[CrashVersions::reportName(last)] = last;
            }
        }
        staleBefore = staleTemporaries(folder, staleBefore);
        // The save the kill cut short may have reached its rename: then its name holds it.
        const long unseen = last + 1;
        std::set<std::string> present;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(AtomicFile::temporaryPrefix)) continue;
            present.insert(name);
            const std::string bytes = TestSupport::readFile(entry.path());
            if (name == CrashVersions::reportName(unseen) && bytes == CrashVersions::pdf(unseen)) {
                saved[name] = last = unseen;
                continue;
            }
            // Otherwise only ever the version last saved under that name, whole.
            const auto known = saved.find(name);
            EXPECT_TRUE(known != saved.end() && bytes == CrashVersions::pdf(known->second))
                << name << ": " << bytes.size() << " bytes naming version "
                << CrashVersions::pdfVersion(bytes) << ", expected "
                << (known == saved.end() ? 0 : known->second) << " or " << unseen;
        }
        for (const auto& [name, version] : saved)
            EXPECT_TRUE(present.count(name)) << name << " (version " << version << ") is gone";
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
