#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "catalogue/Connection.h"
#include "catalogue/Context.h"
#include "catalogue/EntityShape.h"
#include "catalogue/StoreError.h"
#include "platform/UserDefaults.h"

// The opened store: one SQLite file holding the data model "Velmora" (the seven
// catalogue entities and the two report entities), and the pool of connections
// that contexts borrow. Each context works on a connection of its own, so contexts
// on different threads run at once: WAL lets them read while one of them saves,
// and a second writer waits for the first. Thread-safe; it must outlive its
// contexts.
class PersistentContainer final {
public:
    static StoreResult<std::unique_ptr<PersistentContainer>> open(
        const std::filesystem::path& file);
    // As open, but a file that is not a store at all (garbage, a store damaged past
    // opening) is moved aside as FILE.unopenable, with its journal files, and an
    // empty store is opened in its place: the catalogue downloads again and nothing
    // is overwritten. The move is remembered in `defaults` for `takeMovedAsideNotice`.
    static StoreResult<std::unique_ptr<PersistentContainer>> openOrStartAfresh(
        const std::filesystem::path& file, UserDefaults& defaults);
    // Whether a store was moved aside since the last call, which the app tells the
    // user once. The notice is kept in the user defaults, so that it reaches the
    // app also when another program (the CLI) moved the store.
    static bool takeMovedAsideNotice(UserDefaults& defaults);
    static constexpr const char* movedAsideKey = "storeMovedAside";

    // The entities of the data model.
    static const std::vector<const EntityShape*>& model();

    PersistentContainer(const PersistentContainer&) = delete;
    PersistentContainer& operator=(const PersistentContainer&) = delete;

    const std::filesystem::path& file() const { return location; }
    // A fresh context. When no connection can be opened, every operation of the
    // context fails with the reason.
    Context newBackgroundContext();

private:
    friend class Context;

    explicit PersistentContainer(std::filesystem::path file) : location(std::move(file)) {}
    void checkIn(std::unique_ptr<Connection> connection);

    std::filesystem::path location;
    std::mutex poolMutex;
    std::vector<std::unique_ptr<Connection>> idle;
};
