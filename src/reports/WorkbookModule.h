#pragma once

#include <filesystem>
#include <string>

#include "platform/Result.h"
#include "reports/WorkbookContent.h"

// What the workbook module, libvelmora_workbook.so, offers the app: a workbook's content
// written as an .xlsx file with libxlsxwriter (which brings minizip and libcrypto), so that
// the app loads none of them before its first frame; a workbook is exported rarely.
// ComparisonWorkbook loads it with ModuleLibrary::load<WorkbookModule>() at its first
// use; the module's object (XlsxWorkbookWriter) implements it. The command-line tool and
// the tests link the module directly.
//
// Any thread.
class WorkbookModule {
public:
    static constexpr const char* moduleFile = "libvelmora_workbook.so";
    static constexpr const char* entryPoint = "velmora_workbook_module";

    // `content` written to `file` (replaced), or what stopped libxlsxwriter: a sheet name
    // a workbook cannot have, a cell out of range, a failed write.
    virtual Result<void, std::string> write(const WorkbookContent& content,
                                            const std::filesystem::path& file) = 0;

protected:
    ~WorkbookModule() = default;
};
