#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "catalogue/Context.h"
#include "catalogue/PersistentContainer.h"
#include "platform/SerialQueue.h"
#include "platform/UserDefaults.h"

// The one owner of the local store, "Velmora.sqlite" in the application-support
// folder. Every read and write of the system passes through its two serial queues:
// readQueue for the catalogue lookups, updateQueue for every write and the report
// reads that go with writes. An operation of one queue may run while one of the
// other runs; a reader then sees what the writer has saved so far.
//
// `read` and `update` run on the calling thread (the queue's, as callers submit
// them); `update` calls its completion there too. Fields are made on first use.
// The process has one, made by its wiring (AppDependencies).
class SharedDB final {
public:
    // `defaults` (where a store moved aside leaves its notice) outlives the store.
    explicit SharedDB(UserDefaults& defaults) : defaults(defaults) {}
    SharedDB(const SharedDB&) = delete;
    SharedDB& operator=(const SharedDB&) = delete;

    SerialQueue& readQueue();
    SerialQueue& updateQueue();
    // The store file's location; nothing when the application-support folder
    // cannot be found, and the store then lies at its default location (which is
    // the same place).
    const std::optional<std::filesystem::path>& storeDescription();
    // The opened store. A file that is no store is moved aside and an empty store
    // opened instead (PersistentContainer::openOrStartAfresh, which leaves its notice in
    // the user defaults the store was made with). When even that cannot
    // be opened the program stops, after logging "Error creating Core Data Container "
    // with the reason.
    PersistentContainer& persistentContainer();

    // Runs `block` in a fresh context, which is then dropped without saving.
    void read(const std::function<void(Context&)>& block);
    // Runs `block` in a fresh context, then saves the context if it has changes;
    // `completion` learns whether there were changes to save (true also when the
    // save failed, which is logged as "Error saving context ").
    void update(const std::function<void(Context&)>& block,
                const std::function<void(bool changed)>& completion);

    static std::filesystem::path defaultStoreLocation();

    // The shutdown rule of the app, the tools and the tests: before the main queue is
    // unbound or the home folder removed, every operation queued on either queue runs,
    // and so does what those operations post to the main queue (`runMainQueue` runs
    // it), round after round until a round queues nothing new. An operation left queued
    // would otherwise run while the process exits, and open the store again in a
    // folder that may be gone.
    void finishQueuedWork(const std::function<void()>& runMainQueue);

private:
    UserDefaults& defaults;

    std::once_flag descriptionMade;
    std::optional<std::filesystem::path> description;
    std::once_flag containerMade;
    std::unique_ptr<PersistentContainer> container;
    // Declared after the container so that they finish their work before it closes.
    std::once_flag readQueueMade;
    std::unique_ptr<SerialQueue> reads;
    std::once_flag updateQueueMade;
    std::unique_ptr<SerialQueue> updates;
};
