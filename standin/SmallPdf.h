#pragma once

#include <string>

// A one-page PDF document saying `line` (printable ASCII; other bytes are left out), with a
// correct cross-reference table: what the stand-in serves as a download, and what tests
// use as a real PDF where no page composer is at hand.
std::string smallPdf(const std::string& line);
