#pragma once

#include <string>

#include "calculation/ScenarioFigures.h"
#include "platform/TextLookup.h"

// A looked-up figure named as a reader knows it, in the language in use: the scope and the
// price form's heading ("Dodadir AZ Digital Scope: Price per Repair Exchange"), never the
// catalogue's lookup titles. Main thread (the string tables).
namespace PriceLabel {

std::string of(ScenarioFigures::Figure figure, const TextLookup& text);

}  // namespace PriceLabel
