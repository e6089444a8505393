#pragma once

#include <filesystem>
#include <string>

#include "platform/UserDefaults.h"

// Where a save dialog for an export (a comparison's CSV, JSON or workbook, a report's workbook)
// opens: the folder last exported to, kept in the user defaults, else the reports folder. Main
// thread, as the user defaults are used there.
class ExportFolder final {
public:
    static constexpr const char* lastFolderKey = "lastExportFolder";

    explicit ExportFolder(UserDefaults& defaults) : defaults(defaults) {}

    // The folder last exported to while it is still a folder, else the reports folder.
    std::filesystem::path folder() const;
    // A file was exported to `file`: the next dialog opens in its folder.
    void used(const std::filesystem::path& file);

    // "Velmora Vergleich 2026-12-13.xlsx": `name`, today's date and `extension` (".xlsx").
    static std::string datedName(const std::string& name, const std::string& extension);

private:
    UserDefaults& defaults;
};
