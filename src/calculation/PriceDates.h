#pragma once

#include <optional>
#include <string>

#include "calculation/ComparisonExport.h"

// The catalogue's own dates of the prices a comparison used. No I/O; any thread.
namespace PriceDates {

// The latest date ("yyyy-MM-dd") of the prices both scenarios used, if any has one.
std::optional<std::string> latest(const ComparisonExport& compared);

}  // namespace PriceDates
