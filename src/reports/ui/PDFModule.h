#pragma once

#include <QByteArray>
#include <QString>

class PDFDocumentView;
class QWidget;

// The report's PDF parts that need large libraries live in a module of their own,
// libvelmora_pdf.so: the preview's pages (Qt Pdf and Qt PdfWidgets) and the report's author
// (qpdf). Loaded the first time either is needed, only from the app's own module folder
// (ModuleLibrary); as it loads it provides its entry points here. A program that links the
// module directly (the screen tests, the benchmarks) has them from the start.
//
// Main thread only.
class PDFModule final {
public:
    struct Entries {
        PDFDocumentView* (*makeView)(QWidget* parent) = nullptr;
        // `pdf` with `author` in its document information; `pdf` itself, logged, when the
        // bytes cannot be rewritten.
        QByteArray (*withAuthor)(const QByteArray& pdf, const char* author) = nullptr;
    };

    // Called by the module as it is loaded.
    static void provide(const Entries& entries);

    // Loads the module unless its entry points are here already; false, logged, when it
    // cannot be loaded or provides nothing. A failed load is not retried.
    static bool load();

    // A view of a PDF's pages; without the module, one that opens nothing.
    static PDFDocumentView* makeView(QWidget* parent);

    // `pdf` with `author` set; without the module, `pdf` as it is (logged).
    static QByteArray withAuthor(const QByteArray& pdf, const char* author);

    // The module's file, in the module folder beside the executable's folder.
    static QString location();
};
