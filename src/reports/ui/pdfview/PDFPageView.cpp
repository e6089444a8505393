#include "reports/ui/pdfview/PDFPageView.h"

#include <QBuffer>
#include <QPdfDocument>
#include <QPdfView>
#include <QVBoxLayout>

#include "platform/Log.h"

PDFPageView::PDFPageView(QWidget* parent)
    : QWidget(parent),
      pdfView(new QPdfView(this)),
      document(new QPdfDocument(this)),
      bytes(new QBuffer(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pdfView);
    setFocusProxy(pdfView);

    pdfView->setPageMode(QPdfView::PageMode::MultiPage);
    pdfView->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    pdfView->setPageSpacing(0);
    pdfView->setDocumentMargins(QMargins());
    pdfView->setFrameShape(QFrame::NoFrame);
    QPalette white = pdfView->palette();
    white.setColor(QPalette::Dark, Qt::white);
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    pdfView->setPalette(white);
    pdfView->viewport()->setPalette(white);
}

PDFPageView::~PDFPageView() = default;

bool PDFPageView::open(const QByteArray& pdf, const QString& name) {
    bytes->setData(pdf);
    bytes->open(QIODevice::ReadOnly);
    // Bytes in memory are read at once: the document is ready, or failed, on return.
    document->load(bytes);
    if (document->status() != QPdfDocument::Status::Ready) {
        // The file's name carries its user's address: the preview names the report.
        Log::write("PDFPageView: cannot read the report (error " +
                   std::to_string(static_cast<int>(document->error())) + ")");
        return false;
    }
    pdfView->setDocument(document);
    // The page scrolls by keys; a screen reader names it after the file.
    pdfView->setAccessibleName(name);
    return true;
}
