#include "reports/ui/PDFDocumentView.h"

#include "platform/Log.h"

PDFDocumentView::PDFDocumentView(QWidget* parent) : QWidget(parent) {}

bool PDFDocumentView::open(const QString& path) {
    Log::write("PDFDocumentView: without the PDF module " + path.toStdString() + " is not shown");
    return false;
}
