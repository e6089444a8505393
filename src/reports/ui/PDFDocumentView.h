#pragma once

#include <QString>
#include <QWidget>

// The pages of one PDF file as the preview screen sees them. The pages themselves
// (PDFPageView) come from the PDF module (PDFModule), so that Qt Pdf is loaded with the
// first preview rather than before the app's first frame. This base alone shows nothing and
// opens nothing: the preview holds it when that module cannot be loaded. Main thread only.
class PDFDocumentView : public QWidget {
    Q_OBJECT

public:
    explicit PDFDocumentView(QWidget* parent = nullptr);

    // Shows the file at `path`; false, logged, when it cannot be read (this base: always).
    virtual bool open(const QString& path);
};
