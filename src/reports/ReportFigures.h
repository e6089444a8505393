#pragma once

#include <optional>

#include "catalogue/PDFCalculator.h"
#include "reports/SyncPDF.h"

// Which report form field holds which figure of a saved report's two scenarios, in
// both directions: form to stored scenarios when a report is saved, stored scenarios
// to form when it is uploaded. The form has no competitor shares for the future
// scenario (they are stored as 0) and one cases-per-month figure for both.
class ReportFigures final {
public:
    static PDFCalculator current(const SyncPDF& form);
    static PDFCalculator future(const SyncPDF& form);

    // Writes the figures of the parts present; an absent part leaves its fields as they
    // are. Cases per month come from the current part, else from the future part.
    static void fill(SyncPDF& form, const std::optional<PDFCalculator>& current,
                     const std::optional<PDFCalculator>& future);
};
