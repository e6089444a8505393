#pragma once

#include "reports/PDFFileModule.h"

// The PDF file module's object: finished documents opened, rewritten and read with qpdf.
// Stateless; any thread.
class QPDFFile final : public PDFFileModule {
public:
    Outcome attach(std::string_view pdf, const std::string& name, const std::string& mimeType,
                   std::string_view contents) override;
    Outcome extractFromMemory(std::string_view pdf, const std::string& name,
                              std::size_t maxSize) override;
    Outcome withAuthor(std::string_view pdf, const std::string& author) override;
    Outcome checkForRendering(std::string_view pdf, const PDFRenderBounds& bounds) override;
};
