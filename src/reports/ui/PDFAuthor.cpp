#include "reports/ui/PDFAuthor.h"

#include <string>
#include <string_view>

#include "platform/Log.h"
#include "reports/PDFEmbeddedFile.h"

QByteArray PDFAuthor::withAuthor(const QByteArray& pdf, const char* author) {
    auto outcome = PDFEmbeddedFile::withAuthor(
        std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())), author);
    if (!outcome.ok()) {
        Log::write("The report's author could not be set: " + PDFEmbeddedFile::describe(outcome));
        return pdf;
    }
    return QByteArray(outcome.bytes.data(), qsizetype(outcome.bytes.size()));
}
