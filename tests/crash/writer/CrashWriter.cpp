// The crash tests' writer: does one kind of write over and over, in a home of its own,
// until it is killed. It prints a line as each write starts ("writing ...") and one when
// the call that makes it durable has returned ("committed", "saved", "wrote"), so that a
// kill between the two is known to have landed inside that write.
//
//   velmora-crash-writer catalogue|report|settings FROM ROUNDS
//
// Writes versions FROM, FROM+1, ... (ROUNDS of them; 0: until killed). Its first line
// names the file or folder it writes.

#include <cstdio>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "CrashVersions.h"
#include "catalogue/SharedDB.h"
#include "platform/AtomicFile.h"
#include "platform/FileLocations.h"
#include "platform/UserDefaults.h"
#include "reports/VelmoraFileManager.h"
#include "session/CatalogueDownload.h"
#include "shell/AppDependencies.h"

namespace {

using Route = EndPointRouter::Case;

void say(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

// The seven replies of one version as the service sends them, in the order a download
// sends them.
std::vector<std::string> catalogueTexts(long version) {
    std::vector<std::string> texts;
    for (Route route : CatalogueDownload::routes)
        texts.push_back(CrashVersions::catalogueReply(route, version).dump());
    return texts;
}

// The seven catalogue replies of each version, in the order a download sends them,
// each stored as the download stores it: one transaction per reply.
void writeCatalogue(long from, long rounds) {
    CatalogueDownload download(nullptr, nullptr, AppDependencies::standardStore(),
                               UserDefaults::standard());
    auto& updates = AppDependencies::standardStore().updateQueue();
    say("store " + AppDependencies::standardStore().persistentContainer().file().string());
    auto texts = catalogueTexts(from);
    for (long version = from; rounds == 0 || version < from + rounds; ++version) {
        // The queue waits until every reply is decoded and queued, so that each "writing"
        // line is followed at once by its transaction, not by a decode.
        std::promise<void> queued;
        updates.addOperation([ready = queued.get_future().share()] { ready.wait(); });
        for (std::size_t index = 0; index < texts.size(); ++index) {
            const std::string name =
                EndPointRouter::of(CatalogueDownload::routes[index]).routeName();
            const std::string subject = name + " " + std::to_string(version);
            updates.addOperation([subject] { say("writing " + subject); });
            download.storeCatalogueReply(CatalogueDownload::routes[index], texts[index],
                                         [subject] { say("committed " + subject); });
        }
        queued.set_value();
        // The next version's replies are made while this one is written, so that the
        // writes take up most of the time.
        texts = catalogueTexts(version + 1);
        updates.waitUntilAllOperationsAreFinished();
    }
    AppDependencies::standardStore().finishQueuedWork({});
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
        say("writing " + std::to_string(version));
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
        std::string value = CrashVersions::setting(version);
        // Setting a value writes the file; synchronize says whether that write succeeded.
        say("writing " + std::to_string(version));
        defaults.setString(CrashVersions::settingKey, std::move(value));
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
