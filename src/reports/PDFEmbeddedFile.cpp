#include "reports/PDFEmbeddedFile.h"

#include <utility>

#include "platform/BoundedFile.h"
#include "platform/ModuleLibrary.h"
#include "reports/PDFFileModule.h"

namespace {

using Outcome = PDFEmbeddedFile::Outcome;

// What `use` gives of the PDF file module; the module's absence as a fault (the load itself
// logs why).
template <class Use>
Outcome withModule(Use&& use) {
    if (PDFFileModule* module = ModuleLibrary::load<PDFFileModule>())
        return std::forward<Use>(use)(*module);
    return Outcome{{}, PDFEmbeddedFile::Fault::unavailable, PDFFileModule::moduleFile};
}

}  // namespace

Outcome PDFEmbeddedFile::attach(std::string_view pdf, const std::string& name,
                                const std::string& mimeType, std::string_view contents) {
    return withModule(
        [&](PDFFileModule& module) { return module.attach(pdf, name, mimeType, contents); });
}

Outcome PDFEmbeddedFile::extract(const std::filesystem::path& pdf, const std::string& name,
                                 std::size_t maxSize) {
    const auto bytes = BoundedFile::read(pdf, maxDocumentBytes);
    if (!bytes) return Outcome{{}, Fault::unreadableDocument, bytes.error()};
    return extractFromMemory(*bytes, name, maxSize);
}

Outcome PDFEmbeddedFile::extractFromMemory(std::string_view pdf, const std::string& name,
                                           std::size_t maxSize) {
    return withModule(
        [&](PDFFileModule& module) { return module.extractFromMemory(pdf, name, maxSize); });
}

Outcome PDFEmbeddedFile::withAuthor(std::string_view pdf, const std::string& author) {
    return withModule([&](PDFFileModule& module) { return module.withAuthor(pdf, author); });
}

const char* PDFEmbeddedFile::describe(Fault fault) {
    switch (fault) {
        case Fault::unreadableDocument:
            return "the file is not a readable PDF";
        case Fault::missing:
            return "the document has no such embedded file";
        case Fault::tooLarge:
            return "the embedded file is too large";
        case Fault::unreadableFile:
            return "the embedded file cannot be read";
        case Fault::unwritable:
            return "the document could not be written";
        case Fault::unavailable:
            return "the PDF file module cannot be loaded";
        case Fault::overBound:
            return "the document asks more than a report may";
    }
    return "unknown fault";
}

std::string PDFEmbeddedFile::describe(const Outcome& outcome) {
    if (outcome.ok()) return {};
    std::string words = describe(*outcome.fault);
    if (!outcome.detail.empty()) words += " (" + outcome.detail + ")";
    return words;
}
