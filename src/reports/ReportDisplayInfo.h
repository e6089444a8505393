#pragma once

#include <filesystem>
#include <optional>
#include <string>

// What the history shows of one report file, read back from its name: the report's
// name, description and save date. A name or description typed with "." shows "dot",
// as stored; only the date gets its "." back.
struct ReportDisplayInfo {
    std::string name;
    std::string description;
    std::string date;
    std::optional<std::filesystem::path> location;  // absent when the name cannot be read

    bool operator==(const ReportDisplayInfo&) const = default;
};

// Takes the file name without every ".pdf" in it and splits it at every "_": parts
// one, two and three are the name, the description and the date. A file name of
// fewer than three parts gives empty texts and no location.
ReportDisplayInfo reportDisplayInfo(const std::filesystem::path& location);
