#pragma once

#include <QByteArray>
#include <filesystem>
#include <string>

#include "calculator/CommitteePackContent.h"
#include "platform/Result.h"
#include "platform/UserDefaults.h"
#include "reports/ReportInputs.h"

// Lays a committee pack out on A4 pages as a PDF: the cover on the first page, then each
// section under its heading, its chart drawn as bars with its figures in a table beneath,
// and each page numbered ("2 / 5") beneath its margin.
// Every text is the page's own text in the page's fonts (PDFCreator::forPage), so that it
// reads back and searches as written; the fonts are embedded. Main thread.
class CommitteePack final {
public:
    static constexpr double margin = 48;

    static QByteArray pdf(const CommitteePackContent& content);

    // The pack of a saved report, from the inputs and prices it carries (ReportWorkbook), in
    // the language of `texts`, written to `file` whole or not at all with the same inputs
    // embedded; the next export's dialog opens in its folder. The error says why not.
    static Result<void, std::string> saveReportPack(const ReportInputs& report,
                                                    const CommitteePackContent::Cover& cover,
                                                    const TextLookup& texts,
                                                    const std::filesystem::path& file,
                                                    UserDefaults& defaults);
};
