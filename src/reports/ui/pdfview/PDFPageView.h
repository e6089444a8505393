#pragma once

#include <QString>
#include <QWidget>

class QPdfDocument;
class QPdfView;

// A PDF's pages shown to the view's width in one continuous white column, scrolled by keys.
// Main thread only.
class PDFPageView final : public QWidget {
    Q_OBJECT

public:
    explicit PDFPageView(QWidget* parent = nullptr);
    ~PDFPageView() override;

    // Shows the file at `path`; false, logged, when it cannot be read.
    bool open(const QString& path);

    QPdfView* const pdfView;
    QPdfDocument* const document;
};
