#pragma once

#include <QByteArray>

// Names the author of a finished PDF, which QPdfWriter cannot: qpdf (the PDF file module,
// PDFEmbeddedFile) rewrites the document's information. Any thread.
class PDFAuthor final {
public:
    // `pdf` with `author` in its document information; should qpdf refuse the bytes, `pdf`
    // itself, logged.
    static QByteArray withAuthor(const QByteArray& pdf, const char* author);
};
