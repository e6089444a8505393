#include "calculation/PriceLabel.h"

std::string PriceLabel::of(ScenarioFigures::Figure figure, const TextLookup& text) {
    using Figure = ScenarioFigures::Figure;
    const char* digital = "Edit.Input.Digital.QN";
    const char* fibre = "Edit.Input.Fiber.Z4S";
    const auto of = [&](const char* scope, const std::string& item) {
        return text(scope) + ": " + item;
    };
    const std::string cleaning = text("Calcualtro.Cleaning.And.Reprocessing");
    const std::string pricePerScope = text("Edit.Input.Price.Per.Scope");
    const std::string mtr = text("Workbook.Figure.MTR");
    const std::string exchange = text("Workbook.Figure.Exchange");
    const std::string transactional = text("Workbook.Figure.Transactional");
    switch (figure) {
        case Figure::capital:
            return text("Workbook.Figure.Capital");
        case Figure::cleaningDigital:
            return of(digital, cleaning);
        case Figure::cleaningFibre:
            return of(fibre, cleaning);
        case Figure::cleaningCompetitor:
            return of("Edit.Input.Competitor", cleaning);
        case Figure::singleUseVelmora:
            return of("Edit.Input.SingleUse.Velmora", pricePerScope);
        case Figure::singleUseCompetitor:
            return of("Edit.Input.Single.Use.Competitor", pricePerScope);
        case Figure::mtrDigital:
            return of(digital, mtr);
        case Figure::mtrFibre:
            return of(fibre, mtr);
        case Figure::exchangeDigital:
            return of(digital, exchange);
        case Figure::exchangeFibre:
            return of(fibre, exchange);
        case Figure::transactionalDigital:
            return of(digital, transactional);
        case Figure::transactionalFibre:
            return of(fibre, transactional);
    }
    return {};
}
