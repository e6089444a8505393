#include "reports/PDFDocumentCheck.h"

#include "platform/BoundedFile.h"
#include "platform/Log.h"
#include "platform/ModuleLibrary.h"
#include "reports/PDFFileModule.h"
#include "reports/VelmoraFileManager.h"

PDFRenderBounds PDFDocumentCheck::previewBounds() {
    PDFRenderBounds bounds;
    // A report's pictures decode to some 7 MB, its pages' drawing operators to some kilobytes;
    // the renderer takes about 2.5 ms a megabyte of pictures and 0.25 ms a kilobyte of
    // operators, so that a file at these bounds is answered within three times a report's
    // time, and within some 100 MB.
    bounds.decodedBytes = 24 * 1024 * 1024;
    bounds.contentBytes = 256 * 1024;
    bounds.imageBytes = 16 * 1024 * 1024;
    bounds.pages = 100;
    bounds.pageAspect = 10;
    bounds.objects = 100000;
    return bounds;
}

Result<std::string, PDFDocumentCheck::Refused> PDFDocumentCheck::read(
    const std::filesystem::path& file, const PDFRenderBounds& bounds) {
    auto bytes = BoundedFile::read(file, PDFEmbeddedFile::maxDocumentBytes);
    Result<void, Refused> checked = Refused{Refused::Kind::unreadable, {}};
    if (bytes) {
        checked = check(*bytes, bounds);
    } else {
        checked = Refused{Refused::Kind::unreadable, bytes.error()};
    }
    if (!checked) {
        Log::write("PDF check: " + VelmoraFileManager::loggedName(file) +
                   " is not given to the renderer: " + checked.error().detail);
        return Failure{std::move(checked).error()};
    }
    return std::move(bytes).value();
}

Result<void, PDFDocumentCheck::Refused> PDFDocumentCheck::check(std::string_view pdf,
                                                                const PDFRenderBounds& bounds) {
    PDFFileModule* module = ModuleLibrary::load<PDFFileModule>();
    if (!module) return Refused{Refused::Kind::unavailable, PDFFileModule::moduleFile};
    const PDFFileModule::Outcome outcome = module->checkForRendering(pdf, bounds);
    if (outcome.ok()) return {};
    return Refused{outcome.fault == PDFEmbeddedFile::Fault::overBound ? Refused::Kind::overBound
                                                                      : Refused::Kind::unreadable,
                   outcome.detail};
}
