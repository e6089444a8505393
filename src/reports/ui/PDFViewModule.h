#pragma once

#include <QByteArray>
#include <QString>

class QWidget;

// What the PDF view module, libvelmora_pdfview.so, offers the app: the preview's page view
// (PDFPageView), the only user of Qt Pdf and Qt PdfWidgets, which would otherwise cost the
// first screen a tenth more start-up. PDFPreviewViewController loads it with
// ModuleLibrary::load<PDFViewModule>() when it first shows a report; the module's object
// (PDFPageViews) implements it. The tests link the module directly.
//
// Main thread only.
class PDFViewModule {
public:
    static constexpr const char* moduleFile = "libvelmora_pdfview.so";
    static constexpr const char* entryPoint = "velmora_pdfview_module";

    // A new view under `parent` of the PDF document `pdf`, its pages to the view's width in
    // one continuous white column, scrolled by keys, named `name` for a screen reader;
    // nothing, logged, when the document cannot be read. `pdf` must have been checked
    // (PDFDocumentCheck): the renderer itself bounds nothing.
    virtual QWidget* makePageView(const QByteArray& pdf, const QString& name, QWidget* parent) = 0;

protected:
    ~PDFViewModule() = default;
};
