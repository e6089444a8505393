#include "reports/ui/pdfview/PDFPageViews.h"

#include "reports/ui/pdfview/PDFPageView.h"

QWidget* PDFPageViews::makePageView(const QString& path, QWidget* parent) {
    auto* view = new PDFPageView(parent);
    if (view->open(path)) return view;
    delete view;
    return nullptr;
}

extern "C" PDFViewModule* velmora_pdfview_module() {
    static PDFPageViews views;
    return &views;
}
