#include "reports/PDFHistoryViewModel.h"

#include "platform/UnicodeText.h"

std::vector<std::filesystem::path> PDFHistoryViewModel::filteredPDFs() const {
    if (searchedText.empty()) return pdfs;
    std::vector<std::filesystem::path> found;
    for (const auto& pdf : pdfs) {
        if (UnicodeText::containsIgnoringCase(pdf.filename().string(), searchedText)) {
            found.push_back(pdf);
        }
    }
    return found;
}
