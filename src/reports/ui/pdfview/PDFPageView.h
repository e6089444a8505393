#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>

class QBuffer;
class QPdfDocument;
class QPdfView;

// A PDF's pages shown to the view's width in one continuous white column, scrolled by keys.
// Main thread only.
class PDFPageView final : public QWidget {
    Q_OBJECT

public:
    explicit PDFPageView(QWidget* parent = nullptr);
    ~PDFPageView() override;

    // Shows the document `pdf` (checked already: see PDFViewModule), named `name` for a
    // screen reader; false, logged, when it cannot be read.
    bool open(const QByteArray& pdf, const QString& name);

    QPdfView* const pdfView;
    QPdfDocument* const document;

private:
    // What the document reads from, for as long as it is shown.
    QBuffer* const bytes;
};
