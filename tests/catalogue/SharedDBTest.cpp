/*
 * Tests for the application's shared store, reached through AppDependencies::standardStore() by
 * every test here. The tests cover its location and WAL journal mode, its separate read and update
 * queues, and how update reports and saves changes. They check that readers see each of a writer's
 * saves, that overlapping writers and readers do not fail, and that an unopenable file is moved
 * aside on first open. They also check that finishQueuedWork runs work that completions post.
 * Counts are measured against the number of prices stored before each test.
 */
#include "catalogue/SharedDB.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "StoreFixtures.h"
#include "TestSupport.h"
#include "catalogue/CoreDataUtility.h"
#include "platform/FileLocations.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/RunLoop.h"
#include "shell/AppDependencies.h"

using namespace StoreFixtures;

namespace {

// Counts the commits of other connections to the store file, as SQLite reports
// them to a connection of its own.
class CommitWatch final {
public:
    // A connection of its own: SQLite's data_version changes when another connection commits to
    // the file, and not for this connection's own commits.
    CommitWatch() {
        sqlite3_open(AppDependencies::standardStore().persistentContainer().file().c_str(),
                     &handle);
        sqlite3_prepare_v2(handle, "PRAGMA data_version", -1, &statement, nullptr);
    }
    ~CommitWatch() {
        sqlite3_finalize(statement);
        sqlite3_close(handle);
    }
    long long version() {
        // Step, read and reset, so the one prepared statement can be run again on each call.
        sqlite3_step(statement);
        const auto value = sqlite3_column_int64(statement, 0);
        sqlite3_reset(statement);
        return value;
    }

private:
    sqlite3* handle = nullptr;
    sqlite3_stmt* statement = nullptr;
};

// Lets two queue operations take turns: each waits for the step the other gave.
class Turns final {
public:
    // The step is set under the lock and waiters are woken after it is released.
    void give(int step) {
        {
            std::lock_guard lock(mutex);
            reached = step;
        }
        changed.notify_all();
    }
    bool await(int step) {
        std::unique_lock lock(mutex);
        // Returns false after 60 seconds, so a stalled partner fails the test instead of hanging
        // it. Because the check is reached >= step, a later give also satisfies an earlier await.
        return changed.wait_for(lock, std::chrono::seconds(60), [&] { return reached >= step; });
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    int reached = 0;
};

std::size_t storedPrices() {
    std::size_t count = 0;
    AppDependencies::standardStore().read([&](Context& context) {
        count = CoreDataUtility::fetch<PriceData>(context).value().size();
    });
    return count;
}

PriceData numbered(int number) {
    // Each number gives a distinct latest price, so inserted rows differ.
    return price("VELMORA Reusable", "Dodadir AZ", "Current Usage", "Price per Scope",
                 std::to_string(number));
}

}  // namespace

TEST(SharedDB, TheStoreIsVelmoraSqliteInApplicationSupportJournaledAhead) {
    auto& db = AppDependencies::standardStore();
    EXPECT_EQ(db.storeDescription(), FileLocations::applicationSupport() / "Velmora.sqlite");
    EXPECT_EQ(db.persistentContainer().file(), *db.storeDescription());
    // Repeated calls return the same store, with the same read queue.
    EXPECT_EQ(&db.readQueue(), &AppDependencies::standardStore().readQueue());
    EXPECT_NE(&db.readQueue(), &db.updateQueue());

    sqlite3* handle = nullptr;
    // A fresh read-only connection still reports "wal", because WAL mode is kept in the database
    // file itself.
    ASSERT_EQ(
        sqlite3_open_v2(db.storeDescription()->c_str(), &handle, SQLITE_OPEN_READONLY, nullptr),
        SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(handle, "PRAGMA journal_mode", -1, &statement, nullptr);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
    sqlite3_finalize(statement);
    sqlite3_close(handle);
}

TEST(SharedDB, UpdateSavesOnlyWhenTheBlockChangedSomethingAndSaysSo) {
    auto& db = AppDependencies::standardStore();
    const auto pricesBefore = storedPrices();
    CommitWatch commits;
    const auto before = commits.version();
    std::optional<bool> changed;
    bool onCallingThread = false;
    db.updateQueue().addOperation([&] {
        // This block only fetches, so nothing is saved: the completion gets false on the update
        // queue it was called from, and data_version stays the same.
        db.update([](Context& context) { (void)CoreDataUtility::fetch<PriceData>(context); },
                  [&](bool result) {
                      changed = result;
                      onCallingThread = db.updateQueue().isCurrent();
                  });
    });
    db.updateQueue().waitUntilAllOperationsAreFinished();
    EXPECT_EQ(changed, false);
    EXPECT_TRUE(onCallingThread);
    EXPECT_EQ(commits.version(), before);

    db.updateQueue().addOperation([&] {
        db.update([](Context& context) { context.insert(numbered(1)); },
                  [&](bool result) { changed = result; });
    });
    db.updateQueue().waitUntilAllOperationsAreFinished();
    EXPECT_EQ(changed, true);
    EXPECT_NE(commits.version(), before);
    EXPECT_EQ(storedPrices() - pricesBefore, 1u);
}

TEST(SharedDB, AFailedClosingSaveIsLoggedAndStillCountsAsChanged) {
    auto& db = AppDependencies::standardStore();
    User gone = report("nurse@example.org", "01.02.2024", "a.pdf");
    // No User row has rowid 424242, so the update made in the block fails at the closing save.
    gone.rowid = 424242;
    std::optional<bool> changed;
    Log::Capture log;
    db.update([&](Context& context) { context.update(gone); },
              [&](bool result) { changed = result; });
    // The completion still gets true although nothing was written; no User row exists afterwards.
    EXPECT_EQ(changed, true);
    EXPECT_TRUE(log.contains("Error saving context no User record is stored with rowid 424242"));
    db.read([](Context& context) { EXPECT_TRUE(CoreDataUtility::fetch<User>(context)->empty()); });
}

TEST(SharedDB, AReaderSeesWhatTheWriterHasSavedSoFar) {
    auto& db = AppDependencies::standardStore();
    const auto before = storedPrices();
    Turns writer;
    Turns reader;
    std::vector<std::size_t> seen;
    db.updateQueue().addOperation([&] {
        db.update(
            [&](Context& context) {
                // The writer saves each of rows 1 to 3, hands the turn to the reader, and waits
                // until the reader has counted.
                for (int row = 1; row <= 3; ++row) {
                    context.insert(numbered(row));
                    CoreDataUtility::save(context);
                    writer.give(row);
                    reader.await(row);
                }
                context.insert(numbered(4));  // waits, unsaved, while the reader looks
                writer.give(4);
                reader.await(4);
            },
            nullptr);
    });
    db.readQueue().addOperation([&] {
        for (int step = 1; step <= 4; ++step) {
            // A timeout ends the loop early, so `seen` comes up short and the check fails instead
            // of hanging.
            if (!writer.await(step)) break;
            seen.push_back(storedPrices() - before);
            reader.give(step);
        }
    });
    db.readQueue().waitUntilAllOperationsAreFinished();
    db.updateQueue().waitUntilAllOperationsAreFinished();
    // At step 4 the fourth row is inserted but not saved, so the reader still counts 3; the
    // closing save of update brings the total to 4.
    EXPECT_EQ(seen, (std::vector<std::size_t>{1, 2, 3, 3}));
    EXPECT_EQ(storedPrices() - before, 4u);
}

TEST(SharedDB, ReadsAndWritesOfThreeThreadsOverlapWithoutFailing) {
    auto& db = AppDependencies::standardStore();
    const auto before = storedPrices();
    Log::Capture log;
    constexpr int rowsPerWriter = 150;
    std::atomic<bool> writing = true;
    const auto write = [&](int first) {
        db.update(
            [&](Context& context) {
                for (int row = first; row < first + rowsPerWriter; ++row) {
                    context.insert(numbered(row));
                    CoreDataUtility::save(context);
                }
            },
            nullptr);
    };
    db.updateQueue().addOperation([&] { write(0); });
    // The second writer calls update from a plain thread, off the update queue, so the two blocks
    // overlap.
    std::thread otherWriter([&] { write(rowsPerWriter); });
    std::vector<std::size_t> counts;
    db.readQueue().addOperation([&] {
        // Counts until both writers are done; `writing` is cleared only after the join and the
        // queue wait.
        while (writing)
            counts.push_back(storedPrices());
    });
    otherWriter.join();
    db.updateQueue().waitUntilAllOperationsAreFinished();
    writing = false;
    db.readQueue().waitUntilAllOperationsAreFinished();

    // The streamed message is evaluated only on failure, so front() is read only when lines exist.
    // An empty log means no save failed.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    // Each count is taken after the one before, so the counts must never fall.
    EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
    EXPECT_EQ(storedPrices() - before, 2u * rowsPerWriter);
}

// In a process of its own, so that the store is opened for the first time there.
TEST(SharedDBDeathTest, AFileThatIsNoStoreIsMovedAsideAndTheLaunchGoesOn) {
    // The "threadsafe" style runs the test in a freshly started process, where standardStore opens
    // the file for the first time.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const auto file = FileLocations::applicationSupport() / "Velmora.sqlite";
            TestSupport::writeFile(file, std::string(4096, 'x'));
            auto& db = AppDependencies::standardStore();
            db.persistentContainer();
            std::size_t stored = 0;
            db.update([](Context& context) { context.insert(numbered(1)); }, nullptr);
            db.read([&](Context& context) {
                // The insert succeeded on a fresh store; the garbage is kept at ".unopenable", and
                // the notice in the standard defaults is reported once. The summary goes to stderr
                // for EXPECT_EXIT to match.
                stored = CoreDataUtility::fetch<PriceData>(context)->size();
            });
            const bool kept =
                TestSupport::readFile(file.string() + ".unopenable") == std::string(4096, 'x');
            auto& defaults = UserDefaults::standard();
            const bool toldOnce = PersistentContainer::takeMovedAsideNotice(defaults) &&
                                  !PersistentContainer::takeMovedAsideNotice(defaults);
            std::fprintf(stderr, "stored %zu kept %d told once %d\n", stored, kept, toldOnce);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "stored 1 kept 1 told once 1");
}

TEST(SharedDB, FinishingQueuedWorkRunsWhatTheOperationsPostUntilNothingIsLeft) {
    auto& db = AppDependencies::standardStore();
    const auto before = storedPrices();
    RunLoop loop;
    // A write whose completion asks the main queue for a second write, as a download's
    // reply handler does.
    db.updateQueue().addOperation([&db] {
        // The completion posts to the main queue, which only then adds the second write to the
        // update queue.
        db.update([](Context& context) { context.insert(numbered(1)); },
                  [&db](bool) {
                      MainQueue::post([&db] {
                          db.updateQueue().addOperation([&db] {
                              db.update([](Context& context) { context.insert(numbered(2)); },
                                        nullptr);
                          });
                      });
                  });
    });
    // finishQueuedWork must keep draining the loop and waiting on the queue until neither has work
    // left, or the second row would be missed.
    db.finishQueuedWork([&loop] { loop.drain(); });
    EXPECT_EQ(storedPrices() - before, 2u);
}

TEST(SharedDBDeathTest, WorkQueuedAtExitRunsBeforeTheHomeFolderIsRemoved) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The order every test program and the app keep: queued writes, then the folder.
    EXPECT_EXIT(
        {
            auto& db = AppDependencies::standardStore();
            db.updateQueue().addOperation([&db] {
                // An empty callback is passed: the one queued write must still be stored before
                // finishQueuedWork returns, which the exit code reports.
                db.update([](Context& context) { context.insert(numbered(1)); }, nullptr);
            });
            db.finishQueuedWork({});
            const bool written = storedPrices() == 1;
            std::filesystem::remove_all(TestSupport::home());
            std::exit(written ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
