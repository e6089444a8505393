#pragma once

#include <QByteArray>

#include "calculator/CommitteePackContent.h"

// Lays a committee pack out on A4 pages as a PDF: the cover on the first page, then each
// section under its heading, its chart drawn as bars with its figures in a table beneath.
// Every text is the page's own text in the page's fonts (PDFCreator::forPage), so that it
// reads back and searches as written; the fonts are embedded. Main thread.
class CommitteePack final {
public:
    static constexpr double margin = 48;

    static QByteArray pdf(const CommitteePackContent& content);
};
