/*
 * Describes how PDFCalculator is stored: eleven number fields, each registered as an attribute
 * named after its member, with no relations, mirrors or indexes.
 */
#include "catalogue/PDFCalculator.h"

const EntityDescription<PDFCalculator>& PDFCalculator::entity() {
    // A function-local static is built once, on the first call and thread-safely, so every caller
    // shares the same description.
    static const EntityDescription<PDFCalculator> description =
        EntityDescription<PDFCalculator>("PDFCalculator")
            .attribute("avgCapital", &PDFCalculator::avgCapital)
            .attribute("avgCleaningCost", &PDFCalculator::avgCleaningCost)
            .attribute("avgCPP", &PDFCalculator::avgCPP)
            .attribute("avgServiceCost", &PDFCalculator::avgServiceCost)
            .attribute("avgSingleUse", &PDFCalculator::avgSingleUse)
            .attribute("compititorReuseable", &PDFCalculator::compititorReuseable)
            .attribute("compititorSingleUse", &PDFCalculator::compititorSingleUse)
            .attribute("digitalQN", &PDFCalculator::digitalQN)
            .attribute("fiber", &PDFCalculator::fiber)
            .attribute("velmoraStoreSingleUse", &PDFCalculator::velmoraStoreSingleUse)
            .attribute("noOfCases", &PDFCalculator::noOfCases);
    return description;
}
