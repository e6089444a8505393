#pragma once

#include <cstdint>
#include <optional>

#include "calculation/ScenarioRecord.h"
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

    // A calculate action as a report keeps it: the shares as its calculation read them (a
    // text that is no number: 0), its cases per month and its five results; a refused one
    // keeps its cases and 0 for the rest, as its report shows it.
    static PDFCalculator of(const ScenarioRecord& record);
    // The records' figures and service-contract switches written into the form (an absent
    // record leaves its fields as they are); the cases per month those of `last`, the
    // record of the latest calculate action, as its calculation used them.
    static void write(SyncPDF& form, const std::optional<ScenarioRecord>& current,
                      const std::optional<ScenarioRecord>& future, const ScenarioRecord& last);
};
