#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/Result.h"
#include "reports/ReportInputs.h"

// A report's inputs as the file "inputs.json" (application/json) embedded in its PDF: what
// the save writes and what the history and velmora-cli read back. Stateless; any thread.
class ReportInputsFile final {
public:
    static constexpr const char* fileName = "inputs.json";
    static constexpr const char* mimeType = "application/json";

    struct ReadError {
        enum class Kind {
            none,        // a report saved without its inputs
            unreadable,  // the PDF or its embedded file is damaged, too large, or not inputs
        };
        Kind kind = Kind::unreadable;
        std::string detail = {};

        bool operator==(const ReadError&) const = default;
    };

    // `pdf` with `inputs` embedded; the reason, logged, when it cannot be written (the
    // PDF file module missing, or qpdf refusing the bytes).
    static Result<std::string, std::string> embed(std::string_view pdf, const ReportInputs& inputs);
    // The inputs embedded in the report at `pdf`. Every failure but `none` is logged, unless
    // the caller says it itself (`logged` false: the command-line tool, whose log is the
    // same standard error).
    static Result<ReportInputs, ReadError> read(const std::filesystem::path& pdf,
                                                bool logged = true);
    // The same from the report's bytes.
    static Result<ReportInputs, ReadError> readFromMemory(std::string_view pdf);
};
