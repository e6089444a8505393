#pragma once

#include <cstddef>

// What a PDF from outside may ask of the renderer that shows it (PDFDocumentCheck): the
// bytes all its streams decode to together, the memory of each picture as its dimensions
// declare it, its pages and their shape, its objects. A saved report stays far below each.
//
// The PDF file module's source is compiled as C++17 and includes this header: it keeps to
// C++17.
struct PDFRenderBounds {
    // Every stream decoded, fonts, pictures and page contents alike, counted together; a
    // JPEG or JPEG 2000 picture counts the memory its dimensions take.
    std::size_t decodedBytes = 0;
    // What page contents, forms, patterns and Type 3 glyphs decode to, together: the
    // renderer keeps an object for every few bytes of drawing operators.
    std::size_t contentBytes = 0;
    // Width × height × components × bytes per component of one picture, as declared and,
    // for JPEG and JPEG 2000 pictures (which the renderer decodes by their own header), as
    // their data says.
    std::size_t imageBytes = 0;
    std::size_t pages = 0;
    // The longer side of a page over its shorter one: the viewer draws each page whole at
    // the window's width.
    double pageAspect = 0;
    // The objects of the document, each parsed and kept by the renderer.
    std::size_t objects = 0;
};
