#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The history list's state: the report folder's entries as listed, and the search
// text. It is rebuilt each time the history is shown, which clears the search.
struct PDFHistoryViewModel {
    std::vector<std::filesystem::path> pdfs;
    std::string searchedText;

    // Every entry of `pdfs` when the search text is empty; otherwise, in order, those
    // whose file name contains the search text, both taken in lower case (Unicode).
    std::vector<std::filesystem::path> filteredPDFs() const;
};
