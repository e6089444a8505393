#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// A PDF's pages as poppler reads them (pdfinfo, pdftotext), for tests of printed output.
namespace PdfPages {

// The number of pages; -1 when the file cannot be read.
int count(const std::filesystem::path& pdf);
// Page `page`'s (from 1) width and height in points; zeros when it cannot be read.
std::pair<double, double> size(const std::filesystem::path& pdf, int page);
// Page `page`'s (from 1) text; empty when it cannot be read.
std::string text(const std::filesystem::path& pdf, int page);

// Every font of the document as pdffonts lists it: its name and whether the file carries it.
std::vector<std::pair<std::string, bool>> fonts(const std::filesystem::path& pdf);

// The text sizes of each page in points, as pdftohtml lays the text out at its natural size:
// one (page, size) per size a page uses; empty when the file cannot be read.
std::vector<std::pair<int, int>> fontSizes(const std::filesystem::path& pdf);

// Whether a page's `text` carries a footer's "page / pages" as poppler reads it (with or without
// the spaces); pages are counted over the whole print, as Excel and LibreOffice both do.
bool showsPageNumber(const std::string& text, int page, int pages);

}  // namespace PdfPages
