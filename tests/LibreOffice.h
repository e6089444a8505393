#pragma once

#include <filesystem>
#include <vector>

// LibreOffice recalculating workbooks, as a reader who opens them would: on load, set in
// a profile of its own (by default it keeps the stored results of an .xlsx).
namespace LibreOffice {

bool installed();

// Converts every book into `out`, recalculated, in one start of LibreOffice, with its home,
// settings, cache and log ("soffice.log") under `home`: parallel runs share nothing.
bool recalculate(const std::vector<std::filesystem::path>& books, const std::filesystem::path& out,
                 const std::filesystem::path& home);

// Prints every book into `out` as a PDF, recalculated, as `recalculate` runs LibreOffice.
bool print(const std::vector<std::filesystem::path>& books, const std::filesystem::path& out,
           const std::filesystem::path& home);

}  // namespace LibreOffice
