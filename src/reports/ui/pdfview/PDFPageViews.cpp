#include "reports/ui/pdfview/PDFPageViews.h"

#include "reports/ui/pdfview/PDFPageView.h"

QWidget* PDFPageViews::makePageView(const QByteArray& pdf, const QString& name, QWidget* parent) {
    auto* view = new PDFPageView(parent);
    if (view->open(pdf, name)) return view;
    delete view;
    return nullptr;
}

extern "C" PDFViewModule* velmora_pdfview_module() {
    static PDFPageViews views;
    return &views;
}
