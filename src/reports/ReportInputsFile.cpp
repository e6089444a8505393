#include "reports/ReportInputsFile.h"

#include "platform/Log.h"
#include "reports/PDFEmbeddedFile.h"
#include "reports/VelmoraFileManager.h"

namespace {

using ReadError = ReportInputsFile::ReadError;

// `file`: the report read, named in the log with its user masked; none for a report in
// memory. Nothing is logged unless `logged`.
Result<ReportInputs, ReadError> decoded(const PDFEmbeddedFile::Outcome& outcome,
                                        const std::optional<std::filesystem::path>& file,
                                        bool logged = true) {
    if (outcome.fault == PDFEmbeddedFile::Fault::missing)
        return ReadError{ReadError::Kind::none, PDFEmbeddedFile::describe(*outcome.fault)};
    std::string detail;
    if (!outcome.ok()) {
        detail = PDFEmbeddedFile::describe(outcome);
    } else if (auto inputs = ReportInputs::decode(outcome.bytes)) {
        return std::move(inputs).value();
    } else {
        detail = "the inputs do not read: " + inputs.error().describe();
    }
    if (!logged) {
        // Said by the caller.
    } else if (file) {
        Log::write(VelmoraFileManager::loggedLine(
            "Report inputs of " + VelmoraFileManager::loggedName(*file) + ": " + detail, *file));
    } else {
        Log::write("Report inputs of a report: " + detail);
    }
    return ReadError{ReadError::Kind::unreadable, detail};
}

}  // namespace

Result<std::string, std::string> ReportInputsFile::embed(std::string_view pdf,
                                                         const ReportInputs& inputs) {
    auto outcome = PDFEmbeddedFile::attach(pdf, fileName, mimeType, inputs.jsonText(2));
    if (outcome.ok()) return std::move(outcome.bytes);
    const std::string detail = PDFEmbeddedFile::describe(outcome);
    Log::write("The report's inputs could not be embedded: " + detail);
    return Failure{detail};
}

Result<ReportInputs, ReadError> ReportInputsFile::read(const std::filesystem::path& pdf,
                                                       bool logged) {
    return decoded(PDFEmbeddedFile::extract(pdf, fileName, ReportInputs::maxBytes), pdf, logged);
}

Result<ReportInputs, ReadError> ReportInputsFile::readFromMemory(std::string_view pdf) {
    return decoded(PDFEmbeddedFile::extractFromMemory(pdf, fileName, ReportInputs::maxBytes),
                   std::nullopt);
}
