#pragma once

#include <string>
#include <vector>

#include "calculation/ComparisonExport.h"
#include "calculator/FiguresText.h"
#include "calculator/ReportAssumptions.h"
#include "platform/TextKey.h"
#include "platform/TextLookup.h"

// What a report says was compared, on the page after its first: the country, the date of the
// catalogue's prices beside the time they were downloaded, then per scenario its mix (the
// share of each scope), cases per month, service-contract switch, the life-cycle view's
// settings while that view is on, and every price it used under its label in the language in
// use, with its source and its own date. Texts only; main thread (the string tables).
namespace ComparedInputs {

inline constexpr const char* titleKey = TextKey::pDFComparedTitle;

// `lastUpdate` is the catalogue's stored download time ("" when not known).
std::vector<ReportAssumptions::Section> sections(const ComparisonExport& compared,
                                                 const FiguresText& figures, const TextLookup& text,
                                                 const std::string& lastUpdate);

}  // namespace ComparedInputs
