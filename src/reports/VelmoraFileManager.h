#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileName.h"

// The report folder, "Velmora" in the documents folder, and the names of the report
// files in it. It holds the reports of every user who has signed in on the device;
// nothing here deletes or moves a file. Main thread, like the screens that use it.
class VelmoraFileManager final {
public:
    static constexpr const char* folderName = "Velmora";
    static constexpr std::string_view fileExtension = ".pdf";
    static constexpr std::size_t maxFileNameBytes = FileName::maxBytes;

    // The locations of a report saved at `time` under these texts, copy 1 first (see
    // reportFileName).
    using Locations = std::function<std::filesystem::path(int copy)>;

    // The report folder below the home, as FileLocations::privateFolder takes it.
    static std::filesystem::path reportFolder();

    // Where a report saved now under these texts may go: the report folder (created when
    // missing, for the user alone, as the documents folder before it) joined with
    // reportFileName of each copy number. Nothing, logged as "Pdf could not be saved", when
    // the folder cannot be had: a link or a file in its place or the documents folder's
    // (no link is followed), or the system refuses it.
    static std::optional<Locations> reportLocations(
        const std::string& name, const std::string& description, const std::string& userTag,
        std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

    // The first of reportLocations whose name is not taken yet, so no earlier report is
    // replaced; writeReport makes the same choice again as it writes.
    static std::optional<std::filesystem::path> reportFileURL(
        const std::string& name, const std::string& description, const std::string& userTag,
        std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

    // Every entry of the report folder but hidden ones, in the order the file system
    // lists them, whatever their kind or extension; empty when the folder is missing,
    // cannot be read, or is a link (refused, logged).
    static std::vector<std::filesystem::path> savedReportURLs();

    // "<name>_<description>_<dd.MM.yyyy_hh_mm_ss>_<user tag>" with every "." turned
    // into "dot", then ".pdf"; the time in the device's time zone on the 12-hour
    // clock. The texts are typed by the user, so a "/" in them becomes "∕" (division
    // slash), control characters (a NUL byte, tabs, line breaks, escapes) are dropped,
    // and a leading "-" becomes "‐" (hyphen), so that no command takes the name for an
    // option: the name always names a file directly inside the report folder, and still
    // reads as typed. A copy past the first carries its number after the user tag
    // ("…_u 2.pdf"). The name and description are shortened, at a character boundary, so
    // that the whole name fits maxFileNameBytes.
    static std::string reportFileName(const std::string& name, const std::string& description,
                                      std::chrono::system_clock::time_point time,
                                      const std::string& userTag, int copy = 1);

    // The signed-in address in lower case with every "." turned into "dot"; the empty
    // text without one.
    static std::string userTag(const std::optional<std::string>& email);

    // Writes `bytes`, for the user alone, under the first of `locations` that is free at
    // the moment of the write: the check and the rename are one step (AtomicFile::create),
    // so a report saved meanwhile by another instance is never replaced. The folder never
    // lists a half-written report and a name as long as the folder allows still writes;
    // first removes the hidden temporaries that killed saves left. Gives the location
    // written; a failure is logged.
    static std::optional<std::filesystem::path> writeReport(const std::string& bytes,
                                                            const Locations& locations);

    // The report `file` as the log names it: its file name alone, the part after its last "_"
    // (the user tag, the address of whoever saved it) written "…", a copy number and the
    // extension kept: "Ward_Q3_05dot12dot2026_02_07_09_….pdf". No line names a user or the
    // folders above the report.
    static std::string loggedName(const std::filesystem::path& file);
    // `line` about the report `file` as the log shows it: the file's path, wherever an error
    // quotes it, as loggedName, and its user tag, when it is an address, as "…" wherever else
    // it occurs.
    static std::string loggedLine(std::string line, const std::filesystem::path& file);

    // The location as an absolute "file://" URL text, its path percent-encoded.
    static std::string fileURLText(const std::filesystem::path& location);
};
