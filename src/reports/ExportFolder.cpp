#include "reports/ExportFolder.h"

#include <system_error>

#include "platform/DateText.h"
#include "platform/FileLocations.h"
#include "reports/VelmoraFileManager.h"

std::filesystem::path ExportFolder::folder() const {
    if (const auto last = defaults.string(key)) {
        std::error_code failed;
        if (!last->empty() && std::filesystem::is_directory(*last, failed)) return *last;
    }
    return FileLocations::documents() / VelmoraFileManager::folderName;
}

void ExportFolder::used(const std::filesystem::path& file) const {
    defaults.setString(key, std::filesystem::absolute(file).parent_path().string());
}

std::string ExportFolder::datedName(const std::string& name, const std::string& extension) {
    // ISO order, whatever the language: the names sort by date in any file manager.
    return name + " " + DateText::now("yyyy-MM-dd") + extension;
}
