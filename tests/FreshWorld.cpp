#include "FreshWorld.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>

#include "catalogue/EntityShape.h"
#include "catalogue/PersistentContainer.h"
#include "catalogue/SharedDB.h"
#include "reports/ReportForm.h"
#include "session/UserRegistrationForm.h"
#include "shell/AppDependencies.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> currentEnvironment() {
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const auto equals = text.find('=');
        if (equals != std::string::npos)
            variables.emplace(text.substr(0, equals), text.substr(equals + 1));
    }
    return variables;
}

// Every record of every entity, through a connection of its own: the store's own
// connections see the empty tables at their next transaction.
void emptyStore(const fs::path& file) {
    if (!fs::exists(file)) return;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 60'000);
        // The store has no trigger of its own: one left is a test's fault injection.
        std::string statements = "BEGIN IMMEDIATE;";
        sqlite3_exec(
            db, "SELECT name FROM sqlite_master WHERE type = 'trigger'",
            [](void* list, int, char** values, char**) {
                *static_cast<std::string*>(list) +=
                    "DROP TRIGGER \"" + std::string(values[0]) + "\";";
                return 0;
            },
            &statements, nullptr);
        for (const auto* entity : PersistentContainer::model())
            statements += "DELETE FROM \"" + entity->name + "\";";
        statements += "COMMIT;";
        char* error = nullptr;
        if (sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            ADD_FAILURE() << "could not empty the store: " << (error ? error : "");
            sqlite3_free(error);
        }
    }
    sqlite3_close(db);
}

// Removes what `folder` holds but the store's file (and its journal files) and the
// folders on the way to it; everything when `store` is empty.
void emptyFolder(const fs::path& folder, const fs::path& store) {
    std::error_code failed;
    for (const auto& entry : fs::directory_iterator(folder, failed)) {
        const fs::path path = entry.path();
        const auto name = path.filename().string();
        if (!store.empty() && path.parent_path() == store.parent_path() &&
            name.rfind(store.filename().string(), 0) == 0)
            continue;
        const auto [inStore, _] =
            std::mismatch(path.begin(), path.end(), store.begin(), store.end());
        if (!store.empty() && inStore == path.end() && !entry.is_symlink(failed)) {
            emptyFolder(path, store);
            continue;
        }
        fs::remove_all(path, failed);
    }
}

}  // namespace

FreshWorld::FreshWorld(std::vector<fs::path> folders)
    : folders(std::move(folders)), environment(currentEnvironment()) {}

void FreshWorld::OnTestStart(const testing::TestInfo&) {
    // Emptied first (into its folder, made if a test removed it): its file goes with the
    // folders.
    std::error_code failed;
    fs::create_directories(UserDefaults::standard().file().parent_path(), failed);
    UserDefaults::standard().removeAll();
    SharedDB& store = AppDependencies::standardStore();
    store.finishQueuedWork({});
    // Where the store lies once opened; not asked of the store, which would fix its answer.
    const fs::path storeFile = SharedDB::defaultStoreLocation();
    const bool opened = fs::exists(storeFile);
    if (opened) emptyStore(storeFile);
    for (const auto& folder : folders)
        emptyFolder(folder, opened ? storeFile : fs::path());

    ReportForm::shared().reset();
    UserRegistrationForm::shared() = {};
}

void FreshWorld::OnTestEnd(const testing::TestInfo&) {
    const auto now = currentEnvironment();
    for (const auto& [name, value] : now) {
        if (!environment.contains(name)) unsetenv(name.c_str());
    }
    for (const auto& [name, value] : environment) {
        const auto found = now.find(name);
        if (found == now.end() || found->second != value) setenv(name.c_str(), value.c_str(), 1);
    }
}
