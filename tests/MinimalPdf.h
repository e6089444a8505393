#pragma once

#include <string>

// A valid one-page PDF document (an empty A4 page) written by hand, with a correct cross
// reference table, for tests that need a real PDF without a page composer.
std::string minimalPdf();
