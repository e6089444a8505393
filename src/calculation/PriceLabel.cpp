#include "calculation/PriceLabel.h"
#include "platform/TextKey.h"

std::string PriceLabel::of(ScenarioFigures::Figure figure, const TextLookup& text) {
    using Figure = ScenarioFigures::Figure;
    const char* digital = TextKey::editInputDigitalQN;
    const char* fibre = TextKey::editInputFiberZ4S;
    const auto of = [&](const char* scope, const std::string& item) {
        return text(scope) + ": " + item;
    };
    const std::string cleaning = text(TextKey::calcualtroCleaningAndReprocessing);
    const std::string pricePerScope = text(TextKey::editInputPricePerScope);
    const std::string mtr = text(TextKey::workbookFigureMTR);
    const std::string exchange = text(TextKey::workbookFigureExchange);
    const std::string transactional = text(TextKey::workbookFigureTransactional);
    switch (figure) {
        case Figure::capital:
            return text(TextKey::workbookFigureCapital);
        case Figure::cleaningDigital:
            return of(digital, cleaning);
        case Figure::cleaningFibre:
            return of(fibre, cleaning);
        case Figure::cleaningCompetitor:
            return of(TextKey::editInputCompetitor, cleaning);
        case Figure::singleUseVelmora:
            return of(TextKey::editInputSingleUseVelmora, pricePerScope);
        case Figure::singleUseCompetitor:
            return of(TextKey::editInputSingleUseCompetitor, pricePerScope);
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
