#include "reports/PDFHistoryViewModel.h"

#include "session/EmailAddress.h"

std::vector<std::filesystem::path> PDFHistoryViewModel::filteredPDFs() const {
    if (searchedText.empty()) return pdfs;
    const std::string wanted = EmailAddress::lowercased(searchedText);
    std::vector<std::filesystem::path> found;
    for (const auto& pdf : pdfs) {
        if (EmailAddress::lowercased(pdf.filename().string()).find(wanted) != std::string::npos) {
            found.push_back(pdf);
        }
    }
    return found;
}
