#pragma once

#include "reports/ui/PDFDocumentView.h"

class QPdfDocument;
class QPdfView;

// A PDF's pages shown to the view's width in one continuous white column, scrolled by keys.
// Built into the PDF module (PDFModule), with Qt Pdf. Main thread only.
class PDFPageView final : public PDFDocumentView {
    Q_OBJECT

public:
    explicit PDFPageView(QWidget* parent = nullptr);
    ~PDFPageView() override;

    bool open(const QString& path) override;

    QPdfView* const pdfView;
    QPdfDocument* const document;
};
