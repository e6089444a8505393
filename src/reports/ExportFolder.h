#pragma once

#include <filesystem>
#include <string>

#include "platform/UserDefaults.h"

// Where a save dialog for an export opens: the folder last used for that kind of export, kept
// in the user defaults under its key, else the reports folder. The exports of figures (a
// comparison's CSV, JSON or workbook, a report's workbook) share one key, the copies of a PDF
// saved from the share menu have their own. Main thread, as the user defaults are used there.
class ExportFolder final {
public:
    static constexpr const char* lastFolderKey = "lastExportFolder";
    static constexpr const char* lastCopyFolderKey = "lastCopyFolder";

    explicit ExportFolder(UserDefaults& defaults, std::string key = lastFolderKey)
        : defaults(defaults), key(std::move(key)) {}

    // The folder last exported to while it is still a folder, else the reports folder (made
    // when missing, as privateFolder makes it); never one under /proc, /sys or /dev, whose
    // files a dialog would read without end.
    std::filesystem::path folder() const;
    // A file was exported to `file`: the next dialog opens in its folder (but for one under
    // /proc, /sys or /dev, which is not kept).
    void used(const std::filesystem::path& file) const;

    // "Velmora Vergleich 2026-12-13.xlsx": `name`, today's date and `extension` (".xlsx").
    static std::string datedName(const std::string& name, const std::string& extension);

private:
    UserDefaults& defaults;
    std::string key;
};
