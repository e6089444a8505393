#include "reports/ExportFolder.h"

#include <system_error>

#include "platform/DateText.h"
#include "platform/FileLocations.h"
#include "reports/VelmoraFileManager.h"

namespace {

// A folder of the system's own (under /proc, /sys or /dev, links resolved): a file dialog
// there reads files on the window's thread that never end (/proc/kmsg), so none opens there.
bool isSystemFolder(const std::filesystem::path& folder) {
    std::error_code failed;
    const std::filesystem::path real =
        std::filesystem::weakly_canonical(std::filesystem::absolute(folder, failed), failed);
    auto part = real.begin();
    if (part == real.end() || *part != "/" || ++part == real.end()) return false;
    return *part == "proc" || *part == "sys" || *part == "dev";
}

}  // namespace

std::filesystem::path ExportFolder::folder() const {
    if (const auto last = defaults.string(key)) {
        std::error_code failed;
        if (!last->empty() && std::filesystem::is_directory(*last, failed) &&
            !isSystemFolder(*last))
            return *last;
    }
    // Made now when missing, for the user alone, so that the dialog can open in it before the
    // first report; where it cannot be had (a link in its place), it names the folder only and
    // the dialog falls back as it would for any folder that is not there.
    const auto reports = FileLocations::privateFolder(VelmoraFileManager::reportFolder());
    return reports ? *reports : FileLocations::documents() / VelmoraFileManager::folderName;
}

void ExportFolder::used(const std::filesystem::path& file) const {
    const std::filesystem::path folder = std::filesystem::absolute(file).parent_path();
    if (!isSystemFolder(folder)) defaults.setString(key, folder.string());
}

std::string ExportFolder::datedName(const std::string& name, const std::string& extension) {
    // ISO order, whatever the language: the names sort by date in any file manager.
    return name + " " + DateText::now("yyyy-MM-dd") + extension;
}
