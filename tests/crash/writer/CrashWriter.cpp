// The crash tests' writer: does one kind of write over and over, in a home of its own,
// and prints a line after each write has reached the disk, until it is killed.
//
//   velmora-crash-writer catalogue|report|settings FROM ROUNDS
//
// Writes versions FROM, FROM+1, ... (ROUNDS of them; 0: until killed). Its first line
// names the file or folder it writes.

#include <cstdio>
#include <filesystem>
#include <string>

#include "CrashVersions.h"
#include "catalogue/SharedDB.h"
#include "platform/AtomicFile.h"
#include "platform/FileLocations.h"
#include "platform/UserDefaults.h"
#include "reports/VelmoraFileManager.h"
#include "session/CatalogueDownload.h"

namespace {

using Route = EndPointRouter::Case;

void say(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

// The seven catalogue replies of each version, in the order a download sends them,
// each stored as the download stores it: one transaction per reply.
void writeCatalogue(long from, long rounds) {
    CatalogueDownload download(nullptr, nullptr, SharedDB::shared(), UserDefaults::standard());
    say("store " + SharedDB::shared().persistentContainer().file().string());
    for (long version = from; rounds == 0 || version < from + rounds; ++version) {
        for (Route route :
             {Route::headers, Route::usages, Route::itemDescription, Route::materialTexts,
              Route::annualExchangeData, Route::tiers, Route::price}) {
            download.storeCatalogueReply(
                route, CrashVersions::catalogueReply(route, version).dump(), [route, version] {
                    say("committed " + EndPointRouter::of(route).routeName() + " " +
                        std::to_string(version));
                });
        }
        SharedDB::shared().updateQueue().waitUntilAllOperationsAreFinished();
    }
    SharedDB::shared().finishQueuedWork({});
}

void writeReports(long from, long rounds) {
    const auto folder = FileLocations::documents() / VelmoraFileManager::folderName;
    std::filesystem::create_directories(folder);
    say("folder " + folder.string());
    for (long version = from; rounds == 0 || version < from + rounds; ++version) {
        // A report's own save never replaces a file; this one replaces one of four names
        // in turn, through the same writer and temporaries, so that a kill can also land
        // on a file being replaced.
        AtomicFile::removeStale(folder);
        if (AtomicFile::replace(folder / CrashVersions::reportName(version),
                                CrashVersions::pdf(version), FileLocations::privateFileMode)) {
            say("saved " + std::to_string(version));
        }
    }
}

void writeSettings(long from, long rounds) {
    auto& defaults = UserDefaults::standard();
    say("file " + defaults.file().string());
    if (!defaults.contains(CrashVersions::fixedKey))
        defaults.setString(CrashVersions::fixedKey, "kept");
    for (long version = from; rounds == 0 || version < from + rounds; ++version) {
        defaults.setString(CrashVersions::settingKey, CrashVersions::setting(version));
        if (defaults.synchronize()) say("wrote " + std::to_string(version));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: velmora-crash-writer catalogue|report|settings FROM ROUNDS\n", stderr);
        return 2;
    }
    const std::string kind = argv[1];
    const long from = std::stol(argv[2]);
    const long rounds = std::stol(argv[3]);
    if (kind == "catalogue") {
        writeCatalogue(from, rounds);
    } else if (kind == "report") {
        writeReports(from, rounds);
    } else if (kind == "settings") {
        writeSettings(from, rounds);
    } else {
        return 2;
    }
    return 0;
}
