#pragma once

#include <qpdf/QPDF.hh>

#include "reports/PDFFileModule.h"
#include "reports/PDFRenderBounds.h"

// Whether an opened document (read from outside, its cross-reference streams ignored) stays
// within what a renderer may be asked: no encryption, no object or cross-reference streams
// (the renderer would decode them unbounded), at most so many objects and pages of a sane
// shape, and every stream, fonts and pictures included, of filters whose work is bounded:
// Flate (with a predictor only over short rows), JPEG and JPEG 2000, each picture's memory
// bounded by its declared dimensions and by those its own header gives, and what Flate
// decodes counted over the whole document and stopped at the bound. Inline pictures in page
// contents, forms, patterns and Type 3 glyphs are unfiltered or hex / ASCII85 text only.
//
// Compiled as C++17 with the PDF file module. Stateless; any thread.
class QPDFRenderCheck final {
public:
    static PDFFileModule::Outcome check(QPDF& document, const PDFRenderBounds& bounds);
};
