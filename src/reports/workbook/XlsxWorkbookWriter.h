#pragma once

#include "reports/WorkbookModule.h"

// The workbook module's object: a workbook's content written with libxlsxwriter.
// Stateless; any thread.
class XlsxWorkbookWriter final : public WorkbookModule {
public:
    Result<void, std::string> write(const WorkbookContent& content,
                                    const std::filesystem::path& file) override;
};
