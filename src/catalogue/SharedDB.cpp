/*
 * Makes each part of the store lazily, each behind its own once_flag: the two serial queues, the
 * store location and the opened container. persistentContainer gets the location from
 * storeDescription, falls back to the default path, and opens the file once. read and update each
 * take a fresh background context from that container. finishQueuedWork waits on both queues and
 * runs the main queue in rounds until no new operation has been submitted.
 */
#include "catalogue/SharedDB.h"

#include <cstdlib>
#include <system_error>

#include "platform/FileLocations.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"

namespace {

constexpr const char* storeFileName = "Velmora.sqlite";

}  // namespace

SerialQueue& SharedDB::readQueue() {
    // call_once builds the queue exactly once even when several threads ask for it first at the
    // same time, and every later call returns that same queue.
    std::call_once(readQueueMade, [this] { reads = std::make_unique<SerialQueue>("readQueue"); });
    return *reads;
}

SerialQueue& SharedDB::updateQueue() {
    std::call_once(updateQueueMade,
                   [this] { updates = std::make_unique<SerialQueue>("updateQueue"); });
    return *updates;
}

std::filesystem::path SharedDB::defaultStoreLocation() {
    return FileLocations::applicationSupport() / storeFileName;
}

const std::optional<std::filesystem::path>& SharedDB::storeDescription() {
    std::call_once(descriptionMade, [this] {
        const auto folder = FileLocations::applicationSupport();
        std::error_code error;
        // The error_code overload of is_directory means a missing or unreadable folder leaves
        // description empty instead of throwing.
        if (std::filesystem::is_directory(folder, error)) description = folder / storeFileName;
    });
    return description;
}

PersistentContainer& SharedDB::persistentContainer() {
    std::call_once(containerMade, [this] {
        // Both choices give the same path, application support plus the store file name, so
        // value_or only matters when the folder is not a directory yet.
        const auto file = storeDescription().value_or(defaultStoreLocation());
        auto opened = PersistentContainer::openOrStartAfresh(file, defaults);
        if (!opened) {
            Log::write("Error creating Core Data Container " + opened.error().description + ", " +
                       opened.error().detail);
            // abort does not return, so the lambda never finishes with container left empty, and
            // the return below never dereferences a null pointer.
            std::abort();
        }
        container = std::move(opened).value();
    });
    return *container;
}

void SharedDB::finishQueuedWork(const std::function<void()>& runMainQueue) {
    auto submitted = [this] {
        return readQueue().submittedCount() + updateQueue().submittedCount();
    };
    // The counts are running totals of submissions, so equal counts mean the round queued nothing.
    // Example: before is 5, the main queue then posts 2 more operations, and after is 7, so
    // another round runs; the next round sees 7 again and returns.
    for (auto before = submitted();;) {
        readQueue().waitUntilAllOperationsAreFinished();
        updateQueue().waitUntilAllOperationsAreFinished();
        if (runMainQueue) runMainQueue();
        const auto after = submitted();
        if (after == before) return;
        before = after;
    }
}

void SharedDB::read(const std::function<void(Context&)>& block) {
    Context context = persistentContainer().newBackgroundContext();
    block(context);
}

void SharedDB::update(const std::function<void(Context&)>& block,
                      const std::function<void(bool changed)>& completion) {
    bool changed = false;
    {
        Context context = persistentContainer().newBackgroundContext();
        block(context);
        if (context.hasChanges()) {
            changed = true;
            // A failed save is only logged, and changed stays true, so completion cannot tell a
            // saved change from a lost one.
            if (auto saved = context.save(); !saved) {
                Log::write("Error saving context " + saved.error().description);
            }
        }
    }
    if (completion) completion(changed);
}
