#include "reports/ui/PDFAuthor.h"

#include <qpdf/qpdf-c.h>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/Log.h"

// The C interface keeps qpdf's C++ headers out, which clang cannot compile in C++20 (a
// vector of an incomplete type in its JSON class).
QByteArray PDFAuthor::withAuthor(const QByteArray& pdf, const char* author) {
    std::unique_ptr<std::remove_pointer_t<qpdf_data>, void (*)(qpdf_data)> document(
        qpdf_init(), [](qpdf_data data) { qpdf_cleanup(&data); });
    qpdf_silence_errors(document.get());
    qpdf_set_suppress_warnings(document.get(), QPDF_TRUE);
    const auto failed = [&](QPDF_ERROR_CODE code = QPDF_SUCCESS) {
        if (!(code & QPDF_ERRORS) && !qpdf_has_error(document.get())) return false;
        const qpdf_error error = qpdf_get_error(document.get());
        Log::write(std::string("The report's author could not be set: ") +
                   (error ? qpdf_get_error_full_text(document.get(), error) : "unknown error"));
        return true;
    };
    if (failed(qpdf_read_memory(document.get(), "report", pdf.constData(),
                                static_cast<unsigned long long>(pdf.size()), nullptr)))
        return pdf;
    qpdf_set_info_key(document.get(), "/Author", author);
    if (failed() || failed(qpdf_init_write_memory(document.get())) ||
        failed(qpdf_write(document.get())))
        return pdf;
    return QByteArray(reinterpret_cast<const char*>(qpdf_get_buffer(document.get())),
                      qsizetype(qpdf_get_buffer_length(document.get())));
}
